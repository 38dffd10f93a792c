/*
 * Keeps the button's dot in step with the number of claimable rewards, from Show until Hide drops
 * the subscription.
 */
#include "lobby/daily_mission_button_ui.hpp"

#include "engine/singleton.hpp"
#include "services/daily_mission_manager.hpp"

void DailyMissionButtonUI::OnAttached() {
  m_NotifyGO = node_->Find("Dot");
}

void DailyMissionButtonUI::Show() {
  // The count is read once by hand, so the dot is right before any notification arrives.
  OnDailyMissionNotifyClaimReward(
      Singleton<DailyMissionManager>::Instance().GetTotalNumClaimReward());
  sub_ = engine::Subscription(
      DailyMissionManager::OnDailyMissionNotifyClaimReward,
      std::function<void(int)>([this](int n) { OnDailyMissionNotifyClaimReward(n); }));
}

void DailyMissionButtonUI::Hide() {
  sub_.Reset();
}

void DailyMissionButtonUI::OnDailyMissionNotifyClaimReward(int numReward) {
  if (m_NotifyGO) m_NotifyGO->SetActive(numReward > 0);
}
