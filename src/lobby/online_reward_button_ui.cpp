#include "lobby/online_reward_button_ui.hpp"

#include <cmath>

#include "engine/singleton.hpp"
#include "profile/time_format.hpp"
#include "rewards/online_reward_controller.hpp"

void OnlineRewardButtonUI::OnAttached() {
  m_Dot = node_->Find("Dot");
  m_CountdownGO = node_->Find("Countdown");
  if (m_CountdownGO) m_CountdownLB = m_CountdownGO->FindComponent<engine::Label>("Text");
}

void OnlineRewardButtonUI::Show() {
  if (m_Dot) m_Dot->SetActive(false);
  UpdateUI();
  sub_ = engine::Subscription(OnlineRewardController::OnNotifyChangeStatus,
                              std::function<void()>([this] { UpdateUI(); }));
}

void OnlineRewardButtonUI::Hide() {
  sub_.Reset();
}

void OnlineRewardButtonUI::UpdateUI() {
  const OnlineRewardController& online = Singleton<OnlineRewardController>::Instance();
  if (m_Dot) m_Dot->SetActive(online.g_RewardNum > 0);
  if (m_CountdownGO) m_CountdownGO->SetActive(!online.g_bFinished);
}

void OnlineRewardButtonUI::Update(float) {
  const OnlineRewardController& online = Singleton<OnlineRewardController>::Instance();
  if (online.g_bFinished) return;
  const double now = online.g_CountdownTimer;
  if (std::floor(now) != std::floor(fCountdownTimer) && m_CountdownLB) {
    m_CountdownLB->SetText(TimeFormat::FormatWithColon(std::floor(now)));
  }
  fCountdownTimer = now;
}
