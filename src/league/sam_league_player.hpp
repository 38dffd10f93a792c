#pragma once

#include <string>

#include "match/match_seat.hpp"

// A seat of the league's table: a name, an avatar and the member's place in the standings. The
// player's seat always shows "Bạn" and the profile's avatar.
class SamLeaguePlayer final : public MatchSeat {
 public:
  SamLeaguePlayer(engine::Node* parent, const std::string& prefab, int seat,
                  const std::string& nickname, int avatarId, int rank);
  void SetInfo(int seat, const std::string& nickname, int avatarId, int rank);
  // "(Rank n)".
  static std::string RankText(int rank);
  int m_Rank = 0;

 private:
  engine::Label* m_RankLabel = nullptr;
};
