/*
 * Plays through the hour of online rewards and checks when they become claimable, what they pay
 * and what a relaunch resets. The tests advance the fake clock, read the controller's counters and
 * statuses, and claim directly on the controller without its panel. A subscription to the status
 * notification counts the changes announced, both for rewards reached and for rewards claimed.
 */
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "services/online_reward_controller.hpp"
#include "services/player_role.hpp"
#include "support/headless_app.hpp"

namespace {

using O = OnlineRewardController;

class OnlineRewardTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
  }
  static O& Online() { return Singleton<O>::Instance(); }
  static PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
};

TEST_F(OnlineRewardTest, FourRewardsAreReachedAt10_25_40And60MinutesAndStayUntilClaimed) {
  int notified = 0;
  engine::Subscription sub(O::OnNotifyChangeStatus, std::function<void()>([&] { ++notified; }));
  EXPECT_DOUBLE_EQ(Online().g_CountdownTimer, 600.0);
  Advance(599.5);
  EXPECT_EQ(Online().g_RewardNum, 0);
  EXPECT_EQ(notified, 0);
  Advance(1.0);
  EXPECT_EQ(Online().g_StatusRewards[0], O::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Online().g_CurId, 1);
  EXPECT_EQ(notified, 1);
  // The countdown runs to the next reward: 25 - 10 minutes is 900 s, less the half second already
  // played past the first.
  EXPECT_NEAR(Online().g_CountdownTimer, 900.0, 1.0);

  Advance(15 * 60);  // 25 minutes, reward 0 still unclaimed
  EXPECT_EQ(Online().g_RewardNum, 2);
  EXPECT_EQ(Online().g_StatusRewards[1], O::STATUS_CLAIM_REWARD);
  Advance(15 * 60);
  EXPECT_EQ(Online().g_StatusRewards[2], O::STATUS_CLAIM_REWARD);
  EXPECT_NEAR(Online().g_CountdownTimer, 1200.0, 2.0);
  EXPECT_FALSE(Online().g_bFinished);
  Advance(20 * 60);
  EXPECT_TRUE(Online().g_bFinished);
  EXPECT_EQ(Online().g_RewardNum, 4);
  // After the last reward the current id stands one past the last valid one, and the timer stops
  // at 3600 s.
  EXPECT_EQ(Online().g_CurId, O::MAX_REWARD);
  EXPECT_EQ(notified, 4);
  EXPECT_NEAR(Online().g_CurTimer, 3600.0, 0.1);
  Advance(60);
  EXPECT_NEAR(Online().g_CurTimer, 3600.0, 0.1);
  EXPECT_EQ(notified, 4);
}

TEST_F(OnlineRewardTest, ClaimsPayOnceAndOnlyClaimableRewards) {
  const int64_t gold = Wallet().m_lGold;
  const int diamonds = Wallet().m_Diamond;
  Online().ClaimReward(0);  // still waiting
  EXPECT_EQ(Wallet().m_lGold, gold);
  // The rewards are all reached before the subscription starts, so the count below holds claims
  // alone.
  Advance(60 * 60 + 1);
  int notified = 0;
  engine::Subscription sub(O::OnNotifyChangeStatus, std::function<void()>([&] { ++notified; }));
  // Ids outside 0 to 3 are ignored without a notification.
  for (int id : {-1, 4, 200}) Online().ClaimReward(id);
  EXPECT_EQ(notified, 0);
  Online().ClaimReward(0);
  EXPECT_EQ(Wallet().m_lGold, gold + 10000);
  EXPECT_EQ(Wallet().m_Diamond, diamonds);
  EXPECT_EQ(Online().g_StatusRewards[0], O::STATUS_CLAIMED);
  EXPECT_EQ(Online().g_RewardNum, 3);
  Online().ClaimReward(0);
  EXPECT_EQ(Wallet().m_lGold, gold + 10000);
  for (int id : {1, 2, 3}) Online().ClaimReward(id);
  EXPECT_EQ(Wallet().m_Diamond, diamonds + 2 + 3 + 5);
  EXPECT_EQ(Wallet().m_lGold, gold + 10000);
  EXPECT_EQ(Online().g_RewardNum, 0);
  // Four successful claims; the repeated claim of reward 0 announced nothing.
  EXPECT_EQ(notified, 4);
}

TEST_F(OnlineRewardTest, ARelaunchStartsEverythingAgain) {
  // At 26 minutes rewards 0 and 1 are reached. One is claimed and one is not, and the relaunch
  // forgets both.
  Advance(26 * 60);
  Online().ClaimReward(0);
  Relaunch(5);
  EXPECT_EQ(Online().g_CurId, 0);
  EXPECT_EQ(Online().g_RewardNum, 0);
  EXPECT_EQ(Online().g_StatusRewards[0], O::STATUS_WAITING);
  EXPECT_DOUBLE_EQ(Online().g_CountdownTimer, 600.0);
}

}  // namespace
