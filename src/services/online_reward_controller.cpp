/*
 * Unlocks a fixed row of rewards one after another as online time passes, and pays each out once.
 * Init has to run first, since it fills the table and starts the first countdown. Update then
 * moves rewards from waiting to claimable, and ClaimReward moves them on to claimed; both tell
 * listeners through OnNotifyChangeStatus.
 */
#include "services/online_reward_controller.hpp"

#include <nlohmann/json.hpp>

#include "engine/singleton.hpp"
#include "services/dump.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/player_role.hpp"

namespace {

// The online times count from Init, not from the previous reward, and must rise from row to row,
// because Update takes differences between neighbours.
constexpr tagOnlineReward kRewards[OnlineRewardController::MAX_REWARD] = {
    {0, 10, 10000, 0},
    {1, 25, 0, 2},
    {2, 40, 0, 3},
    {3, 60, 0, 5},
};

}  // namespace

OnlineRewardController::OnlineRewardController() {
  // The section captures this, so the destructor removes it.
  DumpSections::Set("online_reward", [this] {
    return nlohmann::json{{"statuses", g_StatusRewards},   {"current", g_CurId},
                          {"countdown", g_CountdownTimer}, {"online", g_CurTimer},
                          {"claimable", g_RewardNum},      {"finished", g_bFinished}};
  });
}

OnlineRewardController::~OnlineRewardController() {
  DumpSections::Remove("online_reward");
  OnNotifyChangeStatus.Clear();
}

void OnlineRewardController::Init() {
  for (int i = 0; i < MAX_REWARD; ++i) {
    g_Rewards[i] = kRewards[i];
    g_StatusRewards[i] = STATUS_WAITING;
  }
  g_CurId = 0;
  g_CurTimer = 0;
  g_RewardNum = 0;
  g_bFinished = false;
  g_CountdownTimer = g_Rewards[0].g_TimeOnlineInMinute * 60.0;
}

void OnlineRewardController::Update(float delta) {
  if (g_bFinished) return;  // the online time stops counting as well
  if (g_CountdownTimer > 0) {
    g_CountdownTimer -= delta;
  } else {
    if (g_CurId < MAX_REWARD) {
      g_StatusRewards[g_CurId] = STATUS_CLAIM_REWARD;
      ++g_CurId;
      ++g_RewardNum;
    }
    if (g_CurId < MAX_REWARD) {
      // Only the time since the previous reward is left to wait: from 10 to 25 minutes gives 15 *
      // 60 = 900 seconds.
      g_CountdownTimer =
          (g_Rewards[g_CurId].g_TimeOnlineInMinute - g_Rewards[g_CurId - 1].g_TimeOnlineInMinute) *
          60.0;
    } else {
      g_bFinished = true;
    }
    OnNotifyChangeStatus.Invoke();
  }
  if (g_CurTimer < MAX_TIME_IN_SECOND) {
    g_CurTimer += delta;
  } else {
    g_CurTimer = MAX_TIME_IN_SECOND;
  }
}

void OnlineRewardController::ClaimReward(int rewardId) {
  if (rewardId < 0 || rewardId >= MAX_REWARD) return;
  // Lets a reward through only while it is claimable, so a second click cannot pay it twice.
  if (g_StatusRewards[rewardId] != STATUS_CLAIM_REWARD) return;
  g_StatusRewards[rewardId] = STATUS_CLAIMED;
  --g_RewardNum;
  const tagOnlineReward& reward = g_Rewards[rewardId];
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // The effect is optional: without it the wallet is still paid.
  EffectClaimRewardUI* effect = EffectClaimRewardUI::instance;
  if (reward.g_GoldNum > 0) {
    wallet.UpdateGold(reward.g_GoldNum, true);
    if (effect) effect->ShowEffect(EItemType::IT_Gold, reward.g_GoldNum);
  }
  if (reward.g_DiamondNum > 0) {
    wallet.UpdateDiamond(reward.g_DiamondNum);
    if (effect) effect->ShowEffect(EItemType::IT_Diamond, reward.g_DiamondNum);
  }
  OnNotifyChangeStatus.Invoke();
  // Comes last, when the reward is already paid and listeners know of it.
  if (rewardId == RATE_APP_REWARD && GlobalController::instance) {
    GlobalController::instance->ShowRateApp();
  }
}
