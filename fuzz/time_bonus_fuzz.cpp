// The time bonus's stored pack and deadlines, loaded and run for a while with claims.
#include "engine/singleton.hpp"
#include "fuzz_support.hpp"
#include "services/time_bonus_controller.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using T = TimeBonusController;
  fuzz::StoreFrom(in, {T::TIMESTAMP_WAIT_PACK, T::TIMESTAMP_REFRESH_TIME_BONUS},
                  {T::KEY_CURRENT_PACK});
  T& bonus = Singleton<T>::Instance();
  bonus.Init();
  for (int i = 0; i < 8 && in.remaining_bytes() > 0; ++i) {
    bonus.Update(in.ConsumeFloatingPoint<float>());
    if (in.ConsumeBool()) bonus.ClaimFreePack();
    if (in.ConsumeBool()) bonus.SkipWaitFreePack();
  }
  return 0;
}
