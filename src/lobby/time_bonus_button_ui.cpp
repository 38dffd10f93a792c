/*
 * Shows the dot from the current state at Show(), then follows the free-pack notification until
 * Hide() drops the subscription.
 */
#include "lobby/time_bonus_button_ui.hpp"

#include "engine/singleton.hpp"
#include "services/time_bonus_controller.hpp"

void TimeBonusButtonUI::OnAttached() {
  m_NotifyGO = node_->Find("Dot");
}

void TimeBonusButtonUI::Show() {
  OnNotifyFreePack(Singleton<TimeBonusController>::Instance().g_bFreePack);
  sub_ = engine::Subscription(
      TimeBonusController::OnNotifyFreePack,
      std::function<void(bool)>([this](bool free) { OnNotifyFreePack(free); }));
}

void TimeBonusButtonUI::Hide() {
  sub_.Reset();
}

void TimeBonusButtonUI::OnNotifyFreePack(bool bFreePack) {
  // Validity is read afresh from the controller, as the notification carries only the free flag.
  const bool valid = Singleton<TimeBonusController>::Instance().g_bValidCurrentPack;
  if (m_NotifyGO) m_NotifyGO->SetActive(bFreePack && valid);
}
