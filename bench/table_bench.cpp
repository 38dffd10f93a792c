// The classic table in the real headless game (null renderer): one frame step during play, and a
// whole seeded match with the local player's moves chosen by the bot logic (autoplay).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/application.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "platform/clock.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/web_client.hpp"
#include "render/renderer.hpp"
#include "services/player_role.hpp"
#include "table/sam_controller.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The game booted headless with an in-memory store, on the classic table with three bots.
class TableApp {
 public:
  TableApp() {
    std::random_device rd;
    dir_ = (std::filesystem::temp_directory_path() / ("samloc-bench-" + std::to_string(rd())))
               .string();
    std::filesystem::create_directories(dir_);
    // Nothing leaves the process: an in-memory store, fake clocks, network and web client.
    platform::Prefs::Install(std::make_unique<platform::MemoryPreferenceStore>());
    platform::Clocks::InstallFake();
    platform::Reachability::InstallFake(false);
    platform::Web::InstallFake();
    AppOptions o;
    o.headless = true;
    o.use_installed_services = true;
    o.seed = 1;
    o.data_dir = dir_;
    app_ = std::make_unique<Application>(o);
    std::string error;
    ok_ = app_->Boot(error);
    while (ok_ && app_->main().m_GameState != GameState::HALL) app_->Frame(kFrame);
    if (!ok_) return;
    Singleton<PlayerRole>::Instance().UpdateGold(1'000'000'000, false);
    app_->main().GoToGameSam();
  }
  ~TableApp() {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  bool ok() const { return ok_; }
  Application& app() { return *app_; }
  SamController& table() { return Singleton<SamController>::Instance(); }

  // A fresh table and a seeded generator, so that every iteration of a run plays the same match
  // (other managers draw from the same generator on their own schedule, so two runs may differ).
  void NewSeededTable(uint64_t seed) {
    table().Destroy();
    engine::Random::Get().Seed(seed);
    table().Init();
    Singleton<PlayerRole>::Instance().g_CountMatchForControlDealCard = 100;
  }
  template <class Done>
  int FramesUntil(Done done, int limit = 100000) {
    int n = 0;
    while (!done() && n < limit) {
      app_->Frame(kFrame);
      ++n;
    }
    return n;
  }

 private:
  std::string dir_;
  std::unique_ptr<Application> app_;
  bool ok_ = false;
};

// One frame while the table waits for the local player's play (timer bar running, suggestions
// checked, the blinking dot once the time is up).
void BM_TableFrameDuringPlay(benchmark::State& state) {
  TableApp t;
  if (!t.ok()) return state.SkipWithError("the game did not boot");
  t.NewSeededTable(7);
  SamController& table = t.table();
  table.SetAutoplay(false);
  table.m_BtnStart->Click();
  t.FramesUntil([&] { return table.TableState() == SamController::STATE_NOTIFY_SAM; });
  table.OnCancelSamBtn();
  t.FramesUntil([&] {
    return table.TableState() == SamController::STATE_FIGHT_CARD && table.State().m_FightTurn == 0;
  });
  if (table.TableState() != SamController::STATE_FIGHT_CARD) {
    return state.SkipWithError("no local turn");
  }
  for (auto _ : state) t.app().Frame(kFrame);
}
BENCHMARK(BM_TableFrameDuringPlay)->Unit(benchmark::kMicrosecond);

// A frame of the real table presented offscreen at 1280 × 720 while the local player is to
// play: the frame step, the draw list and the whole picture drawn.
void BM_TableFrameOffscreen(benchmark::State& state) {
  TableApp t;
  if (!t.ok()) return state.SkipWithError("the game did not boot");
  t.NewSeededTable(7);
  SamController& table = t.table();
  table.SetAutoplay(false);
  table.m_BtnStart->Click();
  t.FramesUntil([&] { return table.TableState() == SamController::STATE_NOTIFY_SAM; });
  table.OnCancelSamBtn();
  t.FramesUntil([&] {
    return table.TableState() == SamController::STATE_FIGHT_CARD && table.State().m_FightTurn == 0;
  });
  if (table.TableState() != SamController::STATE_FIGHT_CARD) {
    return state.SkipWithError("no local turn");
  }
  std::string error;
  auto out = render::MakeOffscreenRenderer(1280, 720, error);
  if (!out) return state.SkipWithError(error.c_str());
  const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
  out->SetCanvasSize(canvas.x, canvas.y);
  render::DrawList list;
  // The art is painted before: this is a frame of a screen already shown.
  engine::Scene::Get().BuildDrawList(list);
  out->DrawFrame(list);
  for (auto _ : state) {
    t.app().Frame(kFrame);
    engine::Scene::Get().BuildDrawList(list);
    out->DrawFrame(list);
  }
  state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_TableFrameOffscreen)->Unit(benchmark::kMillisecond);

// From the start button to STATE_FINISH_MATCH at 1/60 s a frame: the deal, the Sâm phase
// (declined), every turn.
void BM_WholeSeededMatch(benchmark::State& state) {
  TableApp t;
  if (!t.ok()) return state.SkipWithError("the game did not boot");
  SamController& table = t.table();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.NewSeededTable(42);
    table.SetAutoplay(true);
    state.ResumeTiming();
    table.m_BtnStart->Click();
    frames = t.FramesUntil([&] { return table.TableState() == SamController::STATE_FINISH_MATCH; });
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeSeededMatch)->Unit(benchmark::kMillisecond);

}  // namespace
