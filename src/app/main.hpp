#pragma once

#include "app/mode_registry.hpp"
#include "services/main.hpp"

// The root of the application: starts the managers in their order, waits for the sounds, shows
// the lobby, routes every frame to the current mode and switches between the lobby and the
// match modes. It saves the running match when the application pauses or quits. It is also
// where the screens are joined: the lobby's panels and modes are attached here.
class AppMain final : public Main {
 public:
  AppMain() = default;
  ~AppMain() override;

  // The start-up sequence (run once, right after construction).
  void Start();
  // The frame step, with the seconds since the previous frame.
  void Update(float delta);
  // Pause, resume and quit notifications from the application.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  void Init();
  void InitSDK();

  void GoToLobby() override;
  bool GoToGame(int gameId) override;
  void Quit() override;

  // The registered modes (tests add their own).
  ModeRegistry& modes() { return modes_; }
  // The registered mode of the current game state; null in the lobby and while loading.
  const GameMode* ActiveMode() const;

 private:
  void SaveRunningMatch();
  // The letter event's button and ticket widget for the screen entered.
  void UpdateEventButton(bool bInLobby, bool bForceInvisible);
  // The panels of other screens that the lobby's buttons open, and the profile's panels for
  // the "open" command.
  void AttachPanels();
  // Script commands of the headless driver that enter the modes.
  void RegisterDriverCommands();

  ModeRegistry modes_;
  bool autoplay_ = false;  // the script's "autoplay", applied to each table entered
};
