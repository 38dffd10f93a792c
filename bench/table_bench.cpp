// The classic table in the real headless game (null renderer): one frame step during play, and a
// whole seeded match with the local player's moves chosen by the bot logic (autoplay).
#include <benchmark/benchmark.h>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "headless_game.hpp"
#include "services/player_role.hpp"
#include "table/sam_controller.hpp"

namespace {

using bench_support::kFrame;

// The game booted headless, on the classic table with three bots.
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
};

// One frame while the table waits for the local player's play (timer bar running, suggestions
// checked, the blinking dot once the time is up).
void BM_TableFrameDuringPlay(benchmark::State& state) {
  TableApp t;
  if (!t.ok()) return state.SkipWithError("the game did not boot");
  t.NewSeededTable(7);
  SamController& table = t.table();
  table.m_bAutoplay = false;
  table.m_BtnStart->Click();
  t.FramesUntil([&] { return table.m_GameState == SamController::STATE_NOTIFY_SAM; });
  table.OnCancelSamBtn();
  t.FramesUntil([&] {
    return table.m_GameState == SamController::STATE_FIGHT_CARD && table.m_FightTurn == 0;
  });
  if (table.m_GameState != SamController::STATE_FIGHT_CARD) {
    return state.SkipWithError("no local turn");
  }
  for (auto _ : state) t.app().Frame(kFrame);
}
BENCHMARK(BM_TableFrameDuringPlay)->Unit(benchmark::kMicrosecond);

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
    table.m_bAutoplay = true;
    state.ResumeTiming();
    table.m_BtnStart->Click();
    frames = t.FramesUntil([&] { return table.m_GameState == SamController::STATE_FINISH_MATCH; });
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeSeededMatch)->Unit(benchmark::kMillisecond);

}  // namespace
