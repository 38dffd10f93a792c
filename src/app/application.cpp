#include "app/application.hpp"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <time.h>
#include <unistd.h>

#include "app/window_state.hpp"
#include "build_settings.hpp"
#include "engine/input.hpp"
#include "engine/prefab.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "event/global_event_letter_collection.hpp"
#include "league/league_end_panel.hpp"
#include "platform/audio_device.hpp"
#include "platform/clock.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/log.hpp"
#include "platform/main_thread_queue.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/url_opener.hpp"
#include "platform/web_client.hpp"
#include "render/art/art.hpp"
#include "render/art_cache.hpp"
#include "render/fonts.hpp"
#include "render/log_sink.hpp"
#include "render/sprite_factory.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/dump.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/player_info_controller.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"
#include "services/sound_synth.hpp"
#include "services/time_util.hpp"
#include "services/toast_ui.hpp"

namespace fs = std::filesystem;

Application* Application::current_ = nullptr;

namespace {

std::atomic<bool> g_signal{false};

// Milliseconds since this process started (the kernel's start time, so that loading the
// program counts too); negative when unknown.
double ProcessAgeMs() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // After the name: state is field 3; the start time, in clock ticks since boot, is field 22.
  for (int i = 3; i < 22 && fields >> field;) ++i;
  unsigned long long start_ticks = 0;
  if (!(fields >> start_ticks)) return -1;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (now.tv_sec + now.tv_nsec / 1e9 - start_ticks / ticks) * 1000.0;
}

extern "C" void OnSignal(int) {
  g_signal.store(true);
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return (fs::path(xdg) / "samloc").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "samloc").string();
  }
  return (fs::current_path() / "samloc-data").string();
}

std::string FindAssets(const std::string& wanted) {
  if (!wanted.empty()) return wanted;
  if (const char* env = std::getenv("SAMLOC_ASSETS_DIR"); env && *env) return env;
  // Where an installed program keeps them (<prefix>/share/samloc beside <prefix>/bin, wherever
  // the prefix is), next to the program, then the source tree it was built from.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path dir = exe.parent_path();
    for (const fs::path& p :
         {dir / ".." / "share" / "samloc", dir / "assets", dir / ".." / "assets"}) {
      if (fs::exists(p / "Game" / "Scene" / "Main.json")) return fs::weakly_canonical(p).string();
    }
  }
  return build_settings::kAssetsDir;
}

// A window's painted art kept between runs under the user's cache folder (or `wanted`; "none":
// not kept), one folder per program and fonts, so that a rebuilt painter never reads old art.
std::shared_ptr<const render::ArtCache> OpenArtCache(const std::string& wanted) {
  if (wanted == "none") return nullptr;
  const std::string root = wanted.empty() ? render::UserArtCacheRoot() : wanted;
  if (root.empty()) return nullptr;
  return std::make_shared<render::ArtCache>(root, std::string("art 1; ") +
                                                      render::ProgramIdentity() + "; fonts " +
                                                      render::Fonts::Get().Identity());
}

// Everything the previous application left behind in the engine's single instances.
void ResetRuntime() {
  engine::Scheduler::Get().Clear();
  engine::Tweener::Get().Clear();
  engine::Input::Get().Reset();
  engine::Yielders::Clear();
  SingletonRegistry::Reset();
  engine::Scene::Get().Reset();
  platform::MainThreadQueue::Get().Clear();
  DumpSections::Clear();
  Main::OnNotifyInitComplete.Clear();
  Config::ResetStatics();
}

}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {
  current_ = this;
}

Application::~Application() {
  if (starting_) EndStart();
  // Painters still working ahead use the fonts and the registrations torn down below.
  render::SpriteFactory::Get().StopPaintingAhead();
  main_.reset();
  event_.reset();
  league_end_.reset();
  global_.reset();
  time_.reset();
  effect_.reset();
  toast_.reset();
  ResetRuntime();
  // The save is closed before the data folder is given up to another copy.
  if (own_store_) platform::Prefs::Install(nullptr);
  lock_.reset();
  platform::AudioDevice::Get().Close();
  shots_.reset();
  renderer_.reset();
  if (current_ == this) current_ = nullptr;
}

void Application::InstallSignalHandlers() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Past a file-size limit a write fails with an error the store handles, instead of the
  // signal killing the game mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool Application::SignalReceived() {
  return g_signal.load();
}

void Application::Mark(const std::string& what) {
  if (options_.headless || lobby_shown_) return;
  if (const double ms = ProcessAgeMs(); ms >= 0) {
    timeline_ += (timeline_.empty() ? "" : ", ") + what + " " + std::to_string(std::lround(ms));
  }
}

bool Application::Boot(std::string& error) {
  Mark("boot");
  ResetRuntime();
  // Data folder, log file and preference store.
  data_dir_ = options_.data_dir.empty() ? DefaultDataDir() : options_.data_dir;
  std::error_code ec;
  fs::create_directories(data_dir_, ec);
  if (ec) {
    error = "cannot create the data folder " + data_dir_ + ": " + ec.message();
    return false;
  }
  logger::OpenFile((fs::path(data_dir_) / "samloc.log").string());
  render::SetLogSink([](const std::string& line) { logger::Warn(line); });
  if (!options_.use_installed_services && !OpenStore(error)) {
    logger::Error(error);
    return false;
  }
  // The start writes many keys on a first run or a new day: durable together once the lobby
  // shows, with one sync instead of one a key.
  platform::Prefs::Store().BeginBatch();
  starting_ = true;
  if (options_.headless && !options_.use_installed_services) {
    // Headless runs never read the wall clock after start: the device clock, the boot clock and
    // the time since start all move with game time, and the network is scripted.
    auto& clock = platform::Clocks::InstallFake(platform::FakeClock::StartingNow(options_.boot_id));
    if (!options_.clock.empty() && !clock.SetDeviceLocal(options_.clock)) {
      error = "bad --clock time (want YYYY-MM-DDTHH:MM:SS): " + options_.clock;
      return false;
    }
    platform::Reachability::InstallFake(!options_.offline);
    platform::Web::InstallFake();
    platform::UrlOpening::InstallFake();  // a scripted run never starts a browser
  }
  if (options_.seed) {
    engine::Random::Get().Seed(*options_.seed);
  } else {
    engine::Random::Get().SeedFromOs();
  }

  // The art is registered before the window opens: while the system makes the window and its
  // GL context, worker threads paint (or read back from the disk) what the first screens show.
  const std::string assets = FindAssets(options_.assets_dir);
  engine::Prefabs::SetAssetsDir(assets);
  render::SpriteFactory& art = render::SpriteFactory::Get();
  art.Reset();
  art.SetAssetsDir(assets);
  render::art::RegisterAll(art);
  art.SetDiskCache(options_.headless ? nullptr : OpenArtCache(options_.art_cache_dir),
                   kKeptArtMinMs);
  // The sound mixer's library too loads beside the window.
  std::thread mixer;
  if (!options_.headless) {
    art.PaintAhead(StartArt(), false);
    mixer = std::thread([] { platform::AudioDevice::LoadLibrary(); });
    sound_synth::MakeAhead();
  }
  Mark("art");

  // Output.
  if (options_.headless) {
    renderer_ = render::MakeNullRenderer(options_.width, options_.height);
  } else {
    // The window comes back as the last run left it, unless the command line says otherwise.
    render::WindowGeometry wanted;
    if (const auto stored = window_state::Load()) wanted = *stored;
    if (options_.size_given || !window_state::Load()) {
      wanted.w = options_.width;
      wanted.h = options_.height;
    }
    if (options_.fullscreen) wanted.fullscreen = true;
    renderer_ = render::MakeWindowRenderer("Sâm Lốc", wanted, error);
    mixer.join();
    if (!renderer_) return false;
    Mark("window");
  }
  if (!render::Fonts::Get().Available()) {
    logger::Error(
        "No usable font found (install fonts-noto-core or fonts-dejavu-core); "
        "text will not be drawn");
  } else {
    logger::Info("Fonts: " + render::Fonts::Get().Describe());
  }
  logger::Info("Assets: " + assets);
  platform::AudioDevice::Get().Open(options_.headless);
  sound_synth::Register(Singleton<ResourceManager>::Instance());
  engine::Button::SetSoundHook(
      [](const std::string& name) { Singleton<AudioManager>::Instance().PlaySound(name); });

  // The scene: cameras, the UI root with its panel root and backgrounds, and the overlay that
  // holds the cross-screen feedback.
  auto scene = Singleton<ResourceManager>::Instance().Load("Game/Scene/Main");
  if (!scene) {
    error = "the scene template Game/Scene/Main is missing under " + assets;
    return false;
  }
  engine::Node* root = engine::Scene::Get().root();
  while (scene->ChildCount() > 0) {
    std::unique_ptr<engine::Node> child = scene->GetChild(0)->Detach();
    root->AddChild(std::move(child));
  }
  UpdateScreenSize();
  engine::Node* overlay = root->Find("UIRoot/Overlay");
  if (!overlay) overlay = root;
  effect_ = std::make_unique<EffectClaimRewardUI>(overlay);
  toast_ = std::make_unique<ToastUI>(overlay);

  // The trusted clock exists before any manager reads the time.
  time_ = std::make_unique<TimeUtil>();
  // The cross-screen panels exist before start-up, whose new-day test shows the daily bonus.
  global_ = std::make_unique<GlobalController>(overlay);
  event_ = std::make_unique<GlobalEventLetterCollection>(*global_);
  // The end of a season can be judged during start-up; its panel listens from before.
  league_end_ = std::make_unique<LeagueEndPanel>(overlay);
  main_ = std::make_unique<AppMain>();
  main_->Start();
  DumpSections::Set("frames", [this] {
    nlohmann::json frames{{"stepped", frames_}};
    if (!options_.headless || options_.count_frames) {
      frames["presented"] = frames_presented_;
      frames["presented_last_second"] = presented_last_second_;
    }
    return frames;
  });
  Mark("booted");
  return true;
}

std::vector<std::string> Application::StartArt() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  auto add = [&](const std::vector<std::string>& more) {
    for (const std::string& name : more) {
      if (seen.insert(name).second) names.push_back(name);
    }
  };
  // The lobby first, then the panels a new day opens over it and the event's button.
  add(engine::Prefabs::SpriteNames("Game/Prefab/Hall/Hall"));
  add(engine::Prefabs::SpriteNames("Game/Prefab/Global/DailyBonusPanel"));
  add(engine::Prefabs::SpriteNames("Game/Prefab/Event/EventLetterCollectionHolder"));
  // Not the main scene's: its room backgrounds show only at a table, and are that mode's art.
  // What the code sets itself: the event button's second frame and the player's avatar.
  add({"icon_event_2"});
  for (int id = 1; id <= PlayerInfoController::TOTAL_AVATAR; ++id) {
    add({"avatar_id_" + std::to_string(id)});
  }
  return names;
}

void Application::PaintModesAhead() {
  std::vector<std::string> names;
  for (const GameMode& mode : main_->modes().all()) {
    if (!mode.Art) continue;
    std::vector<std::string> more = mode.Art();
    names.insert(names.end(), more.begin(), more.end());
  }
  render::SpriteFactory::Get().PaintAhead(names, true);
}

bool Application::OpenStore(std::string& error) {
  constexpr const char* kInUse =
      "Một bản khác của trò chơi đang chạy với cùng thư mục dữ liệu. Hãy đóng bản đó rồi mở lại.";
  bool elsewhere = false;
  lock_ = platform::DataFolderLock::Acquire(data_dir_, error, elsewhere);
  if (!lock_) {
    if (elsewhere) boot_message_ = kInUse;
    return false;
  }
  auto opened =
      platform::SqlitePreferenceStore::OpenOrExplain((fs::path(data_dir_) / "prefs.db").string());
  using Failure = platform::SqlitePreferenceStore::Failure;
  if (opened.failure == Failure::kInUse) {
    error = "another program holds the save of the data folder " + data_dir_ + " (" + opened.error +
            "); nothing was changed";
    boot_message_ = kInUse;
    return false;
  }
  if (!opened.store) {
    error = opened.error + "; the save was left as it is";
    boot_message_ =
        "Không thể đọc hoặc ghi dữ liệu đã lưu (bộ nhớ đầy, lỗi ổ đĩa hoặc thư mục chỉ đọc). "
        "Dữ liệu của bạn không bị thay đổi. Vui lòng kiểm tra bộ nhớ rồi mở lại trò chơi.";
    return false;
  }
  platform::Prefs::Install(std::move(opened.store));
  own_store_ = true;
  return true;
}

void Application::WatchStore(float dt) {
  platform::PreferenceStore& store = platform::Prefs::Store();
  if (store.PendingWrites() == 0) {
    save_failed_told_ = false;
    retry_writes_in_ = kRetryWritesSeconds;
    return;
  }
  retry_writes_in_ -= dt;
  if (retry_writes_in_ <= 0) {
    retry_writes_in_ = kRetryWritesSeconds;
    if (store.RetryPendingWrites()) {
      save_failed_told_ = false;
      return;
    }
  }
  if (!save_failed_told_ && ToastUI::instance) {
    ToastUI::instance->Toast(kSaveFailedToast);
    save_failed_told_ = true;
  }
}

void Application::UpdateScreenSize() {
  int w = options_.width, h = options_.height;
  if (renderer_) renderer_->OutputSize(w, h);
  Singleton<SceneObjectManager>::Instance().SetScreenSize(w, h);
  const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
  if (renderer_) renderer_->SetCanvasSize(canvas.x, canvas.y);
}

void Application::Frame(float dt) {
  // Fake clocks (headless runs, tests) move with game time, before anything reads them.
  if (platform::FakeClock* fake = platform::Clocks::GetFake()) fake->Advance(dt);
  platform::MainThreadQueue::Get().Pump();
  main_->Update(dt);
  engine::Scheduler::Get().Step(dt);
  engine::Tweener::Get().Step(dt);
  engine::Scene::Get().Update(dt);
  engine::Scene::Get().FlushDestroyed();
  if (!options_.headless || options_.count_frames) Present();
  engine::Scheduler::Get().EndOfFrame();
  if (starting_ && main_->m_GameState != GameState::LOADING) EndStart();
  // The start's batch waits on purpose; what waits after it is a refused write.
  if (!starting_) WatchStore(dt);
  ++frames_;
  game_time_ += dt;
  if (game_time_ - second_start_ >= 1.0) {
    presented_last_second_ = static_cast<int>(frames_presented_ - presented_at_second_start_);
    presented_at_second_start_ = frames_presented_;
    second_start_ = game_time_;
  }
}

void Application::EndStart() {
  starting_ = false;
  platform::Prefs::Store().EndBatch();
}

void Application::Present() {
  // The loading screen lasts a few frames: a window that drew it would make the player wait
  // for those pictures before the lobby's. Only a long loading shows it.
  if (main_->m_GameState == GameState::LOADING && game_time_ < kLoadingUnseenSeconds) return;
  engine::Scene::Get().BuildDrawList(list_);
  const bool damaged = renderer_->TakeDamage();
  const uint64_t epoch = render::SpriteFactory::Get().epoch();
  if (!damaged && epoch == shown_epoch_ && shown_.Matches(list_)) return;
  if (!options_.headless) {
    // A new screen's art, painted together over worker threads instead of one by one.
    sprite_names_.clear();
    for (const render::DrawItem& item : list_) {
      if (item.kind == render::DrawItem::Kind::kSprite && item.sprite) {
        sprite_names_.push_back(*item.sprite);
      }
    }
    render::SpriteFactory::Get().Prepare(sprite_names_);
    Mark(std::string(GameStateName(main_->m_GameState)) + " art");
  }
  renderer_->DrawFrame(list_);
  Mark("drawn");
  if (!options_.headless && main_->m_GameState != shown_state_) {
    shown_state_ = main_->m_GameState;
    // How long a player waits for a screen: the lobby from the process start, a mode from the
    // press that entered it.
    if (shown_state_ == GameState::HALL && !lobby_shown_) {
      lobby_shown_ = true;
      if (const double ms = ProcessAgeMs(); ms >= 0) {
        logger::Info("First lobby frame presented " + std::to_string(std::lround(ms)) +
                     " ms after the process started (ms: " + timeline_ + ")");
      }
      // While the player looks at the lobby, the modes' art is painted behind the frame loop.
      PaintModesAhead();
    } else if (shown_state_ != GameState::HALL && pressed_at_) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *pressed_at_)
              .count();
      logger::Info(std::string("First frame of ") + GameStateName(shown_state_) + " presented " +
                   std::to_string(std::lround(ms)) + " ms after the press that entered it");
    }
    pressed_at_.reset();
  }
  shown_.Take(list_);
  shown_epoch_ = render::SpriteFactory::Get().epoch();
  ++frames_presented_;
}

void Application::HandleEvent(const render::InputEvent& event) {
  using Kind = render::InputEvent::Kind;
  switch (event.kind) {
    case Kind::kQuit:
      Quit();
      break;
    case Kind::kPause:
      main_->OnApplicationPause(true);
      break;
    case Kind::kResume:
      main_->OnApplicationPause(false);
      break;
    case Kind::kResize:
      UpdateScreenSize();
      shown_.Clear();
      break;
    default:
      // A mode may be entered at once or on the next frame step: time it from the press.
      if (event.kind == Kind::kPointerUp || event.kind == Kind::kKeyDown) {
        pressed_at_ = std::chrono::steady_clock::now();
      }
      engine::Input::Get().Handle(event);
      break;
  }
}

void Application::Quit() {
  if (quitting_) return;
  quitting_ = true;
  main_->OnApplicationQuit();
  if (starting_) EndStart();
}

bool Application::Shot(const std::string& path, std::string& error) {
  render::DrawList list;
  engine::Scene::Get().BuildDrawList(list);
  const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
  if (!shots_) shots_ = render::MakeOffscreenRenderer(options_.width, options_.height, error);
  if (!shots_) return false;
  shots_->SetCanvasSize(canvas.x, canvas.y);
  shots_->DrawFrame(list);
  return shots_->SavePng(path, error);
}

int Application::RunWindowed() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto due = last;  // of the next frame step
  const auto started = last;
  while (!quitting_) {
    // Asleep until the step is due or input arrives; input is handled at once, the step waits
    // for its time. A frame that shows nothing new is stepped but not drawn.
    const auto before = Clock::now();
    const int wait_ms = due > before
                            ? static_cast<int>(std::ceil(
                                  std::chrono::duration<double, std::milli>(due - before).count()))
                            : 0;
    for (const auto& e : renderer_->WaitEvents(wait_ms)) HandleEvent(e);
    if (SignalReceived()) Quit();
    if (quitting_) break;
    const auto now = Clock::now();
    if (now < due) continue;
    // A long stall (a dragged window, a debugger) must not turn into one huge game step.
    const float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    Frame(dt);
    const int fps = main_->target_frame_rate() > 0 ? main_->target_frame_rate() : 60;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    due = std::max(due + period, now);
    // The loading state waits on frames, not on time, and shows nothing: its frames follow one
    // another at once (each still steps the time it took).
    if (main_->m_GameState == GameState::LOADING && game_time_ < kLoadingUnseenSeconds) due = now;
  }
  if (const auto geometry = renderer_->Geometry()) window_state::Save(*geometry);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  logger::Info("Frames: " + std::to_string(frames_) + " stepped, " +
               std::to_string(frames_presented_) + " presented in " + std::to_string(seconds) +
               " s");
  return 0;
}
