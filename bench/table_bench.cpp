// The classic table in the real headless game (null renderer): one frame step during play, and a
// whole seeded match with the local player's moves chosen by the bot logic (autoplay).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "headless_game.hpp"
#include "render/renderer.hpp"
#include "services/player_role.hpp"
#include "table/sam_controller.hpp"

namespace {

using bench_support::kFrame;

// The headless game on the classic table with three bots.
class TableApp : public bench_support::HeadlessGame {
 public:
  TableApp() {
    if (!ok()) return;
    Singleton<PlayerRole>::Instance().UpdateGold(1'000'000'000, false);
    app().main().GoToGameSam();
  }
  SamController& table() { return Singleton<SamController>::Instance(); }

  // A fresh table and a seeded generator, so that every iteration of a run plays the same match
  // (other managers draw from the same generator on their own schedule, so two runs may differ).
  void NewSeededTable(uint64_t seed) {
    table().Destroy();
    engine::Random::Get().Seed(seed);
    table().Init();
    Singleton<PlayerRole>::Instance().g_CountMatchForControlDealCard = 100;
  }
  // Starts a seeded match, declines the Sâm phase and waits for the local player's turn.
  bool ReachLocalTurn(uint64_t seed) {
    NewSeededTable(seed);
    SamController& t = table();
    t.SetAutoplay(false);
    t.Widgets().m_BtnStart->Click();
    FramesUntil([&] { return t.TableState() == SamController::STATE_NOTIFY_SAM; });
    t.OnCancelSamBtn();
    FramesUntil([&] {
      return t.TableState() == SamController::STATE_FIGHT_CARD && t.State().m_FightTurn == 0;
    });
    return t.TableState() == SamController::STATE_FIGHT_CARD;
  }
};

// One frame while the table waits for the local player's play (timer bar running, suggestions
// checked, the blinking dot once the time is up).
void BM_TableFrameDuringPlay(benchmark::State& state) {
  TableApp t;
  if (!t.ok()) return state.SkipWithError("the game did not boot");
  if (!t.ReachLocalTurn(7)) return state.SkipWithError("no local turn");
  for (auto _ : state) t.app().Frame(kFrame);
}
BENCHMARK(BM_TableFrameDuringPlay)->Unit(benchmark::kMicrosecond);

// A frame of the real table presented offscreen at 1280 × 720 while the local player is to
// play: the frame step, the draw list and the picture drawn. /0: whole; /1: only where it
// changed over the frame before, as the window draws.
void BM_TableFrameOffscreen(benchmark::State& state) {
  TableApp t;
  if (!t.ok()) return state.SkipWithError("the game did not boot");
  if (!t.ReachLocalTurn(7)) return state.SkipWithError("no local turn");
  bench_support::TimeOffscreenFrames(state, t.app());
}
BENCHMARK(BM_TableFrameOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    table.Widgets().m_BtnStart->Click();
    frames = t.FramesUntil([&] { return table.TableState() == SamController::STATE_FINISH_MATCH; });
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeSeededMatch)->Unit(benchmark::kMillisecond);

}  // namespace
