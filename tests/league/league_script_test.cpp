#include <gtest/gtest.h>

#include "support/headless_app.hpp"

namespace {

class LeagueScriptTest : public test_support::HeadlessApp {
 protected:
  test_support::TempDir shots_;
};

// The documented league script: the zone, the detail panel, a league match of seven hands by
// autoplay with its round result, then the deadline moved past by the clock and the end panel.
TEST_F(LeagueScriptTest, TheLeagueScriptPlaysARoundAndEndsTheSeason) {
  Boot();
  const ScriptRun run = RunDocumentedScript("league.jsonl", shots_.path());
  ASSERT_EQ(run.dumps.size(), 9u);
  const auto league = [&](size_t i) { return run.dumps[i]["league"]; };
  EXPECT_EQ(run.dumps[0]["state"], "__SAM_LEAGUE");
  EXPECT_EQ(league(0)["view"], "zone");
  EXPECT_EQ(league(0)["round"], 1);
  EXPECT_EQ(league(1)["view"], "detail");
  EXPECT_EQ(league(2)["view"], "room");
  EXPECT_EQ(league(3)["hands"], 1);
  EXPECT_EQ(league(4)["hands"], 6);
  EXPECT_EQ(league(5)["round"], 2);
  EXPECT_EQ(league(5)["hands"], 0);
  EXPECT_EQ(league(6)["view"], "zone");
  EXPECT_EQ(league(7)["round"], 1);
  EXPECT_EQ(league(7)["end_panel"]["gold"], 20000);
  EXPECT_EQ(run.shots.size(), 5u);
}

}  // namespace
