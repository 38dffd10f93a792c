/*
 * Builds the lobby screen from a prefab, wires its buttons and tears it down again. The
 * constructor and the Attach methods fill factories_ and the enter_ callbacks, which outlive a
 * visit; Init reads them to decide which buttons show and which panels get built. Clicks then pass
 * through the OnPlay and Show methods to the attached mode entries, the shop or ShowPanel, while
 * Esc arrives through OnKey. Destroy undoes Init and is also its first step, so members that point
 * into the screen are valid only between the two.
 */
#include "lobby/hall_controller.hpp"

#include <utility>

#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "lobby/daily_mission_button_ui.hpp"
#include "lobby/hall_player_info.hpp"
#include "lobby/leader_board_ui.hpp"
#include "lobby/menu_panel_ui.hpp"
#include "lobby/online_reward_button_ui.hpp"
#include "lobby/time_bonus_button_ui.hpp"
#include "platform/reachability.hpp"
#include "render/input_event.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/config.hpp"
#include "services/dump.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/panel_commands.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"
#include "services/toast_ui.hpp"

namespace {

constexpr const char* kBtnPlaySam = "Modes/BtnPlaySam";
constexpr const char* kBtnPlayTower = "Modes/BtnPlaySamClimbingTower";
constexpr const char* kBtnPlayLeague = "Modes/BtnPlaySamLeague";

void Toast(const std::string& text, float seconds = ToastUI::kDefaultSeconds) {
  // With no toast UI present the message is dropped silently.
  if (ToastUI::instance) ToastUI::instance->Toast(text, EItemType::IT_None, seconds);
}

void ShowShopPage(bool gold) {
  if (GlobalController::instance) GlobalController::instance->ShowShop(gold);
}

}  // namespace

const char* HallController::PanelName(PanelId id) {
  switch (id) {
    case kMenu:
      return "menu";
    case kDailyMission:
      return "daily_mission";
    case kLeaderBoard:
      return "leaderboard";
    case kTimeBonus:
      return "time_bonus";
    case kProfile:
      return "profile";
    case kEnterNickName:
      return "enter_nickname";
    case kOnlineReward:
      return "online_reward";
    case kPanelCount:
      break;
  }
  // Reached for kPanelCount and for values outside the enum, which have no name.
  return "";
}

HallController::HallController() {
  factories_[kMenu] = [](engine::Node* layer) { return std::make_unique<MenuPanelUI>(layer); };
  factories_[kLeaderBoard] = [](engine::Node* layer) {
    return std::make_unique<LeaderBoardUI>(layer);
  };
  // The other screens' panels (profile, missions, bonuses) are attached by the application.
  // Panels opened from elsewhere hang from the lobby while it is shown.
  panel_commands::SetHost([this] { return m_Root; });
  // The callback captures this and reads the screen at the time of the dump, so the destructor has
  // to remove the section.
  DumpSections::Set("hall", [this] {
    nlohmann::json open = nlohmann::json::array();
    for (int id = 0; id < kPanelCount; ++id) {
      if (const HallPanel* p = GetPanel(PanelId(id)); p && p->IsShown()) {
        open.push_back(PanelName(PanelId(id)));
      }
    }
    nlohmann::json hall{{"built", built()}, {"open_panels", open}};
    // What the player card shows of the profile: read when the lobby was built.
    if (m_PlayerInfo && m_PlayerInfo->m_ExpFillSpr) {
      hall["exp_fill"] = m_PlayerInfo->m_ExpFillSpr->fill_amount;
    }
    return hall;
  });
}

HallController::~HallController() {
  // The host and the dump section both hold this, so they are withdrawn before the object goes
  // away.
  panel_commands::SetHost(nullptr);
  DumpSections::Remove("hall");
  m_ListAction.StopAll();
}

void HallController::AttachPanel(PanelId id, PanelFactory factory) {
  // An id out of range is ignored. A panel already built stays as it is; the new factory is first
  // used by the next Init.
  if (id >= 0 && id < kPanelCount) factories_[id] = std::move(factory);
}

void HallController::AttachMode(int gameId, std::function<void()> enter) {
  // An id other than these three is ignored, and the callback is dropped.
  switch (gameId) {
    case Config::GAME_ID_SAM:
      enter_sam_ = std::move(enter);
      break;
    case Config::GAME_ID_SAM_CLIMBING_TOWER:
      enter_tower_ = std::move(enter);
      break;
    case Config::GAME_ID_SAM_LEAGUE:
      enter_league_ = std::move(enter);
      break;
    default:
      break;
  }
}

void HallController::Init() {
  // A repeated Init thus starts from an empty state instead of stacking a second screen on the
  // first.
  Destroy();
  m_Root = Singleton<ResourceManager>::Instance().Instantiate(
      kPrefab, Singleton<SceneObjectManager>::Instance().UIPanelTransform());
  // Without the prefab built() stays false and no key subscription is made, so the lobby stays
  // inert.
  if (!m_Root) return;
  // Panels hang from the screen itself, after everything else it holds, so they draw on top.
  m_PanelLayer = m_Root;

  InitGames();
  InitButtons();
  InitPanels();

  m_PlayerInfo = std::make_unique<HallPlayerInfo>(m_Root);
  m_PlayerInfo->Show();
  if (m_DailyMissionBtn) m_DailyMissionBtn->Show();
  if (m_TimeBonusBtn) m_TimeBonusBtn->Show();
  if (m_OnlineRewardBtn) m_OnlineRewardBtn->Show();

  // The nickname prompt, from the second launch on, while the default nickname is kept.
  const bool defaultName = Singleton<PlayerInfoController>::Instance().g_NickName ==
                           PlayerInfoController::DEFAULT_NICK_NAME;
  // The panel pointer can be tested here only because InitPanels has already run; it is null when
  // no nickname panel was built.
  if (defaultName && Singleton<PlayerRole>::Instance().g_CountLauch >= 2 && m_EnterNickNamePanel) {
    DelayAction(kNickNamePromptDelay, [this] { ShowPanel(kEnterNickName); });
  }

  m_Keys = engine::Subscription(engine::Input::Get().on_key,
                                std::function<void(int)>([this](int key) { OnKey(key); }));
}

void HallController::Destroy() {
  // Delayed actions and the key subscription go first, so neither can run against a
  // half-dismantled screen.
  m_ListAction.StopAll();
  m_Keys.Reset();
  // These components sit on button nodes below m_Root, so they are hidden and forgotten while the
  // nodes still exist.
  if (m_DailyMissionBtn) m_DailyMissionBtn->Hide();
  if (m_TimeBonusBtn) m_TimeBonusBtn->Hide();
  if (m_OnlineRewardBtn) m_OnlineRewardBtn->Hide();
  m_DailyMissionBtn = nullptr;
  m_TimeBonusBtn = nullptr;
  m_OnlineRewardBtn = nullptr;
  m_PlayerInfo.reset();
  // The panels were built under m_Root, so they are released before it is destroyed.
  for (int id = 0; id < kPanelCount; ++id) Slot(PanelId(id)).reset();
  if (m_Root) m_Root->Destroy();
  m_Root = nullptr;
  m_PanelLayer = nullptr;
  // These all point into the tree just destroyed. A new pointer to a widget of the screen must be
  // cleared here too; factories_ and the enter_ callbacks are left alone for the next visit.
  m_BtnGameSam = m_BtnGameSamClimbingTower = m_BtnGameSamLeague = nullptr;
  m_LockSamClimbingTower = m_LockSamLeague = nullptr;
  m_LockSamClimbingTowerLB = m_LockSamLeagueLB = nullptr;
  m_BtnMenu = m_BtnDailyMission = m_BtnLeaderBoard = m_BtnTimeBonus = nullptr;
  m_BtnPlayerInfo = m_BtnShop = m_BtnOnlineReward = nullptr;
}

engine::ActionHandle HallController::DelayAction(float seconds, std::function<void()> action) {
  // Membership in m_ListAction is what lets Destroy cancel the action.
  return m_ListAction.Add(engine::DelayAction(seconds, std::move(action)));
}

std::unique_ptr<HallPanel>& HallController::Slot(PanelId id) {
  // Reuses the const overload so that the mapping from id to member exists once. The cast is valid
  // because a non-const method runs on a non-const object.
  return const_cast<std::unique_ptr<HallPanel>&>(std::as_const(*this).Slot(id));
}

const std::unique_ptr<HallPanel>& HallController::Slot(PanelId id) const {
  switch (id) {
    case kMenu:
      return m_MenuPanel;
    case kDailyMission:
      return m_DailyMissionPanel;
    case kLeaderBoard:
      return m_LeaderBoardPanel;
    case kTimeBonus:
      return m_TimeBonusPanel;
    case kProfile:
      return m_PlayerInfoPanel;
    case kEnterNickName:
      return m_EnterNickNamePanel;
    // A reference has to be returned for any id, so kPanelCount would land on the online reward
    // slot as well. Callers must keep ids in range, as GetPanel and the loops over kPanelCount do.
    case kOnlineReward:
    case kPanelCount:
      break;
  }
  return m_OnlineRewardPanel;
}

HallPanel* HallController::GetPanel(PanelId id) const {
  return id >= 0 && id < kPanelCount ? Slot(id).get() : nullptr;
}

engine::Node* HallController::Button(const std::string& path) const {
  return m_Root ? m_Root->Find(path) : nullptr;
}

// An unavailable button is hidden but still bound and returned, so a non-null result does not mean
// it is visible; InitButtons checks active() for that. Null means that the path is missing or that
// its node carries no Button.
engine::Button* HallController::BindButton(const std::string& path, bool available,
                                           std::function<void()> action) {
  engine::Node* node = Button(path);
  if (!node) return nullptr;
  node->SetActive(available);
  auto* button = node->Get<engine::Button>();
  if (button) button->on_click = std::move(action);
  return button;
}

// Only the lock's picture and text are set; the button stays clickable so that a click can explain
// the lock. With an unlockLevel of 5, level 4 shows the lock and level 5 hides it, while the label
// reads "Mở khóa Lv.5" in both cases.
void HallController::InitLock(engine::Button* button, int unlockLevel, int level,
                              engine::Node*& lock, engine::Label*& label) {
  lock = button ? button->node()->Find("Lock") : nullptr;
  label = lock ? lock->FindComponent<engine::Label>("Text") : nullptr;
  if (lock) lock->SetActive(level < unlockLevel);
  if (label) label->SetText(TEXT_UNLOCK + std::to_string(unlockLevel));
}

void HallController::InitGames() {
  m_BtnGameSam = BindButton(kBtnPlaySam, static_cast<bool>(enter_sam_), [this] { OnPlaySam(); });
  m_BtnGameSamClimbingTower = BindButton(kBtnPlayTower, static_cast<bool>(enter_tower_),
                                         [this] { OnPlaySamCLimbingTower(); });
  m_BtnGameSamLeague =
      BindButton(kBtnPlayLeague, static_cast<bool>(enter_league_), [this] { OnPlaySamLeague(); });
  // The lock is decided once per visit; a level earned meanwhile shows on the next one.
  const int level = Singleton<PlayerInfoController>::Instance().g_Level;
  InitLock(m_BtnGameSamClimbingTower, Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER, level,
           m_LockSamClimbingTower, m_LockSamClimbingTowerLB);
  InitLock(m_BtnGameSamLeague, Config::LEVEL_UNLOCK_SAM_LEAGUE, level, m_LockSamLeague,
           m_LockSamLeagueLB);
}

void HallController::InitButtons() {
  // Visibility follows the attached factory, not the built panel, since Init builds the panels
  // only after the buttons.
  auto attached = [this](PanelId id) { return static_cast<bool>(factories_[id]); };
  m_BtnMenu = BindButton("BtnMenu", attached(kMenu), [this] { ShowMenuPanel(); });
  m_BtnDailyMission = BindButton("Buttons/BtnDailyMission", attached(kDailyMission),
                                 [this] { ShowDailyMissionPanel(); });
  m_BtnLeaderBoard = BindButton("Buttons/BtnLeaderBoard", attached(kLeaderBoard),
                                [this] { ShowLeaderBoardPanel(); });
  m_BtnTimeBonus =
      BindButton("Buttons/BtnTimeBonus", attached(kTimeBonus), [this] { ShowTimeBonusPanel(); });
  m_BtnOnlineReward = BindButton("Buttons/BtnOnlineReward", attached(kOnlineReward),
                                 [this] { ShowOnlineRewardPanel(); });
  // Decided once per visit: the shop buttons show only if the GlobalController exists when the
  // lobby is built.
  const bool shop = GlobalController::instance != nullptr;
  m_BtnShop = BindButton("Buttons/BtnShop", shop, [this] { ShowShopPanel(); });
  // The counters' "+" open the shop on their own page.
  BindButton("Gold/BtnAdd", shop, [] { ShowShopPage(true); });
  BindButton("Diamond/BtnAdd", shop, [] { ShowShopPage(false); });
  // The player card opens the profile once the profile panel is part of the game.
  m_BtnPlayerInfo = m_Root->FindComponent<engine::Button>("PlayerInfo");
  // BindButton would hide the whole card when no profile panel is attached. Here the card stays
  // visible and ungreyed, and merely stops reacting to clicks.
  if (m_BtnPlayerInfo) {
    m_BtnPlayerInfo->on_click = [this] { ShowPlayerInfoPanel(); };
    m_BtnPlayerInfo->interactable = attached(kProfile);
    m_BtnPlayerInfo->grey_when_disabled = false;
  }

  // The helper is added only to a button that BindButton left active. Otherwise its pointer stays
  // null, and Init and Destroy skip it.
  if (m_BtnDailyMission && m_BtnDailyMission->node()->active()) {
    m_DailyMissionBtn = m_BtnDailyMission->node()->Add<DailyMissionButtonUI>();
  }
  if (m_BtnTimeBonus && m_BtnTimeBonus->node()->active()) {
    m_TimeBonusBtn = m_BtnTimeBonus->node()->Add<TimeBonusButtonUI>();
  }
  if (m_BtnOnlineReward && m_BtnOnlineReward->node()->active()) {
    m_OnlineRewardBtn = m_BtnOnlineReward->node()->Add<OnlineRewardButtonUI>();
  }
}

void HallController::InitPanels() {
  for (int id = 0; id < kPanelCount; ++id) {
    if (!factories_[id]) continue;
    std::unique_ptr<HallPanel> panel = factories_[id](m_PanelLayer);
    // The slot stays null for a factory that yields nothing or a panel without a root, and
    // ShowPanel then returns false for that id.
    if (!panel || !panel->Root()) continue;
    // Esc closes whichever open panel is drawn on top.
    HallPanel* raw = panel.get();
    // A closer the panel already put on its root is reused, but its two callbacks are replaced.
    // They may keep the raw pointer because moving the unique_ptr into its slot does not move the
    // panel.
    auto* closer = panel->Root()->GetOrAdd<PanelCloser>();
    closer->is_open = [raw] { return raw->IsShown(); };
    closer->close = [raw] { raw->Hide(); };
    Slot(PanelId(id)) = std::move(panel);
  }
}

bool HallController::ShowPanel(PanelId id) {
  HallPanel* panel = GetPanel(id);
  if (!panel) return false;
  // Coming last among its siblings puts the panel on top, unless a sibling has a higher order.
  // TopMostOpenPanel follows the same drawing order, so Esc closes this panel before the ones
  // beneath it.
  if (engine::Node* root = panel->Root()) root->SetAsLastSibling();
  panel->Show();
  return true;
}

void HallController::EnterMode(int gameId, int unlockLevel, const char* lockedText) {
  // Read again at the click, so a level earned during the visit lets the player in even though the
  // lock drawn by InitGames is still showing.
  const int level = Singleton<PlayerInfoController>::Instance().g_Level;
  // Any id other than the tower's means the league, so a third locked mode needs its own case
  // here.
  const std::function<void()>& enter =
      gameId == Config::GAME_ID_SAM_CLIMBING_TOWER ? enter_tower_ : enter_league_;
  if (level >= unlockLevel) {
    // Entering may tear this screen down. The reference survives that because Destroy leaves the
    // enter_ callbacks alone, and nothing of the screen is used afterwards.
    if (enter) enter();
    return;
  }
  // For the league with an unlockLevel of 5, a player at level 4 reads "Bạn phải lên Lv.5 để mở
  // khóa Giải đấu!".
  Toast(TEXT_LOCKED_BEFORE + std::to_string(unlockLevel) + lockedText, kLockedToastSeconds);
}

void HallController::OnPlaySam() {
  // This mode has no level requirement, so it bypasses EnterMode.
  if (enter_sam_) enter_sam_();
}

void HallController::OnPlaySamCLimbingTower() {
  EnterMode(Config::GAME_ID_SAM_CLIMBING_TOWER, Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER,
            TEXT_LOCKED_TOWER);
}

void HallController::OnPlaySamLeague() {
  EnterMode(Config::GAME_ID_SAM_LEAGUE, Config::LEVEL_UNLOCK_SAM_LEAGUE, TEXT_LOCKED_LEAGUE);
}

void HallController::ShowMenuPanel() {
  ShowPanel(kMenu);
}
void HallController::ShowDailyMissionPanel() {
  ShowPanel(kDailyMission);
}
void HallController::ShowTimeBonusPanel() {
  ShowPanel(kTimeBonus);
}
void HallController::ShowPlayerInfoPanel() {
  ShowPanel(kProfile);
}
void HallController::ShowOnlineRewardPanel() {
  ShowPanel(kOnlineReward);
}

// The lobby's shop button opens the diamond page.
void HallController::ShowShopPanel() {
  ShowShopPage(false);
}

void HallController::ShowLeaderBoardPanel() {
  // The board is simulated on the device; only opening it asks for a network.
  if (!platform::Reachability::IsReachable()) {
    Toast(TEXT_NO_NETWORK);
    return;
  }
  ShowPanel(kLeaderBoard);
}

void HallController::OnKey(int key) {
  if (key != render::InputEvent::kKeyEscape || !m_Root) return;
  // A video over everything, or a panel that closed itself on this key, keeps it.
  engine::Input& input = engine::Input::Get();
  if (input.KeyConsumed() || AdsOverlayUI::Covering()) return;
  // Taken before anything closes or opens, so that a handler checking KeyConsumed later does not
  // act on the same press.
  input.ConsumeKey();
  // The search starts at the scene's root rather than m_Root, so it also finds closers that hang
  // outside the lobby's own screen.
  if (PanelCloser* top = TopMostOpenPanel(engine::Scene::Get().root())) {
    // An open panel without a close callback still ends the handling here, which keeps the menu
    // from opening over it.
    if (top->close) top->close();
    return;
  }
  ShowPanel(kMenu);
}
