#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/headless_app.hpp"

namespace {

using nlohmann::json;

// The documented headless scripts of the rewards, run as the game runs them.
class RewardScriptsTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
  }
  // The dumps the script printed; its screenshots go to a temporary folder and must be drawn.
  std::vector<json> RunScript(const std::string& name) {
    return RunDocumentedScript(name, out_.path()).dumps;
  }
  static std::string LabelEnding(const json& dump, const std::string& suffix) {
    for (auto it = dump["labels"].begin(); it != dump["labels"].end(); ++it) {
      const std::string& k = it.key();
      if (k.size() >= suffix.size() &&
          k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0)
        return it.value();
    }
    return "<none>";
  }
  test_support::TempDir out_;
};

TEST_F(RewardScriptsTest, TimeBonusPacksWaitSkipAndStartAgainAtMidnight) {
  const std::vector<json> d = RunScript("rewards_time_bonus.jsonl");
  ASSERT_EQ(d.size(), 4u);
  // Pack 0 claimed at 23:20: 30 minutes to pack 1.
  EXPECT_EQ(d[0]["prefs"]["cur_pack_time_bonus"], 1);
  EXPECT_EQ(d[0]["wallet"]["gold"], 15000 + 10000 + 10000);  // with the daily bonus
  EXPECT_EQ(LabelEnding(d[0], "Wait/Timer/WaitLB"), "00:29:57");
  EXPECT_EQ(LabelEnding(d[0], "Refresh/RefreshLB"), "00:39:53");
  // Pack 1 after a video: an hour to pack 2.
  EXPECT_EQ(d[1]["prefs"]["cur_pack_time_bonus"], 2);
  EXPECT_EQ(LabelEnding(d[1], "Wait/Timer/WaitLB"), "00:59:54");
  // Past midnight in the middle of that hour: pack 0 again, free.
  EXPECT_EQ(d[2]["clock"]["now"].get<std::string>().substr(0, 10), "2026-12-23");
  EXPECT_EQ(d[2]["prefs"]["cur_pack_time_bonus"], 0);
  EXPECT_EQ(d[2]["time_bonus"]["free"], true);
  EXPECT_EQ(LabelEnding(d[2], "Refresh/RefreshLB").substr(0, 3), "23:");
  // All five of the new day: 50.000 gold and 5 diamonds last, then nothing until midnight.
  EXPECT_EQ(d[3]["prefs"]["cur_pack_time_bonus"], 255);
  EXPECT_EQ(d[3]["wallet"]["gold"], 55000 + 10000 + 20000 + 25000 + 30000 + 50000);
  EXPECT_EQ(d[3]["wallet"]["diamonds"], 5 + 5);
  EXPECT_NEAR(d[3]["time_bonus"]["wait"].get<double>(), 459000.0, 5.0);
  EXPECT_EQ(LabelEnding(d[3], "TimeBonusPanel/Frame/AllDone"),
            "Bạn đã nhận hết quà hôm nay, quay lại vào ngày mai nhé!");
}

TEST_F(RewardScriptsTest, OnlineRewardsAtTenTwentyFiveAndSixtyMinutes) {
  const std::vector<json> d = RunScript("rewards_online.jsonl");
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(LabelEnding(d[0], "BtnOnlineReward/Countdown/Text"), "9 phút 55 giây");
  EXPECT_EQ(d[0]["online_reward"]["claimable"], 0);
  EXPECT_EQ(d[1]["online_reward"]["claimable"], 1);
  EXPECT_EQ(LabelEnding(d[1], "BtnOnlineReward/Countdown/Text"), "14 phút 59 giây");
  EXPECT_EQ(d[2]["wallet"]["gold"], 15000 + 10000 + 10000);
  EXPECT_EQ(d[2]["online_reward"]["claimable"], 0);
  EXPECT_EQ(d[3]["online_reward"]["claimable"], 1);
  // The 25-minute reward pays 2 diamonds and offers the rate prompt.
  EXPECT_EQ(d[4]["wallet"]["diamonds"], 5 + 2);
  EXPECT_EQ(d[4]["prefs"]["ShowReview"], 1);
  EXPECT_EQ(d[5]["online_reward"]["finished"], true);
  EXPECT_EQ(d[5]["online_reward"]["claimable"], 2);
  EXPECT_EQ(LabelEnding(d[5], "BtnOnlineReward/Countdown/Text"), "<none>");
}

TEST_F(RewardScriptsTest, MissionsReadBackClaimedToTheStarGoalAndEnterTheTable) {
  EXPECT_TRUE(RunScript("rewards_missions_setup.jsonl").empty());
  Relaunch(60);  // the same day
  const std::vector<json> d = RunScript("rewards_missions.jsonl");
  ASSERT_EQ(d.size(), 4u);
  // 4 and 6 claimable, the first online reward reached and pack 0 free: three dots.
  EXPECT_EQ(d[0]["daily_mission"]["dot_count"], 2);
  EXPECT_EQ(d[0]["daily_mission"]["stars"], 55);
  EXPECT_EQ(d[0]["online_reward"]["claimable"], 1);
  EXPECT_EQ(d[0]["time_bonus"]["free"], true);
  // "Chặt 1 con Heo Sâm" takes the stars from 55 to 60: the goal replaces it in the count.
  EXPECT_EQ(d[1]["wallet"]["gold"], 15000 + 20000);
  EXPECT_EQ(d[1]["daily_mission"]["stars"], 60);
  EXPECT_EQ(d[1]["daily_mission"]["star_status"], 0);
  EXPECT_EQ(d[1]["daily_mission"]["dot_count"], 2);
  EXPECT_EQ(d[1]["prefs"]["DM_Num_Star"], 60);
  EXPECT_EQ(d[2]["wallet"]["diamonds"], 5 + 3);
  EXPECT_EQ(d[2]["prefs"]["DM_SCS"], 2);
  EXPECT_EQ(d[2]["daily_mission"]["dot_count"], 1);
  EXPECT_EQ(d[3]["state"], "__SAM__");
}

}  // namespace
