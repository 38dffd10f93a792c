#pragma once

#include <array>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "services/online_reward_controller.hpp"
#include "services/reward_panel.hpp"

// The online reward panel of the lobby: the four rewards along the hour, each waiting,
// claimable or claimed, the bar of the time online and the countdown to the next reward.
class OnlineRewardPanelUI final : public RewardPanel {
 public:
  static inline OnlineRewardPanelUI* instance = nullptr;
  static constexpr const char* kPrefab = "Game/Prefab/Hall/OnlineRewardPanel";
  static constexpr float MIN_FILL = 0.01f;

  static OnlineRewardPanelUI* Create(engine::Node* parent) {
    return RewardPanel::Create<OnlineRewardPanelUI>(kPrefab, parent);
  }
  OnlineRewardPanelUI();
  ~OnlineRewardPanelUI() override;

  void Show();
  void Hide();
  void UpdateRewardUI();
  void ClaimReward(int rewardId);
  // The countdown and the bar, rewritten when the second changes.
  void Update(float dt) override;

  bool m_bShown = false;
  std::array<engine::Node*, OnlineRewardController::MAX_REWARD> m_Rewards{};
  engine::Node* m_CountdownGO = nullptr;
  engine::Node* m_AllDoneGO = nullptr;
  engine::Label* m_CountdownLB = nullptr;
  engine::BarFill* m_ProgressFill = nullptr;

 protected:
  void OnAttached() override;

 private:
  WholeSeconds m_Shown;
  engine::Subscription m_StatusSub;
};
