/*
 * Checks the time bonus, online reward and daily mission panels inside the lobby, together with
 * the dots on their lobby buttons. The base fixture boots the game, waits for the lobby and picks
 * up the panels; a derived one adds access to the mission list. Tests change state by clicks, ad
 * outcomes, passing time or direct controller calls, then compare labels, visible nodes and the
 * wallet. Visibility is read through the whole node hierarchy, so a panel has to be shown before
 * its inner nodes count as active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "lobby/hall_controller.hpp"
#include "rewards/daily_mission_ui.hpp"
#include "rewards/online_reward_panel_ui.hpp"
#include "rewards/time_bonus_ui.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/online_reward_controller.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/rewarded_video_request.hpp"
#include "services/time_bonus_controller.hpp"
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
  // The panel instances are read once the hall reports itself built. A failed ASSERT returns from
  // Build alone, but gtest still skips the test body after a fatal failure during SetUp.
  void Build() {
    HallController& hall = Singleton<HallController>::Instance();
    ASSERT_TRUE(hall.built());
    time_ui_ = TimeBonusUI::instance;
    online_ui_ = OnlineRewardPanelUI::instance;
    mission_ui_ = DailyMissionUI::instance;
    ASSERT_NE(time_ui_, nullptr);
    ASSERT_NE(online_ui_, nullptr);
    ASSERT_NE(mission_ui_, nullptr);
    // The panels live inside the lobby screen.
    EXPECT_EQ(time_ui_->node()->Root(), hall.root()->Root());
  }
  // The lobby's button dots.
  static bool Dot(const char* button) {
    engine::Node* dot = Singleton<HallController>::Instance().root()->Find(std::string("Buttons/") +
                                                                           button + "/Dot");
    // A dot that is missing, switched off or under an inactive parent reads as unlit.
    return dot && dot->ActiveInHierarchy();
  }
  static TimeBonusController& Bonus() { return Singleton<TimeBonusController>::Instance(); }
  static OnlineRewardController& Online() { return Singleton<OnlineRewardController>::Instance(); }
  static PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
  std::string Label(const std::string& path) {
    // Kept in a local so that begin and end belong to the same object for the whole loop.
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
  // The path is relative to root. A node that doesn't exist gives false just like a hidden one, so
  // a path expected inactive should also be seen active somewhere.
  bool Active(engine::Node* root, const std::string& path) {
    engine::Node* n = root->Find(path);
    return n && n->ActiveInHierarchy();
  }
  // The name goes into the JSON unescaped and so must hold no quotes. An empty result means the
  // click was carried out.
  std::string Click(const std::string& node) {
    return Run(R"({"cmd":"click","node":")" + node + R"("})");
  }

  // Set by Build from the panels' static instances; the fixture never deletes them.
  TimeBonusUI* time_ui_ = nullptr;
  OnlineRewardPanelUI* online_ui_ = nullptr;
  DailyMissionUI* mission_ui_ = nullptr;
};

TEST_F(RewardPanelsTest, TheFirstPackIsOfferedUnderPackOneAndItsClaimStartsTheWaitUnderPackTwo) {
  EXPECT_TRUE(Dot("BtnTimeBonus"));
  ASSERT_EQ(Click("Buttons/BtnTimeBonus"), "");
  EXPECT_TRUE(time_ui_->IsShown());
  engine::Node* panel = time_ui_->node();
  EXPECT_TRUE(Active(panel, "Frame/BtnClaim"));
  EXPECT_FALSE(Active(panel, "Frame/Wait"));
  // One claim button serves the packs and is moved under the pack on offer, so its x tells which
  // pack that is.
  EXPECT_EQ(time_ui_->m_BtnClaim->position.x, time_ui_->m_Packs[0]->position.x);
  EXPECT_EQ(Label("TimeBonusPanel/Frame/Packs/Pack_0/Reward/GoldLB"), "+10.000");
  EXPECT_EQ(Label("Pack_4/Reward/GoldLB"), "+50.000");
  EXPECT_EQ(Label("Pack_4/Reward/DiamondLB"), "+5");
  EXPECT_EQ(Label("Wallet/Gold/GoldLB"), "15.000");
  EXPECT_EQ(Label("Wallet/Diamond/DiamondLB"), "5");

  EXPECT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "");
  // The starting 15.000 plus the 10.000 of pack 0.
  EXPECT_EQ(Wallet().m_lGold, 25000);
  EXPECT_EQ(Label("Wallet/Gold/GoldLB"), "25.000");
  EXPECT_GE(EffectClaimRewardUI::instance->FlyingCount(), 16u);
  EXPECT_FALSE(Dot("BtnTimeBonus"));
  EXPECT_FALSE(Active(panel, "Frame/BtnClaim"));
  EXPECT_TRUE(Active(panel, "Frame/Wait"));
  // The wait display moves in the same way, to the pack being waited for.
  EXPECT_EQ(time_ui_->m_WaitGO->position.x, time_ui_->m_Packs[1]->position.x);
  EXPECT_TRUE(Active(panel, "Frame/Packs/Pack_0/Claimed"));
  EXPECT_FALSE(Active(panel, "Frame/Packs/Pack_1/Claimed"));
  Advance(0.5);
  // 1800 s less 0.5 s is 1799.5, shown with the fraction dropped as 29:59.
  EXPECT_EQ(Label("Wait/Timer/WaitLB"), "00:29:59");
  // The restart at midnight: the fake clock started at 09:00.
  EXPECT_EQ(Label("Refresh/RefreshLB").substr(0, 3), "14:");

  EXPECT_EQ(Click("TimeBonusPanel/Frame/BtnClose"), "");
  EXPECT_FALSE(time_ui_->IsShown());
  // 0.5 s + 29 minutes + 0.5 s makes 1741 of the 1800 s, so the dot is still off; the 60 s further
  // down bring it to 1801.
  Advance(29 * 60 + 0.5);
  EXPECT_FALSE(Dot("BtnTimeBonus"));
  Advance(60);
  EXPECT_TRUE(Dot("BtnTimeBonus"));
}

TEST_F(RewardPanelsTest, AVideoSkipsTheWaitAndTheFifthPackEndsTheOffersUntilMidnight) {
  ASSERT_EQ(Click("Buttons/BtnTimeBonus"), "");
  ASSERT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "");
  Advance(10 * 60);  // 20 of the 30 minutes left
  ASSERT_EQ(Click("TimeBonusPanel/Frame/Wait/BtnSkip"), "");
  // Time for the video to come up before its outcome is given; the shorter step after the outcome
  // lets the reward reach the controller.
  Advance(1.0);
  ASSERT_EQ(Run(R"({"cmd":"ad","outcome":"reward"})"), "");
  Advance(0.3);
  EXPECT_TRUE(Bonus().g_bFreePack);
  EXPECT_TRUE(Active(time_ui_->node(), "Frame/BtnClaim"));
  EXPECT_TRUE(Dot("BtnTimeBonus"));
  // Another video within the cool-down is refused with its toast.
  ASSERT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "");
  ASSERT_EQ(Click("TimeBonusPanel/Frame/Wait/BtnSkip"), "");
  // Pack 1 was just claimed, so the wait is the hour before pack 2. The refused video must leave
  // that hour untouched.
  EXPECT_EQ(Dump()["toast"], RewardedVideoRequest::kWaitMessage);
  EXPECT_DOUBLE_EQ(Bonus().fTimerWaitPack, 3600.0);  // the next wait is whole

  for (int pack = 2; pack < 5; ++pack) {
    // The wait is skipped on the controller because the video cool-down would refuse the button.
    Bonus().SkipWaitFreePack();
    ASSERT_EQ(Click("TimeBonusPanel/Frame/BtnClaim"), "") << pack;
  }
  EXPECT_EQ(Wallet().m_lGold, 15000 + 10000 + 20000 + 25000 + 30000 + 50000);
  // The first 5 is the starting balance, the second the diamonds of the last pack; the earlier
  // packs pay gold alone.
  EXPECT_EQ(Wallet().m_Diamond, 5 + 5);
  // With no pack left, neither the claim button nor the wait display has a place to stand.
  EXPECT_FALSE(Active(time_ui_->node(), "Frame/BtnClaim"));
  EXPECT_FALSE(Active(time_ui_->node(), "Frame/Wait"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Active(time_ui_->node(), "Frame/Packs/Pack_" + std::to_string(i) + "/Claimed"));
  }
  // A free-pack notification while there is no pack offers nothing.
  TimeBonusController::OnNotifyFreePack.Invoke(true);
  EXPECT_FALSE(Active(time_ui_->node(), "Frame/BtnClaim"));
  EXPECT_FALSE(Dot("BtnTimeBonus"));
}

TEST_F(RewardPanelsTest, TheOnlineCountdownsAreRewrittenOnceASecondAndTheDotFollowsTheRewards) {
  EXPECT_EQ(Label("BtnOnlineReward/Countdown/Text"), "9 phút 58 giây");  // 1.5 s after start
  EXPECT_FALSE(Dot("BtnOnlineReward"));
  ASSERT_EQ(Click("Buttons/BtnOnlineReward"), "");
  EXPECT_EQ(Label("Countdown/CountdownLB"), "9 phút 58 giây");
  int writes = 0;
  std::string last = online_ui_->m_CountdownLB->text();
  // 180 frames are 3 seconds. Stepping from 598.5 s to 595.5 s left, the text passes from 58 to 55
  // seconds, which makes three changes. Comparing after each frame would also catch a text that
  // changed more often than once a second.
  for (int frame = 0; frame < 180; ++frame) {
    Advance(1.0 / 60);
    if (online_ui_->m_CountdownLB->text() != last)
      ++writes, last = online_ui_->m_CountdownLB->text();
  }
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(Label("BtnOnlineReward/Countdown/Text"), "9 phút 55 giây");
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/Waiting"));

  // 4.5 s have been played so far (1.5 in SetUp and 3 in the loop), so this lands 0.1 s past the
  // ten minutes.
  Advance(600 - 4.5 + 0.1);
  EXPECT_TRUE(Dot("BtnOnlineReward"));
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/BtnClaim"));
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_1/Waiting"));
  EXPECT_EQ(Click("Reward_0/BtnClaim"), "");
  EXPECT_EQ(Wallet().m_lGold, 25000);
  EXPECT_GE(EffectClaimRewardUI::instance->FlyingCount(), 16u);
  EXPECT_FALSE(Dot("BtnOnlineReward"));
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/Claimed"));
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/ClaimedOverlay"));
  EXPECT_FALSE(Active(online_ui_->node(), "Frame/Rewards/Reward_0/BtnClaim"));
  ASSERT_EQ(Click("OnlineRewardPanel/Frame/BtnClose"), "");
  EXPECT_EQ(Dump()["audio"]["last_effect"], "click");

  // From 10 minutes to 25, where the second reward is reached and lights the dot again.
  Advance(25 * 60 - 600);
  EXPECT_TRUE(Dot("BtnOnlineReward"));
  Advance(15 * 60);  // 40 minutes: two unclaimed
  EXPECT_EQ(Online().g_RewardNum, 2);
  Online().ClaimReward(1);
  // One claimable reward is left, so the dot stays; it goes out with the last claim.
  EXPECT_TRUE(Dot("BtnOnlineReward"));
  Online().ClaimReward(2);
  EXPECT_FALSE(Dot("BtnOnlineReward"));
}

TEST_F(RewardPanelsTest, AfterAnHourTheCountdownsGoAndTheBarIsFull) {
  ASSERT_EQ(Click("Buttons/BtnOnlineReward"), "");
  Advance(2.0);
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/Countdown"));
  // 3.5 s of an hour would be about 0.001, yet 0.01 is expected: the bar shows a sliver even at
  // the very start.
  EXPECT_NEAR(online_ui_->m_ProgressFill->amount(), 0.01f, 0.001f);
  EXPECT_EQ(Label("Countdown/CountdownLB"), "9 phút 56 giây");
  Advance(30 * 60);
  EXPECT_NEAR(online_ui_->m_ProgressFill->amount(), 0.5f, 0.01f);
  // The same text as before, by arithmetic: 1803.5 s played leaves 596.5 s to the 40-minute
  // reward, just as 3.5 s left 596.5 s to the first.
  EXPECT_EQ(Label("Countdown/CountdownLB"), "9 phút 56 giây");
  Advance(30 * 60);
  EXPECT_FALSE(Active(online_ui_->node(), "Frame/Countdown"));
  EXPECT_FLOAT_EQ(online_ui_->m_ProgressFill->amount(), 1.f);
  EXPECT_TRUE(Active(online_ui_->node(), "Frame/AllDone"));
  EXPECT_FALSE(
      Active(Singleton<HallController>::Instance().root(), "Buttons/BtnOnlineReward/Countdown"));
  // Nothing was claimed during the hour, so the four rewards wait behind the dot even though the
  // countdown is gone.
  EXPECT_TRUE(Dot("BtnOnlineReward"));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(
        Active(online_ui_->node(), "Frame/Rewards/Reward_" + std::to_string(i) + "/BtnClaim"));
  }
}

}  // namespace

namespace {

// Adds the mission manager and the order of the rows to the lobby fixture. Rows are named after
// the mission id, not after their place, so the names show the sort.
class DailyMissionPanelTest : public RewardPanelsTest {
 protected:
  void SetUp() override {
    RewardPanelsTest::SetUp();
    ui_ = mission_ui_;
  }
  static DailyMissionManager& Missions() { return Singleton<DailyMissionManager>::Instance(); }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const auto& row : ui_->m_Content->children()) {
      // A destroyed row can still stand among the children; counting it would mix the old list
      // with the new.
      if (!row->destroyed()) names.push_back(row->name());
    }
    return names;
  }
  DailyMissionUI* ui_ = nullptr;
};

TEST_F(DailyMissionPanelTest, RowsFollowTheSortAndShowTextProgressRewardsAndTheirControl) {
  EXPECT_FALSE(Dot("BtnDailyMission"));
  Missions().HandleGameSam(false, true, 5000, false, false);
  Missions().HandleGameSam(false, false, 0, true, false);  // "Chặt 1 con Heo Sâm" claimable
  EXPECT_TRUE(Dot("BtnDailyMission"));
  ASSERT_EQ(Click("Buttons/BtnDailyMission"), "");
  Advance(0.3);
  // Claimable first; then by weighted work left, where 5 (15.2) stays behind 10 (15) and 1 (20)
  // behind 7 (20): less than 1 apart, they keep their order.
  EXPECT_EQ(RowNames(),
            (std::vector<std::string>{"Row_6", "Row_4", "Row_2", "Row_9", "Row_0", "Row_3",
                                      "Row_10", "Row_5", "Row_8", "Row_7", "Row_1", "Row_11"}));
  EXPECT_EQ(Label("Row_6/Content"), "Chặt 1 con Heo Sâm");
  EXPECT_EQ(Label("Row_6/Bar/Progress"), "1/1");
  EXPECT_EQ(Label("Row_6/Rewards/GoldLB"), "20K");
  EXPECT_EQ(Label("Row_6/Rewards/StarLB"), "10");
  // Two games were reported, but the second did not count for this mission.
  EXPECT_EQ(Label("Row_5/Bar/Progress"), "1/20");
  EXPECT_EQ(Label("Row_11/Content"), "Leo Tháp 1 lần lên Tầng >= 12");
  // A completed mission gives its stars when it is claimed, so the bar is still empty.
  EXPECT_EQ(Label("StarArea/Bar/StarLB"), "0/60");
  EXPECT_EQ(Label("StarArea/Reward/RewardLB"), "+3");
  engine::Node* content = ui_->m_Content;
  // The control's name carries the mission id, and the claim reads it from there.
  EXPECT_TRUE(Active(content, "Row_6/Claim/Mission_6"));
  EXPECT_FALSE(Active(content, "Row_6/Play"));
  EXPECT_TRUE(Active(content, "Row_5/Play/Mission_5"));
  EXPECT_FALSE(Active(content, "Row_5/Claim"));
  // The tower does not exist yet: its missions offer no play control.
  EXPECT_FALSE(Active(content, "Row_9/Play"));
  EXPECT_FALSE(Active(content, "Row_9/Lock"));
  EXPECT_FALSE(Active(ui_->node(), "Frame/StarArea/BtnClaim"));
  EXPECT_FALSE(Active(ui_->node(), "Frame/StarArea/Claimed"));
}

TEST_F(DailyMissionPanelTest, AClaimPaysMarksTheRowAndFillsTheStarsUpToTheGoal) {
  for (int i = 0; i < 3; ++i) Missions().HandleGameSam(false, true, 5000, false, false);
  Missions().HandleGameSam(false, false, 0, true, false);
  Missions().HandleGameSam(true, true, 5000, false, false);
  Missions().HandleGameSam(false, true, 5000, false, true);
  // The stars added here, plus those of the claims below, are what reaches the goal: 20 + 3 from
  // mission 2 gives 23.
  Missions().HandleAddStar(20);
  ui_->Show();
  ASSERT_EQ(Click("Row_2/Claim/Mission_2"), "");
  EXPECT_EQ(Wallet().m_lGold, 15000 + 5000);
  EXPECT_GE(EffectClaimRewardUI::instance->FlyingCount(), 16u);
  EXPECT_TRUE(Active(ui_->m_Content, "Row_2/Done"));
  EXPECT_FALSE(Active(ui_->m_Content, "Row_2/Claim"));
  EXPECT_EQ(Label("StarArea/Bar/StarLB"), "23/60");
  EXPECT_NEAR(ui_->m_StarFill->amount(), 23.f / 60, 1e-6);
  // Ids 0 (5 stars), 6, 7 and 8 (10 each) take the stars to 58, then 4 (3) to 60.
  for (const char* row : {"Row_0/Claim/Mission_0", "Row_6/Claim/Mission_6", "Row_7/Claim/Mission_7",
                          "Row_8/Claim/Mission_8", "Row_4/Claim/Mission_4"}) {
    ASSERT_EQ(Click(row), "") << row;
  }
  // 58 + 3 would be 61; the count stops at the goal of 60.
  EXPECT_EQ(Label("StarArea/Bar/StarLB"), "60/60");
  EXPECT_TRUE(Active(ui_->node(), "Frame/StarArea/BtnClaim"));
  const int diamonds = Wallet().m_Diamond;
  ASSERT_EQ(Click("StarArea/BtnClaim"), "");
  EXPECT_EQ(Wallet().m_Diamond, diamonds + 3);
  EXPECT_FALSE(Active(ui_->node(), "Frame/StarArea/BtnClaim"));
  EXPECT_TRUE(Active(ui_->node(), "Frame/StarArea/Claimed"));
  // Claiming the star goal takes it out of the count again, which leaves the one mission not yet
  // claimed.
  EXPECT_EQ(Missions().GetTotalNumClaimReward(), 1);  // "Thắng 5 ván Sâm liên tiếp"

  // Shown again: claimed missions go last, in their old order.
  ASSERT_EQ(Click("DailyMissionPanel/Frame/BtnClose"), "");
  ui_->Show();
  Advance(0.1);
  const std::vector<std::string> rows = RowNames();
  ASSERT_EQ(rows.size(), 12u);
  // The claims were made in the order 2, 0, 6, 7, 8, 4. The rows keep their place from the earlier
  // list instead.
  EXPECT_EQ(std::vector<std::string>(rows.end() - 6, rows.end()),
            (std::vector<std::string>{"Row_4", "Row_2", "Row_0", "Row_8", "Row_6", "Row_7"}));
  // The one mission still claimable comes first.
  EXPECT_EQ(rows.front(), "Row_1");
}

TEST_F(DailyMissionPanelTest, ControlsWhoseNameHoldsNoMissionDoNothing) {
  Missions().HandleGameSam(false, false, 0, true, false);
  ui_->Show();
  engine::Node* claim = ui_->m_Content->Find("Row_6/Claim/Mission_6");
  ASSERT_NE(claim, nullptr);
  // An id past the last mission (they run from 0 to 11), a part too many, no id, an id that is no
  // number, and a real mission that isn't claimable yet.
  for (const char* name : {"Mission_12", "Mission_6_1", "Mission", "Mission_x", "Mission_5"}) {
    claim->set_name(name);
    ui_->ClaimRewardDailyMission(claim);
    EXPECT_EQ(Wallet().m_lGold, 15000) << name;
  }
  EXPECT_EQ(Missions().FindMission(6)->g_Status, DailyMissionManager::STATUS_CLAIM_REWARD);
  claim->set_name("Mission_6");
  ui_->ClaimRewardDailyMission(claim);
  // The second call finds the mission claimed and pays nothing: 15000 + 20000 stays 35000.
  ui_->ClaimRewardDailyMission(claim);
  EXPECT_EQ(Wallet().m_lGold, 35000);
}

}  // namespace

namespace {

TEST_F(DailyMissionPanelTest, APlayControlEntersTheClassicTable) {
  ASSERT_EQ(Click("Buttons/BtnDailyMission"), "");
  ASSERT_EQ(Click("Row_4/Play/Mission_4"), "");
  // The click only starts the way to the table; the state is read after a few more frames.
  Advance(0.1);
  EXPECT_EQ(Dump()["state"], "__SAM__");
}

TEST_F(DailyMissionPanelTest, TowerMissionsAreLockedBelowTheTowersUnlockLevel) {
  const int level = Singleton<PlayerInfoController>::Instance().g_Level;
  ASSERT_EQ(Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER, 1);
  ui_->Show();
  for (const char* row : {"Row_9", "Row_10", "Row_11"}) {
    EXPECT_FALSE(Active(ui_->m_Content, std::string(row) + "/Lock")) << row;
  }
  // Puts the unlock level above the player's, whatever that is. The rows take it up when the panel
  // is shown again.
  Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER = level + 4;
  ui_->Show();
  Advance(0.1);
  for (const char* row : {"Row_9", "Row_10", "Row_11"}) {
    EXPECT_TRUE(Active(ui_->m_Content, std::string(row) + "/Lock")) << row;
    EXPECT_EQ(Label(std::string(row) + "/Lock/LockLB"), "Lv. " + std::to_string(level + 4));
  }
  // Mission 4 has nothing to do with the tower, so the raised level leaves it unlocked.
  EXPECT_FALSE(Active(ui_->m_Content, "Row_4/Lock"));
  // A completed tower mission can be claimed, locked or not.
  Missions().HandleGameSamClimbingTower(12);
  ui_->Show();
  // Floor 12 completes mission 11, and its claim control takes the place of the lock although the
  // level is still too low.
  EXPECT_TRUE(Active(ui_->m_Content, "Row_11/Claim/Mission_11"));
  EXPECT_FALSE(Active(ui_->m_Content, "Row_11/Lock"));
}

}  // namespace
