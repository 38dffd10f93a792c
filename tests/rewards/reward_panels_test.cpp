#include <gtest/gtest.h>

#include <string>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "lobby/effect_claim_reward_ui.hpp"
#include "lobby/hall_controller.hpp"
#include "lobby/rewarded_video_request.hpp"
#include "profile/player_role.hpp"
#include "rewards/online_reward_controller.hpp"
#include "rewards/online_reward_panel_ui.hpp"
#include "rewards/time_bonus_controller.hpp"
#include "rewards/time_bonus_ui.hpp"
#include "support/headless_app.hpp"

namespace {

// The panels inside the lobby screen, as the lobby builds them.
class RewardPanelsTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(1.5);  // the lobby is up, the first video loaded
    Build();
  }
  void Build() {
    engine::Node* hall = Singleton<HallController>::Instance().root();
    ASSERT_NE(hall, nullptr);
    time_ui_ = TimeBonusUI::Create(hall);
    online_ui_ = OnlineRewardPanelUI::Create(hall);
    ASSERT_NE(time_ui_, nullptr);
    ASSERT_NE(online_ui_, nullptr);
  }
  static TimeBonusController& Bonus() { return Singleton<TimeBonusController>::Instance(); }
  static OnlineRewardController& Online() { return Singleton<OnlineRewardController>::Instance(); }
  static PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
  std::string Label(const std::string& path) {
    const nlohmann::json labels = Dump()["labels"];
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      const std::string& key = it.key();
      if (key.size() >= path.size() &&
          key.compare(key.size() - path.size(), path.size(), path) == 0) {
        return it.value();
      }
    }
    return "<none>";
  }
  bool Active(engine::Node* root, const std::string& path) {
    engine::Node* n = root->Find(path);
    return n && n->ActiveInHierarchy();
  }
  std::string Click(const std::string& node) {
    return Run(R"({"cmd":"click","node":")" + node + R"("})");
  }

  TimeBonusUI* time_ui_ = nullptr;
  OnlineRewardPanelUI* online_ui_ = nullptr;
};

TEST_F(RewardPanelsTest, TheFirstPackIsOfferedUnderPackOneAndItsClaimStartsTheWaitUnderPackTwo) {
  EXPECT_TRUE(Bonus().g_bFreePack);
  time_ui_->Show();
  engine::Node* panel = time_ui_->node();
  EXPECT_TRUE(Active(panel, "Frame/BtnClaim"));
  EXPECT_FALSE(Active(panel, "Frame/Wait"));
  EXPECT_EQ(time_ui_->m_BtnClaim->position.x, time_ui_->m_Packs[0]->position.x);
  EXPECT_EQ(Label("TimeBonusPanel/Frame/Packs/Pack_0/Reward/GoldLB"), "+10.000");
  EXPECT_EQ(Label("Pack_4/Reward/GoldLB"), "+50.000");
  EXPECT_EQ(Label("Pack_4/Reward/DiamondLB"), "+5");
  EXPECT_EQ(Label("Wallet/Gold/GoldLB"), "15.000");
  EXPECT_EQ(Label("Wallet/Diamond/DiamondLB"), "5");

  EXPECT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "");
  EXPECT_EQ(Wallet().m_lGold, 25000);
  EXPECT_EQ(Label("Wallet/Gold/GoldLB"), "25.000");
  EXPECT_GE(EffectClaimRewardUI::instance->FlyingCount(), 16u);
  EXPECT_FALSE(Bonus().g_bFreePack);
  EXPECT_FALSE(Active(panel, "Frame/BtnClaim"));
  EXPECT_TRUE(Active(panel, "Frame/Wait"));
  EXPECT_EQ(time_ui_->m_WaitGO->position.x, time_ui_->m_Packs[1]->position.x);
  EXPECT_TRUE(Active(panel, "Frame/Packs/Pack_0/Claimed"));
  EXPECT_FALSE(Active(panel, "Frame/Packs/Pack_1/Claimed"));
  Advance(0.5);
  EXPECT_EQ(Label("Wait/Timer/WaitLB"), "00:29:59");
  // The restart at midnight: the fake clock started at 09:00.
  EXPECT_EQ(Label("Refresh/RefreshLB").substr(0, 3), "14:");

  EXPECT_EQ(Click("TimeBonusPanel/Frame/BtnClose"), "");
  EXPECT_FALSE(time_ui_->IsShown());
  Advance(29 * 60 + 0.5);
  EXPECT_FALSE(Bonus().g_bFreePack);
  Advance(60);
  EXPECT_TRUE(Bonus().g_bFreePack);
}

TEST_F(RewardPanelsTest, AVideoSkipsTheWaitAndTheFifthPackEndsTheOffersUntilMidnight) {
  time_ui_->Show();
  ASSERT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "");
  Advance(10 * 60);  // 20 of the 30 minutes left
  ASSERT_EQ(Click("TimeBonusPanel/Frame/Wait/BtnSkip"), "");
  Advance(1.0);
  ASSERT_EQ(Run(R"({"cmd":"ad","outcome":"reward"})"), "");
  Advance(0.3);
  EXPECT_TRUE(Bonus().g_bFreePack);
  EXPECT_TRUE(Active(time_ui_->node(), "Frame/BtnClaim"));
  EXPECT_TRUE(Bonus().g_bFreePack);
  // Another video within the cool-down is refused with its toast.
  ASSERT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "");
  ASSERT_EQ(Click("TimeBonusPanel/Frame/Wait/BtnSkip"), "");
  EXPECT_EQ(Dump()["toast"], RewardedVideoRequest::kWaitMessage);
  EXPECT_DOUBLE_EQ(Bonus().fTimerWaitPack, 3600.0);  // the next wait is whole

  for (int pack = 2; pack < 5; ++pack) {
    Bonus().SkipWaitFreePack();
    ASSERT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "") << pack;
  }
  EXPECT_EQ(Wallet().m_lGold, 15000 + 10000 + 20000 + 25000 + 30000 + 50000);
  EXPECT_EQ(Wallet().m_Diamond, 5 + 5);
  EXPECT_FALSE(Active(time_ui_->node(), "Frame/BtnClaim"));
  EXPECT_FALSE(Active(time_ui_->node(), "Frame/Wait"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Active(time_ui_->node(), "Frame/Packs/Pack_" + std::to_string(i) + "/Claimed"));
  }
  // A free-pack notification while there is no pack offers nothing.
  TimeBonusController::OnNotifyFreePack.Invoke(true);
  EXPECT_FALSE(Active(time_ui_->node(), "Frame/BtnClaim"));
}

TEST_F(RewardPanelsTest, TheOnlineCountdownIsRewrittenOnceASecondAndRewardsWaitUntilClaimed) {
  online_ui_->Show();
  EXPECT_EQ(Label("Countdown/CountdownLB"), "9 phút 58 giây");  // 1.5 s after start
  int writes = 0;
  std::string last = online_ui_->m_CountdownLB->text();
  for (int frame = 0; frame < 180; ++frame) {
    Advance(1.0 / 60);
    if (online_ui_->m_CountdownLB->text() != last)
      ++writes, last = online_ui_->m_CountdownLB->text();
  }
  EXPECT_EQ(writes, 3);
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/Waiting"));

  Advance(600 - 4.5 + 0.1);
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/BtnClaim"));
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_1/Waiting"));
  EXPECT_EQ(Click("Reward_0/BtnClaim"), "");
  EXPECT_EQ(Wallet().m_lGold, 25000);
  EXPECT_GE(EffectClaimRewardUI::instance->FlyingCount(), 16u);
  EXPECT_FALSE((Online().g_RewardNum > 0));
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/Claimed"));
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/ClaimedOverlay"));
  EXPECT_FALSE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/BtnClaim"));
  ASSERT_EQ(Click("OnlineRewardPanel/Frame/BtnClose"), "");
  EXPECT_EQ(Dump()["audio"]["last_effect"], "click");

  Advance(25 * 60 - 600);
  EXPECT_TRUE((Online().g_RewardNum > 0));
  Advance(15 * 60);  // 40 minutes: two unclaimed
  EXPECT_EQ(Online().g_RewardNum, 2);
  Online().ClaimReward(1);
  EXPECT_TRUE((Online().g_RewardNum > 0));
  Online().ClaimReward(2);
  EXPECT_FALSE((Online().g_RewardNum > 0));
}

TEST_F(RewardPanelsTest, AfterAnHourTheCountdownsGoAndTheBarIsFull) {
  online_ui_->Show();
  Advance(2.0);
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Countdown"));
  EXPECT_NEAR(online_ui_->m_ProgressFill->amount(), 0.01f, 0.001f);
  EXPECT_EQ(Label("Countdown/CountdownLB"), "9 phút 56 giây");
  Advance(30 * 60);
  EXPECT_NEAR(online_ui_->m_ProgressFill->amount(), 0.5f, 0.01f);
  EXPECT_EQ(Label("Countdown/CountdownLB"), "9 phút 56 giây");
  Advance(30 * 60);
  EXPECT_FALSE(Active(online_ui_->node(), "Frame/Countdown"));
  EXPECT_FLOAT_EQ(online_ui_->m_ProgressFill->amount(), 1.f);
  EXPECT_TRUE((Online().g_RewardNum > 0));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(
        Active(online_ui_->node(), "Frame/Rewards/Reward_" + std::to_string(i) + "/BtnClaim"));
  }
}

}  // namespace
