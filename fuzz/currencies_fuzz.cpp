// The wallet's encrypted currencies and plain counters, loaded, changed and stored.
#include "engine/singleton.hpp"
#include "fuzz_support.hpp"
#include "platform/prefs.hpp"
#include "services/encode_data.hpp"
#include "services/player_role.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using R = PlayerRole;
  fuzz::StoreFrom(in, {R::KEY_GOLD, R::KEY_DIAMOND, R::KEY_TICKET_LETTER_COLLECTION},
                  {R::KEY_COUNT_LAUNCH, R::KEY_COUNT_CONTROL_DEAL_CARD, R::KEY_AID,
                   R::KEY_SHOW_REVIEW, R::KEY_REMOVE_ADS, R::KEY_DAY_OF_YEAR, R::KEY_YEAR});
  // Texts that decrypt to anything at all, not only to what Base64 noise gives.
  if (in.ConsumeBool()) {
    platform::Prefs::SetString(
        R::KEY_GOLD, Singleton<EncodeData>::Instance().Encrypt(in.ConsumeRandomLengthString(40)));
  }
  R& role = Singleton<R>::Instance();
  role.CheckNewDay();
  role.UpdateGold(in.ConsumeIntegral<int64_t>(), true);
  role.UpdateDiamond(in.ConsumeIntegral<int32_t>());
  role.UpdateTicketLetterCollection(in.ConsumeIntegral<int32_t>());
  Singleton<EncodeData>::Instance().TryDecrypt(in.ConsumeRemainingBytesAsString());
  return 0;
}
