#pragma once

#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "services/reward_panel.hpp"

struct DailyMissionItem;

// The daily missions panel of the lobby: the star goal on top, one row per mission below in
// the manager's order, each with its claim or play control, its lock or its claimed mark.
class DailyMissionUI final : public RewardPanel {
 public:
  static inline DailyMissionUI* instance = nullptr;
  static constexpr const char* kPrefab = "Game/Prefab/Hall/DailyMissionPanel";
  static constexpr const char* kItemPrefab = "Game/Prefab/Hall/DailyMissionItem";
  static constexpr const char* kLockPrefix = "Lv. ";

  // Builds the panel, hidden, inside the lobby screen.
  static DailyMissionUI* Create(engine::Node* parent) {
    return RewardPanel::Create<DailyMissionUI>(kPrefab, parent);
  }
  ~DailyMissionUI() override;

  void Show();
  void Hide();
  void UpdateCollectStarUI();
  // Row actions: `control` is the pressed control, named "Mission_" + id.
  void PlayGame(engine::Node* control);
  void ClaimRewardDailyMission(engine::Node* control);
  void OnPlayGame(int gameId);
  void ClaimRewardCollectStarMission();

  // Whether a mission of this game can be entered from its row now.
  static bool CanPlay(int gameId);
  // Whether the climbing tower is still locked for the player.
  static bool TowerLocked();

  engine::Node* m_Content = nullptr;  // the rows
  engine::ScrollView* m_Scroll = nullptr;
  engine::BarFill* m_StarFill = nullptr;
  engine::Label* m_StarLB = nullptr;
  engine::Label* m_RewardLB = nullptr;
  engine::Node* m_BtnClaimStar = nullptr;
  engine::Node* m_ClaimedStar = nullptr;

 protected:
  void OnAttached() override;

 private:
  void CreateRow(const DailyMissionItem& mission);
};
