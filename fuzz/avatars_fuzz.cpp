// The profile: the avatar collection, the nickname and the numbers beside them, then play.
#include "engine/singleton.hpp"
#include "fuzz_support.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"

// Plants arbitrary saved values, then starts the profile on them and runs its operations in a
// fixed order. The store is filled before the profile is first reached here, so what it reads from
// those keys comes from the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using P = PlayerInfoController;
  fuzz::StoreFrom(in, {P::KEY_COLLECTION_AVATAR_ID, P::KEY_NICK_NAME},
                  {P::KEY_AVATAR_ID, P::KEY_COLLECTION_STATUS_AVATAR_ID, P::KEY_NUMBER_MATCH,
                   P::KEY_NUMBER_MATCH_WIN, P::KEY_BEST_WIN, P::KEY_BEST_CLIMBING_TOWER,
                   P::KEY_LEVEL, P::KEY_EXP, P::KEY_NUMBER_CL_TOUR});
  P& p = Singleton<P>::Instance();
  p.Init();
  p.HandleStatistic(Config::MODE_FULL, in.ConsumeIntegral<int64_t>());
  p.HandleExpSamClimbingTower();
  p.BuyAvatar(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
  p.ClaimCollectionReward();
  p.WinRatioText();
  // Takes whatever the earlier draws left, so a draw added after it would get no input.
  p.SetNickName(in.ConsumeRemainingBytesAsString());
  return 0;
}
