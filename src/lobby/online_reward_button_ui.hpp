#pragma once

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"

// The lobby's online-reward button: a red dot while rewards wait to be claimed, and the countdown
// to the next reward, rewritten once a second, until all rewards are reached. Sits on the
// button's node; finds its "Dot" and "Countdown" (with its "Text" label) children.
class OnlineRewardButtonUI final : public engine::Component {
 public:
  engine::Node* m_NotifyGO = nullptr;
  engine::Node* m_TimerGO = nullptr;
  engine::Label* m_TimerLB = nullptr;
  // The countdown last seen; below 0 before the first frame, so that the label is written then.
  double fCountdownTimer = -1.0;

  OnlineRewardButtonUI() { wants_update = true; }

  // Hides the dot, shows the state and follows the status notification.
  void Show();
  void Hide();
  // The dot for the rewards waiting, the countdown while rewards are still to be reached.
  void UpdateUI();
  void Update(float dt) override;

 protected:
  void OnAttached() override;

 private:
  engine::Subscription sub_;
};
