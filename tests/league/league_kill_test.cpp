// The game itself, killed with SIGKILL during a league hand after a pause, then started again on
// the same data folder: the hand counts once, as lost, and nothing else changed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fresh_app.hpp"
#include "support/game_process.hpp"

namespace {

TEST(LeagueKillTest, AHandKilledAfterAPauseCountsOnceAsLostAtTheNextStart) {
  test_support::TempDir data;
  test_support::GameProcess game(data.path(), 5, "2026-12-22T10:00:00");
  ASSERT_TRUE(game.running());
  const std::string commands =
      R"({"cmd":"advance","seconds":1.5}
{"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"}
{"cmd":"advance","seconds":1.5}
{"cmd":"goto","mode":"league"}
{"cmd":"advance","seconds":0.5}
{"cmd":"click","node":"Zone/Info/Happening/BtnCombat"}
{"cmd":"advance","seconds":0.5}
{"cmd":"click","node":"Room/Table/Buttons/BtnStart"}
{"cmd":"advance","seconds":4}
{"cmd":"event","name":"pause"}
{"cmd":"dump"}
)";
  ASSERT_TRUE(game.Send(commands));
  // Reads up to the dump; the pipe stays open, so the game waits for more.
  const nlohmann::json before = game.ReadUntil("league");
  EXPECT_TRUE(game.Kill());
  ASSERT_TRUE(before.is_object()) << "no dump before the kill";
  ASSERT_EQ(before["league"]["view"], "room");
  ASSERT_EQ(before["league"]["hands"], 0);  // the hand is still being played

  const auto run = test_support::RunGameScript(
      data.path(), 5, "2026-12-22T10:05:00",
      "{\"cmd\":\"advance\",\"seconds\":1}\n{\"cmd\":\"dump\"}\n", "league");
  EXPECT_TRUE(run.exited_ok);
  const nlohmann::json& after = run.last;
  ASSERT_TRUE(after.is_object());
  EXPECT_EQ(after["league"]["hands"], 1);
  EXPECT_EQ(after["league"]["won"], 0);
  EXPECT_EQ(after["league"]["round"], before["league"]["round"]);
  EXPECT_EQ(after["league"]["field"], before["league"]["field"]);
  EXPECT_EQ(after["league"]["league_id"], before["league"]["league_id"]);
  EXPECT_EQ(after["wallet"], before["wallet"]);
}

}  // namespace
