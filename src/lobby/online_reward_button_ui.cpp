/*
 * Keeps the button's dot and countdown in step with OnlineRewardController. Status changes reach
 * UpdateUI() through the subscription held between Show() and Hide(), while Update() polls the
 * countdown each frame.
 */
#include "lobby/online_reward_button_ui.hpp"

#include <cmath>

#include "engine/singleton.hpp"
#include "services/online_reward_controller.hpp"
#include "services/time_format.hpp"

void OnlineRewardButtonUI::OnAttached() {
  m_NotifyGO = node_->Find("Dot");
  m_TimerGO = node_->Find("Countdown");
  if (m_TimerGO) m_TimerLB = m_TimerGO->FindComponent<engine::Label>("Text");
}

void OnlineRewardButtonUI::Show() {
  if (m_NotifyGO) m_NotifyGO->SetActive(false);
  UpdateUI();
  // Subscribed after UpdateUI(), which covers the state reached before Show().
  sub_ = engine::Subscription(OnlineRewardController::OnNotifyChangeStatus,
                              std::function<void()>([this] { UpdateUI(); }));
}

void OnlineRewardButtonUI::Hide() {
  sub_.Reset();
}

void OnlineRewardButtonUI::UpdateUI() {
  const OnlineRewardController& online = Singleton<OnlineRewardController>::Instance();
  if (m_NotifyGO) m_NotifyGO->SetActive(online.g_RewardNum > 0);
  if (m_TimerGO) m_TimerGO->SetActive(!online.g_bFinished);
}

void OnlineRewardButtonUI::Update(float) {
  const OnlineRewardController& online = Singleton<OnlineRewardController>::Instance();
  if (online.g_bFinished) return;
  const double now = online.g_CountdownTimer;
  // Compares whole seconds to avoid rewriting the text every frame: 125.02 to 124.98 writes once,
  // 124.98 to 124.96 does not.
  if (std::floor(now) != std::floor(fCountdownTimer) && m_TimerLB) {
    m_TimerLB->SetText(TimeFormat::FormatWithColon(std::floor(now)));
  }
  fCountdownTimer = now;
}
