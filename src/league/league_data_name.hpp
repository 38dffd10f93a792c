#pragma once

#include <array>
#include <cstdint>
#include <string>

// The fixed pool of the league's opponents: a name and an avatar for every id. Entry 0 is the
// player's placeholder ("Bạn", avatar 1, never shown as such); entries 1..100 are the opponents,
// each with one of the table's computer avatars (3..14).
class LeagueDataName {
 public:
  static constexpr int kSize = 101;

  std::array<std::string, kSize> g_Names;
  std::array<uint8_t, kSize> g_Avatars{};

  LeagueDataName();

  // The entry of `id`, or entry 0 for an id outside the pool.
  const std::string& NameOf(int id) const;
  int AvatarOf(int id) const;
};
