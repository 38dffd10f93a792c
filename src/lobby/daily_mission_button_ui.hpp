#pragma once

#include "engine/multicast.hpp"
#include "engine/node.hpp"

// The lobby's daily-missions button: its red dot says that a mission (or the star goal) waits to
// be claimed. Sits on the button's node; finds its "Dot" child.
class DailyMissionButtonUI final : public engine::Component {
 public:
  engine::Node* m_NotifyGO = nullptr;

  // Shows the dot for the current count and follows the missions' notification.
  void Show();
  void Hide();
  // The missions' notification: `numReward` rewards are claimable.
  void OnDailyMissionNotifyClaimReward(int numReward);

 protected:
  void OnAttached() override;

 private:
  engine::Subscription sub_;
};
