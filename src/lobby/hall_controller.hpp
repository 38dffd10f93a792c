#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "lobby/hall_panel.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

class HallPlayerInfo;
class DailyMissionButtonUI;
class TimeBonusButtonUI;
class OnlineRewardButtonUI;

// The lobby: the player card, the three match modes with their unlock levels, the buttons of the
// panels, the panels themselves and the nickname prompt. Built anew each time the lobby is
// entered (Init) and torn down when a mode is entered (Destroy); it keeps nothing between visits
// except what other parts of the game attached to it.
class HallController {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Hall/Hall";
  static constexpr float kNickNamePromptDelay = 1.f;
  static constexpr float kLockedToastSeconds = 2.f;

  static constexpr const char* TEXT_UNLOCK = "Mở khóa Lv.";
  static constexpr const char* TEXT_LOCKED_BEFORE = "Bạn phải lên Lv.";
  static constexpr const char* TEXT_LOCKED_TOWER = " để mở khóa chế độ chơi Leo Tháp!";
  static constexpr const char* TEXT_LOCKED_LEAGUE = " để mở khóa Giải đấu!";
  static constexpr const char* TEXT_NO_NETWORK = "Vui lòng kiểm tra lại kết nối mạng của bạn!";

  // The lobby's panels, in the order they are built.
  enum PanelId : int {
    kMenu,
    kDailyMission,
    kLeaderBoard,
    kTimeBonus,
    kProfile,
    kEnterNickName,
    kOnlineReward,
    kPanelCount
  };
  static const char* PanelName(PanelId id);

  using PanelFactory = std::function<std::unique_ptr<HallPanel>(engine::Node* layer)>;

  HallController();
  ~HallController();
  HallController(const HallController&) = delete;
  HallController& operator=(const HallController&) = delete;

  // --- what the rest of the game attaches (at start-up, before the lobby is built)
  // The panel one of the lobby's buttons opens, built with every lobby screen under its panel
  // layer; every panel of the game is attached from the start, and a new one replaces it. A
  // panel button whose panel is not attached stays hidden.
  void AttachPanel(PanelId id, PanelFactory factory);
  // How the lobby enters a match mode (by Config game id). A mode with no entry has its button
  // hidden.
  void AttachMode(int gameId, std::function<void()> enter);

  // --- the screen
  void Init();
  void Destroy();
  bool built() const { return m_Root != nullptr; }
  engine::Node* root() const { return m_Root; }

  void InitGames();
  void InitButtons();
  void InitPanels();

  void OnPlaySam();
  void OnPlaySamCLimbingTower();
  void OnPlaySamLeague();
  void ShowMenuPanel();
  void ShowDailyMissionPanel();
  void ShowLeaderBoardPanel();
  void ShowTimeBonusPanel();
  void ShowShopPanel();
  void ShowPlayerInfoPanel();
  void ShowOnlineRewardPanel();
  // Keys nobody else took: Esc closes the open panel drawn on top, or opens the menu.
  void OnKey(int key);
  // Runs `action` once after `seconds`, unless the lobby is torn down first.
  engine::ActionHandle DelayAction(float seconds, std::function<void()> action);

  // The mode buttons and the locks of the two modes that wait for a level.
  engine::Button* m_BtnGameSam = nullptr;
  engine::Button* m_BtnGameSamClimbingTower = nullptr;
  engine::Button* m_BtnGameSamLeague = nullptr;
  engine::Node* m_LockSamClimbingTower = nullptr;
  engine::Label* m_LockSamClimbingTowerLB = nullptr;
  engine::Node* m_LockSamLeague = nullptr;
  engine::Label* m_LockSamLeagueLB = nullptr;
  // The panel buttons.
  engine::Button* m_BtnMenu = nullptr;
  engine::Button* m_BtnDailyMission = nullptr;
  engine::Button* m_BtnLeaderBoard = nullptr;
  engine::Button* m_BtnTimeBonus = nullptr;
  engine::Button* m_BtnPlayerInfo = nullptr;
  engine::Button* m_BtnShop = nullptr;
  engine::Button* m_BtnOnlineReward = nullptr;
  // The panels built with the screen.
  std::unique_ptr<HallPanel> m_MenuPanel;
  std::unique_ptr<HallPanel> m_DailyMissionPanel;
  std::unique_ptr<HallPanel> m_LeaderBoardPanel;
  std::unique_ptr<HallPanel> m_TimeBonusPanel;
  std::unique_ptr<HallPanel> m_PlayerInfoPanel;
  std::unique_ptr<HallPanel> m_EnterNickNamePanel;
  std::unique_ptr<HallPanel> m_OnlineRewardPanel;

  // Shows a panel on top of the others; false when it is not part of this lobby.
  bool ShowPanel(PanelId id);
  HallPanel* GetPanel(PanelId id) const;
  HallPlayerInfo* player_info() const { return m_PlayerInfo.get(); }
  DailyMissionButtonUI* daily_mission_button() const { return m_DailyMissionBtn; }
  TimeBonusButtonUI* time_bonus_button() const { return m_TimeBonusBtn; }
  OnlineRewardButtonUI* online_reward_button() const { return m_OnlineRewardBtn; }

 private:
  std::unique_ptr<HallPanel>& Slot(PanelId id);
  const std::unique_ptr<HallPanel>& Slot(PanelId id) const;
  engine::Node* Button(const std::string& path) const;
  engine::Button* BindButton(const std::string& path, bool available, std::function<void()> action);
  void InitLock(engine::Button* button, int unlockLevel, int level, engine::Node*& lock,
                engine::Label*& label);
  void EnterMode(int gameId, int unlockLevel, const char* lockedText);

  engine::Node* m_Root = nullptr;
  engine::Node* m_PanelLayer = nullptr;
  std::unique_ptr<HallPlayerInfo> m_PlayerInfo;
  DailyMissionButtonUI* m_DailyMissionBtn = nullptr;
  TimeBonusButtonUI* m_TimeBonusBtn = nullptr;
  OnlineRewardButtonUI* m_OnlineRewardBtn = nullptr;
  engine::ActionGroup m_ListAction;  // pending delayed actions of this screen
  engine::Subscription m_Keys;

  std::array<PanelFactory, kPanelCount> factories_;
  std::function<void()> enter_sam_, enter_tower_, enter_league_;
};
