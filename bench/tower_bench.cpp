// The climbing tower in the real headless game (null renderer): one whole autoplayed tower match
// of a seeded tournament, from its deal to the winner known.
#include <benchmark/benchmark.h>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "headless_game.hpp"
#include "tower/sam_climbing_tower_controller.hpp"

namespace {

using C = SamClimbingTowerController;

bool MatchRunning(const C& tower) {
  return tower.TableState() == C::STATE_DEAL_CARD || tower.TableState() == C::STATE_NOTIFY_SAM ||
         tower.TableState() == C::STATE_FIGHT_CARD;
}

// A match on floor 4 (a plain deal) from its start to its end at 1/60 s a frame: the deal, the
// Sâm phase (declined), every turn, the winner and the tournament's next step.
void BM_WholeTowerMatch(benchmark::State& state) {
  bench_support::HeadlessGame game;
  if (!game.ok()) return state.SkipWithError("the game did not boot");
  game.app().main().GoToGameSamClimbingTower();
  C& tower = Singleton<C>::Instance();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tower.Destroy();
    engine::Random::Get().Seed(42);
    tower.Init();
    tower.SetAutoplay(true);
    state.ResumeTiming();
    tower.m_Tour.Start(engine::Random::Get());
    tower.m_Tour.g_CurRankClimbingTower = 4;
    tower.OnStartMatch();
    frames = game.FramesUntil([&] { return !MatchRunning(tower); });
  }
  if (MatchRunning(tower)) state.SkipWithError("the match did not end");
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeTowerMatch)->Unit(benchmark::kMillisecond);

}  // namespace
