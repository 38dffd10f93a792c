#pragma once

#include <array>
#include <string>

// The nicknames of the leaderboard's simulated players: name i belongs to player id i.
class TopPlayerName {
 public:
  static constexpr int SIZE = 200;
  static const std::array<const char*, SIZE> g_Name;

  // The name of a simulated player id ("Player " + id for an id without a pool entry).
  static std::string NameOf(int id);
};
