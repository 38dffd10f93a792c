#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/game_state.hpp"

class MatchTable;

// A match mode as the application's root runs it. Each mode's folder describes itself with
// one of these and app/ registers it (app/modes.cpp); the frame dispatch, the mode switches,
// the save on pause and quit, "goto" and "autoplay" go through the registered modes.
struct GameMode {
  GameState state = GameState::LOADING;  // the game state while the mode runs
  std::string name;                      // its name for the driver's "goto"
  int game_id = 0;                       // Config::GAME_ID_…, as the lobby and missions name it
  bool league_background = false;        // the league's background instead of the normal one

  std::function<void()> Init;          // builds the screen (the root has left the lobby)
  std::function<void(float)> Update;   // the frame step while the mode runs
  std::function<void()> Destroy;       // tears the screen down
  std::function<void()> SaveData;      // the save on pause, resume and quit; empty: none
  std::function<MatchTable*()> table;  // the match presenter, which "autoplay" drives
  // The sprites its screens draw, painted while the lobby idles so that the first frame after
  // its card finds them ready; empty: none.
  std::function<std::vector<std::string>()> Art;
};
