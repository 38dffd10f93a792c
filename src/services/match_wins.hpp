#pragma once

#include "engine/multicast.hpp"

// A match won by the local player, told by the mode that settled it to whoever rewards wins (the
// letter event's ticket points), so that the modes need not know who listens.
class MatchWins {
 public:
  // (game id of Config, table mode of the classic table or 0 elsewhere)
  static inline engine::Multicast<int, int> OnNotifyLocalPlayerWon;

  // Once per settled match whose recorded winner is seat 0.
  static void LocalPlayerWon(int gameId, int mode) { OnNotifyLocalPlayerWon.Invoke(gameId, mode); }
};
