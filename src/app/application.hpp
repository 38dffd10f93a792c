#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main.hpp"
#include "render/renderer.hpp"

class ToastUI;
class EffectClaimRewardUI;
class TimeUtil;
class GlobalController;
class GlobalEventLetterCollection;
class LeagueEndPanel;
namespace platform {
class DataFolderLock;
}

struct AppOptions {
  bool headless = false;
  std::string script;      // headless: the command file, "-" for standard input
  std::string data_dir;    // empty: $XDG_DATA_HOME/samloc or ~/.local/share/samloc
  std::string assets_dir;  // empty: found next to the program or in the source tree
  std::optional<uint64_t> seed;
  int width = 1280, height = 720;
  bool size_given = false;  // --width or --height: the stored window size is not used
  bool fullscreen = false;
  std::string clock;     // headless: the fake device clock's start (local ISO time)
  std::string boot_id;   // headless: the fake boot's id; empty: a fresh boot each run
  bool offline = false;  // headless: the device has no network
  // Headless: tell the frames a window would present from the rest (each frame then builds its
  // draw list, which long scripted runs would otherwise not pay for). A window always does.
  bool count_frames = false;
  // In-process tests bring their own preference store, clocks, network and web client; the
  // game otherwise opens the SQLite store in the data folder and, headless, installs fakes that
  // move with game time.
  bool use_installed_services = false;
  // Where a window keeps its painted art between runs; empty: the user's cache folder
  // ($XDG_CACHE_HOME/samloc or ~/.cache/samloc); "none": not kept. Headless runs keep none, so
  // that scripts never depend on what an earlier run left.
  std::string art_cache_dir;
};

// The running game: data folder, preference store, logger, renderer, scene, the root object
// and the frame loop. One exists at a time.
class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* current() { return current_; }

  // Everything up to and including the root object's start-up. False with `error` set when the
  // game cannot run (no display, no data folder, another copy on it, a save it cannot open);
  // `boot_message` then says it to the player, when the player should be told.
  bool Boot(std::string& error);
  const std::string& boot_message() const { return boot_message_; }

  // Shown once while the disk refuses the game's writes, until one succeeds again.
  static constexpr const char* kSaveFailedToast =
      "Không thể lưu dữ liệu, vui lòng kiểm tra bộ nhớ!";
  // Seconds of frame time between two tries of writes the disk refused.
  static constexpr double kRetryWritesSeconds = 5.0;
  // The windowed loop until the window closes or a signal arrives.
  int RunWindowed();
  // One frame of `dt` seconds: queued completions, the frame step, delayed actions, tweens,
  // widgets, destruction and drawing.
  void Frame(float dt);
  // Delivers a window event (pointer, keys, pause, resume, quit).
  void HandleEvent(const render::InputEvent& event);
  // Draws the current frame offscreen to a PNG.
  bool Shot(const std::string& path, std::string& error);
  // The quit save step, once.
  void Quit();
  bool quitting() const { return quitting_; }

  AppMain& main() { return *main_; }
  const AppOptions& options() const { return options_; }
  const std::string& data_dir() const { return data_dir_; }
  uint64_t frames() const { return frames_; }
  double game_time() const { return game_time_; }
  // Frames whose picture differed from the one before (or whose window had lost it): the only
  // ones a window presents. Headless runs count them with `count_frames`, without drawing.
  uint64_t frames_presented() const { return frames_presented_; }
  // Frames presented in the last whole second of game time.
  int presented_last_second() const { return presented_last_second_; }

  // The sprites of the first screens (the lobby and what a start opens over it), painted while
  // the window is being made.
  static std::vector<std::string> StartArt();
  // A loading state shorter than this is never drawn (a window goes straight to the lobby).
  static constexpr double kLoadingUnseenSeconds = 0.5;
  // Pictures painted in less than this are painted again each run instead of kept on disk.
  static constexpr double kKeptArtMinMs = 8.0;

  // Signals (SIGINT, SIGTERM) ask for a clean quit.
  static void InstallSignalHandlers();
  static bool SignalReceived();

 private:
  void UpdateScreenSize();
  bool OpenStore(std::string& error);
  // Tries refused writes again now and then, and tells the player while they wait.
  void WatchStore(float dt);
  // Draws the frame when it looks different from the last one presented.
  void Present();
  // Notes how long after the process start a step of a window's start ended, until the lobby.
  void Mark(const std::string& what);
  // The modes' art, painted behind the frame loop while the lobby idles.
  void PaintModesAhead();
  // The lobby shows: the start's writes become durable.
  void EndStart();

  static Application* current_;
  AppOptions options_;
  std::string data_dir_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::OffscreenRenderer> shots_;  // kept: its textures serve every shot
  std::unique_ptr<ToastUI> toast_;
  std::unique_ptr<EffectClaimRewardUI> effect_;
  std::unique_ptr<TimeUtil> time_;
  std::unique_ptr<GlobalController> global_;
  std::unique_ptr<GlobalEventLetterCollection> event_;
  std::unique_ptr<LeagueEndPanel> league_end_;
  std::unique_ptr<AppMain> main_;
  std::unique_ptr<platform::DataFolderLock> lock_;
  bool own_store_ = false;
  std::string boot_message_;
  double retry_writes_in_ = kRetryWritesSeconds;
  bool save_failed_told_ = false;
  bool quitting_ = false;
  bool starting_ = false;
  uint64_t frames_ = 0;
  double game_time_ = 0;
  render::DrawList list_;
  render::DrawListSnapshot shown_;
  std::vector<std::string> sprite_names_;
  GameState shown_state_ = GameState::LOADING;  // of the last frame a window presented
  bool lobby_shown_ = false;
  std::string timeline_;  // of the start, until the lobby shows
  std::optional<std::chrono::steady_clock::time_point> pressed_at_;  // the last press
  uint64_t shown_epoch_ = 0;  // of the sprite factory: repainted art shows in the next frame
  uint64_t frames_presented_ = 0;
  uint64_t presented_at_second_start_ = 0;
  double second_start_ = 0;
  int presented_last_second_ = 0;
};
