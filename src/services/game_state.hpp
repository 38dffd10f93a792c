#pragma once

#include <cstdint>

// The top-level state of the application.
enum class GameState : int32_t {
  LOADING = 0,     // start-up; waiting for the sounds to finish loading
  HALL = 1,        // the lobby
  SAM = 2,         // the classic table
  SAM_CT = 3,      // the climbing tower
  SAM_LEAGUE = 4,  // a league match
};

const char* GameStateName(GameState state);
