// The classic table's stored match: seat and table texts and the match's integers, read back
// for every table mode.
#include "fuzz_support.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "table/sam_match_save.hpp"

// Stores fuzzed seats, table and integers, loads them under four mode values in turn, then hands
// the leftover bytes straight to the two text parsers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using S = SamMatchSave;
  fuzz::StoreFrom(in,
                  {S::KEY_PLAYER[0], S::KEY_PLAYER[1], S::KEY_PLAYER[2], S::KEY_PLAYER[3],
                   S::KEY_CARD_IN_TABLE},
                  {S::KEY_MATCHPLAYING, S::KEY_MATCH_MODE, S::KEY_PLAYER_NOTIFY_SAM,
                   S::KEY_LAST_PLAYER_BLOCK_CARD, S::KEY_CUR_PLAYER_BLOCK_CARD,
                   S::KEY_ID_LAST_BLOCK, S::KEY_FIGHT_TURN});
  // One input bit decides whether the flag is overwritten with 1, so that value does not depend on
  // a fuzzed integer happening to hit it.
  if (in.ConsumeBool()) platform::Prefs::SetInt(S::KEY_MATCHPLAYING, 1);
  for (int mode : {Config::MODE_SOLO, Config::MODE_3PLAYER, Config::MODE_FULL, 0}) S::Load(mode);
  std::string error;
  // Has to be the last read, since it empties the provider; both parsers then get the same text.
  const std::string rest = in.ConsumeRemainingBytesAsString();
  S::ParseSeatText(rest, &error);
  S::ParseTableText(rest, &error);
  return 0;
}
