// The league's stored season (the field, the schedule, the deadline and the numbers), loaded,
// run and its parsers fed directly.
#include "engine/singleton.hpp"
#include "fuzz_support.hpp"
#include "league/league_data_controller.hpp"

// Splits the input three ways: a first string for the two parsers, then values for the preference
// keys, then time steps for up to three update rounds. The keys are filled before Init, so the
// controller starts from fuzzed storage.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using L = LeagueDataController;
  const std::string raw = in.ConsumeRandomLengthString(4096);
  std::vector<tagPlayerInLeague> field;
  league::StartIds ids{};
  std::string reason;
  league::ParseLeagueField(raw, field, reason);
  league::ParseStartLeaguePlayerIds(raw, ids, reason);
  fuzz::StoreFrom(
      in, {L::KEY_LEAGUE_PLAYER, L::KEY_START_LEAGUE_PLAYER_ID, L::KEY_TIMESTAMP_RUNNING_LEAGUE},
      {L::KEY_LEAGUE_STATUS, L::KEY_ROUND_ID, L::KEY_LEAGUE_ID, L::KEY_LEAGUE_NUM_ID,
       L::KEY_HAND_NUM, L::KEY_WIN_NUM});
  L& league = Singleton<L>::Instance();
  league.Init();
  league.GetOpponent();
  for (int i = 0; i < 3 && in.remaining_bytes() > 0; ++i) {
    // Set again each round, so that every UpdateLeague call starts at a full match's hand count,
    // whatever the round before left.
    league.g_HandNum = L::NUM_HAND_PER_MATCH;
    league.UpdateLeague();
    league.Update(in.ConsumeFloatingPoint<float>());
  }
  return 0;
}
