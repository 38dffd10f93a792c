// The daily missions' stored list and stars, on the same day, then a report of each kind.
#include "engine/singleton.hpp"
#include "fuzz_support.hpp"
#include "platform/prefs.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/player_role.hpp"

// Runs the day check and Init on fuzzed storage, then reports a game, a tower value and a star
// amount, and calls Sort after all three.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using D = DailyMissionManager;
  fuzz::StoreFrom(in, {D::KEY_DAILY_MISSION},
                  {D::KEY_DAILY_MISSION_NUMBER_STAR, D::KEY_DAILY_MISSION_STATUS_COLLECT_STAR,
                   PlayerRole::KEY_DAY_OF_YEAR, PlayerRole::KEY_YEAR});
  Singleton<PlayerRole>::Instance().CheckNewDay();
  D& d = Singleton<D>::Instance();
  d.Init();
  // The integer spans the whole int64_t range, negatives included; once the input runs out it is
  // the lowest int64_t, not 0, and the flags are false.
  d.HandleGameSam(in.ConsumeBool(), true, in.ConsumeIntegral<int64_t>(), in.ConsumeBool(),
                  in.ConsumeBool());
  d.HandleGameSamClimbingTower(in.ConsumeIntegral<int>());
  d.HandleAddStar(in.ConsumeIntegral<int>());
  d.Sort();
  return 0;
}
