#pragma once

#include <functional>

#include "app/game_state.hpp"
#include "engine/multicast.hpp"
#include "engine/scheduler.hpp"

// The root of the application: starts the managers in their order, waits for the sounds, shows
// the lobby, routes every frame to the current mode and switches between the lobby and the
// match modes. It saves the running match when the application pauses or quits.
class Main {
 public:
  static Main* Instance;
  static inline engine::Multicast<> OnNotifyInitComplete;

  GameState m_GameState = GameState::LOADING;

  Main();
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // The start-up sequence (run once, right after construction).
  void Start();
  // The frame step, with the seconds since the previous frame.
  void Update(float delta);
  // Pause, resume and quit notifications from the application.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  void Init();
  void InitSDK();

  bool HasStayInLobby() const { return m_GameState == GameState::HALL; }
  void GoToLobby();
  void GoToGameSam();
  void GoToGameSamLeague();

  // Runs a stepwise action on the root object.
  engine::ActionHandle StartRoutine(engine::Routine routine);
  engine::ActionHandle DelayAction(float seconds, std::function<void()> callback);

  // The engine's frame-rate target, re-applied every frame.
  int target_frame_rate() const { return target_frame_rate_; }
  void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

 private:
  void SaveRunningMatch();
  // Script commands of the headless driver that enter the modes.
  void RegisterDriverCommands();
  int target_frame_rate_ = 0;
};
