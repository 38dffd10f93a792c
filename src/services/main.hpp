#pragma once

#include <functional>

#include "engine/multicast.hpp"
#include "engine/scheduler.hpp"
#include "services/config.hpp"
#include "services/game_state.hpp"

// The root object as the screens see it: the current game state, the end of start-up, delayed
// actions on the root and the mode switches. The application's root (app/) is the one object of
// this kind; it fills in the switches, since only it knows every screen.
class Main {
 public:
  static Main* Instance;
  static inline engine::Multicast<> OnNotifyInitComplete;

  GameState m_GameState = GameState::LOADING;

  Main();
  virtual ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  bool HasStayInLobby() const { return m_GameState == GameState::HALL; }
  virtual void GoToLobby() = 0;
  // Leaves the lobby for the mode of this game id (Config::GAME_ID_…); false when no such mode
  // is part of the game.
  virtual bool GoToGame(int gameId) = 0;
  void GoToGameSam() { GoToGame(Config::GAME_ID_SAM); }
  void GoToGameSamClimbingTower() { GoToGame(Config::GAME_ID_SAM_CLIMBING_TOWER); }
  void GoToGameSamLeague() { GoToGame(Config::GAME_ID_SAM_LEAGUE); }
  // Ends the run the way closing the window does (the menu's "Thoát game").
  virtual void Quit() = 0;

  // Runs a stepwise action on the root object.
  engine::ActionHandle StartRoutine(engine::Routine routine);
  engine::ActionHandle DelayAction(float seconds, std::function<void()> callback);

  // The engine's frame-rate target, re-applied every frame.
  int target_frame_rate() const { return target_frame_rate_; }
  void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

 private:
  int target_frame_rate_ = 0;
};
