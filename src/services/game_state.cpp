/*
 * Gives each game state a fixed text, and "?" for a value that is none of the enumerators.
 */
#include "services/game_state.hpp"

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::LOADING:
      return "__LOADING__";
    case GameState::HALL:
      return "__HALL__";
    case GameState::SAM:
      return "__SAM__";
    case GameState::SAM_CT:
      return "__SAM_CT__";
    case GameState::SAM_LEAGUE:
      return "__SAM_LEAGUE";
  }
  return "?";
}
