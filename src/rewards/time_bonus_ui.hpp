#pragma once

#include <array>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "services/reward_panel.hpp"
#include "services/rewarded_video_request.hpp"
#include "services/time_bonus_controller.hpp"

// The time bonus panel of the lobby: the wallet, the five packs (claimed ones marked), the claim
// button or the wait with its video skip under the current pack, and the time to the restart.
class TimeBonusUI final : public RewardPanel {
 public:
  static inline TimeBonusUI* instance = nullptr;
  static constexpr const char* kPrefab = "Game/Prefab/Hall/TimeBonusPanel";

  static TimeBonusUI* Create(engine::Node* parent) {
    return RewardPanel::Create<TimeBonusUI>(kPrefab, parent);
  }
  TimeBonusUI();
  ~TimeBonusUI() override;

  void Show();
  void Hide();
  void OnClaimFreePack();
  // Asks for a rewarded video; its reward skips the current wait (OnProcessRewarded).
  void OnSkipWaitFreePack();
  void OnProcessRewarded();
  void UpdatePackUI();
  void UpdateNotifyFreePackUI(bool bFreePack);
  // The wait and restart countdowns, and the outcome of a requested video.
  void Update(float dt) override;

  std::array<engine::Node*, TimeBonusController::MAX_PACK_TIME_BONUS> m_Packs{};
  engine::Node* m_BtnClaim = nullptr;
  engine::Node* m_WaitGO = nullptr;
  engine::Node* m_AllDoneGO = nullptr;  // no pack left until midnight
  engine::Label* m_WaitLB = nullptr;
  engine::Label* m_RefreshLB = nullptr;
  engine::Label* m_GoldLB = nullptr;
  engine::Label* m_DiamondLB = nullptr;

 protected:
  void OnAttached() override;

 private:
  void ShowGold();
  void ShowDiamond();

  RewardedVideoRequest m_Video;
  WholeSeconds m_WaitShown, m_RefreshShown;
  engine::Subscription m_GoldSub, m_DiamondSub, m_FreePackSub;
};
