#pragma once

#include <string>

#include "match/match_seat.hpp"

// A seat of the tower table: the shared seat without gold, with the floor rank under the name.
// The player sits at seat 0 with the profile's avatar; the opponent at seat 2, a new one after
// every won match.
class Sam_CL_Player final : public MatchSeat {
 public:
  static constexpr const char* LOCAL_NAME = "Bạn";

  // Builds the seat from its template for `seat`, showing floor rank `rank`.
  Sam_CL_Player(engine::Node* parent, const std::string& prefab, int seat, int rank);

  // The local player: "Bạn" and the profile's avatar; an opponent: a random avatar 3–14 and one
  // of its names.
  void SetInfo(int seat, int rank);
  // Only the rank label.
  void UpdateRankUI(int rank);

  engine::Label* m_LevelLabel = nullptr;
};
