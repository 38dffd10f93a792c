// Start-up, frame and store figures of the application frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/application.hpp"
#include "app/main.hpp"
#include "engine/scene.hpp"
#include "engine/scheduler.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "headless_game.hpp"
#include "platform/prefs.hpp"
#include "render/art/art.hpp"
#include "render/art_cache.hpp"
#include "render/fonts.hpp"
#include "render/renderer.hpp"
#include "render/sprite_factory.hpp"

namespace {

std::string TempDir() {
  std::random_device rd;
  auto p = std::filesystem::temp_directory_path() / ("samloc-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(p);
  return p.string();
}

// The headless game as `samloc --headless` starts it: the SQLite store in the data folder, fake
// clocks, network and web client (nothing leaves the process), from nothing to the first frame
// that shows the lobby. Arg 0: a first start (an empty folder each time); 1: a relaunch.
void BM_StartupToLobby(benchmark::State& state) {
  const bool relaunch = state.range(0) == 1;
  const std::string dir = TempDir();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string data = dir;
    if (!relaunch) {
      data = dir + "/" + std::to_string(n++);
      std::filesystem::create_directories(data);
    }
    state.ResumeTiming();
    AppOptions o;
    o.headless = true;
    o.seed = 1;
    o.data_dir = data;
    Application app(o);
    std::string error;
    if (!app.Boot(error)) return state.SkipWithError(error.c_str());
    while (app.main().m_GameState != GameState::HALL) app.Frame(1.f / 60.f);
    benchmark::DoNotOptimize(app.frames());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToLobby)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lobby once its opening animations are over, headless.
class LobbyApp {
 public:
  explicit LobbyApp(bool count_frames = false) : dir_(TempDir()) {
    AppOptions o;
    o.headless = true;
    o.seed = 1;
    o.data_dir = dir_;
    o.clock = "2026-12-22T10:00:00";
    o.count_frames = count_frames;
    app_ = std::make_unique<Application>(o);
    std::string error;
    ok_ = app_->Boot(error);
    for (int i = 0; ok_ && i < 600; ++i) app_->Frame(1.f / 60.f);
    ok_ = ok_ && app_->main().m_GameState == GameState::HALL;
  }
  ~LobbyApp() {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  bool ok() const { return ok_; }
  Application& app() { return *app_; }

 private:
  std::string dir_;
  std::unique_ptr<Application> app_;
  bool ok_ = false;
};

// A frame of the real lobby presented offscreen at 1280 × 720: the frame step, the draw list and
// the picture drawn. /0: drawn whole, as after a new screen or a resize; /1: drawn only where it
// changed over the frame before, as the window draws (the idle lobby's frames change a label or
// an icon, or nothing).
void BM_LobbyFrameOffscreen(benchmark::State& state) {
  LobbyApp lobby;
  if (!lobby.ok()) return state.SkipWithError("the game did not reach the lobby");
  bench_support::TimeOffscreenFrames(state, lobby.app());
}
BENCHMARK(BM_LobbyFrameOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the lobby's play card to the table's first frame drawn offscreen at 1280 × 720: the mode
// switch, the frame step, the art still missing painted over worker threads and the picture
// drawn. Arg 0: the art painted afresh after the press (nothing painted ahead); 1: the mode's
// art painted ahead while the lobby idled, as a window does; 2: the same with a window's disk
// cache filled by an earlier run (the art and its resized copies read back, not made).
void BM_TableFirstFrameFromLobby(benchmark::State& state) {
  const bool ahead = state.range(0) >= 1;
  const bool kept = state.range(0) == 2;
  const std::string cache_dir = TempDir();
  std::string error;
  auto out = render::MakeOffscreenRenderer(1280, 720, error);
  if (!out) return state.SkipWithError(error.c_str());
  render::DrawList list;
  std::vector<std::string> names;
  // One visit: true when the table's first frame was drawn.
  auto visit = [&](benchmark::State* timed) {
    if (timed) timed->PauseTiming();
    auto lobby = std::make_unique<LobbyApp>();
    if (!lobby->ok()) return false;
    render::SpriteFactory& art = render::SpriteFactory::Get();
    art.ClearCache();
    if (kept) {
      art.SetDiskCache(std::make_shared<render::ArtCache>(cache_dir, "bench"),
                       Application::kKeptArtMinMs);
    }
    if (ahead) {
      for (const GameMode& mode : lobby->app().main().modes().all()) {
        if (mode.Art) art.PaintAhead(mode.Art(), true);
      }
      while (art.PaintingAhead() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (timed) timed->ResumeTiming();
    lobby->app().main().GoToGameSam();
    lobby->app().Frame(1.f / 60.f);
    engine::Scene::Get().BuildDrawList(list);
    names.clear();
    for (const render::DrawItem& item : list) {
      if (item.kind == render::DrawItem::Kind::kSprite && item.sprite)
        names.push_back(*item.sprite);
    }
    art.Prepare(names);
    const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
    out->SetCanvasSize(canvas.x, canvas.y);
    out->DrawFrame(list);
    if (timed) timed->PauseTiming();
    lobby.reset();
    art.SetDiskCache(nullptr, 0);
    if (timed) timed->ResumeTiming();
    return true;
  };
  if (kept && !visit(nullptr)) return state.SkipWithError("the game did not reach the lobby");
  for (auto _ : state) {
    if (!visit(&state)) return state.SkipWithError("the game did not reach the lobby");
  }
  std::filesystem::remove_all(cache_dir);
}
BENCHMARK(BM_TableFirstFrameFromLobby)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// What a window costs while the lobby idles: the frames the loop presents in a second of game
// time (its countdown ticks once a second), and one idle frame step with the check that finds
// nothing to draw.
void BM_IdleLobbyFrame(benchmark::State& state) {
  LobbyApp lobby(true);
  if (!lobby.ok()) return state.SkipWithError("the game did not reach the lobby");
  const uint64_t presented = lobby.app().frames_presented();
  const uint64_t stepped = lobby.app().frames();
  for (auto _ : state) lobby.app().Frame(1.f / 60.f);
  const double seconds = static_cast<double>(lobby.app().frames() - stepped) / 60.0;
  state.counters["presented_per_s"] =
      static_cast<double>(lobby.app().frames_presented() - presented) / seconds;
}
BENCHMARK(BM_IdleLobbyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One frame step and an offscreen draw of 500 nodes (sprites and labels) with 50 tweens.
void BM_FrameAndOffscreenDraw500Nodes(benchmark::State& state) {
  engine::Scene::Get().Reset();
  engine::Tweener::Get().Clear();
  // The game's art, as a running game has it: without it the sprites would draw nothing.
  render::SpriteFactory::Get().Reset();
  render::art::RegisterAll(render::SpriteFactory::Get());
  engine::Node* root = engine::Scene::Get().root();
  const char* sprites[] = {"item_gold", "item_diamond", "icon_ticket", "btn_green", "panel_inner"};
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 500; ++i) {
    engine::Node* n = root->CreateChild("n" + std::to_string(i));
    n->position = {static_cast<float>((i * 37) % 1200 - 600),
                   static_cast<float>((i * 53) % 680 - 340)};
    n->size = {40, 40};
    if (i % 5 == 4) {
      n->Add<engine::Label>("Ván " + std::to_string(i))->style().size = 20;
      n->size = {80, 28};
    } else {
      n->Add<engine::Sprite>(sprites[i % 5]);
    }
    nodes.push_back(n);
  }
  std::string error;
  auto out = render::MakeOffscreenRenderer(1280, 720, error);
  if (!out) {
    state.SkipWithError(error.c_str());
    return;
  }
  out->SetCanvasSize(1280, 720);
  render::DrawList list;
  int frame = 0;
  for (auto _ : state) {
    if (engine::Tweener::Get().Count() < 50) {
      for (int k = 0; engine::Tweener::Get().Count() < 50; ++k) {
        engine::Node* n = nodes[(frame * 7 + k * 11) % nodes.size()];
        engine::Tweener::MoveTo(n, {n->position.x + 10, n->position.y}, 0.5f);
      }
    }
    engine::Scheduler::Get().Step(1.f / 60.f);
    engine::Tweener::Get().Step(1.f / 60.f);
    engine::Scene::Get().Update(1.f / 60.f);
    engine::Scene::Get().BuildDrawList(list);
    out->DrawFrame(list);
    ++frame;
  }
  engine::Tweener::Get().Clear();
  engine::Scene::Get().Reset();
}
BENCHMARK(BM_FrameAndOffscreenDraw500Nodes)->Unit(benchmark::kMillisecond);

// A label whose text changes (a countdown, a purse) is laid out and rasterised again: an
// outlined, shadowed title and a plain line, as the table's labels are.
void BM_RasteriseChangingText(benchmark::State& state) {
  render::TextStyle title;
  title.size = 24;
  title.outline = render::Rgba{0, 0, 0, 1};
  title.outline_width = 2;
  title.shadow = render::Rgba{0, 0, 0, 0.5f};
  title.shadow_dx = 1;
  title.shadow_dy = -2;
  render::TextStyle plain;
  plain.size = 20;
  int n = 0;
  for (auto _ : state) {
    ++n;
    benchmark::DoNotOptimize(render::RasteriseText("Ván " + std::to_string(n) + " đánh bài", title,
                                                   render::Rgba{1, 1, 1, 1}, 1.f));
    benchmark::DoNotOptimize(render::RasteriseText(std::to_string(1000 + n) + " vàng", plain,
                                                   render::Rgba{1, 1, 0, 1}, 1.f));
  }
}
BENCHMARK(BM_RasteriseChangingText)->Unit(benchmark::kMicrosecond);

// One durable set in the SQLite store (WAL, synchronous=FULL).
void BM_PreferenceSet(benchmark::State& state) {
  const std::string dir = TempDir();
  auto store = platform::SqlitePreferenceStore::Open(dir + "/prefs.db");
  int i = 0;
  for (auto _ : state) store->SetInt("count_launch", ++i);
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceSet)->Unit(benchmark::kMicrosecond);

}  // namespace
