// The leaderboard's stored field, parsed and loaded (on a new day too), then a drift.
#include "engine/singleton.hpp"
#include "fuzz_support.hpp"
#include "lobby/leader_board_manager.hpp"
#include "platform/prefs.hpp"
#include "services/player_role.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using L = LeaderBoardManager;
  fuzz::StoreFrom(in, {}, {PlayerRole::KEY_DAY_OF_YEAR, PlayerRole::KEY_YEAR});
  const std::string text = in.ConsumeRemainingBytesAsString();
  L::ParseTop(text);
  platform::Prefs::SetString(L::KEY_TOP, text);
  Singleton<PlayerRole>::Instance().CheckNewDay();
  L& board = Singleton<L>::Instance();
  board.Init();
  board.UpdateTopPlayer();
  L::Rank(Singleton<PlayerRole>::Instance().GetGold(), board.g_Players);
  return 0;
}
