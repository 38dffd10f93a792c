#pragma once

#include "engine/multicast.hpp"
#include "engine/node.hpp"

// The lobby's time-bonus button: its red dot says that the current free pack may be claimed.
// Sits on the button's node; finds its "Dot" child.
class TimeBonusButtonUI final : public engine::Component {
 public:
  engine::Node* m_NotifyGO = nullptr;

  // Shows the dot for the current pack and follows the free-pack notification.
  void Show();
  void Hide();
  // The time bonus's notification; the dot also needs a valid current pack.
  void OnNotifyFreePack(bool bFreePack);

 protected:
  void OnAttached() override;

 private:
  engine::Subscription sub_;
};
