/*
 * Fills the daily missions panel from the mission manager and sends the player's claims back to
 * it. Show sorts the manager's list and rebuilds the rows from nothing, CreateRow fills one row
 * and picks its controls by status, and UpdateCollectStarUI refreshes the star goal alone. A press
 * travels by mission id: the row's button is renamed to carry it, and the handler parses it back
 * and asks the manager. Rows are snapshots taken by Show, so a claim edits its own row by hand
 * instead of rebuilding the list.
 */
#include "rewards/daily_mission_ui.hpp"

#include <algorithm>
#include <string>

#include "engine/singleton.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/format_number.hpp"
#include "services/main.hpp"
#include "services/player_info_controller.hpp"
#include "services/resource_manager.hpp"

namespace {

DailyMissionManager& Missions() {
  return Singleton<DailyMissionManager>::Instance();
}

// Share of `whole` from 0 to 1: 3 of 4 gives 0.75, 5 of 4 is cut to 1, and a `whole` of zero or
// less gives 0 instead of dividing.
float Ratio(double value, double whole) {
  return whole > 0 ? std::clamp(static_cast<float>(value / whole), 0.f, 1.f) : 0.f;
}

}  // namespace

void DailyMissionUI::OnAttached() {
  instance = this;
  m_Scroll = PartOf<engine::ScrollView>("Frame/Scroll");
  m_Content = Part("Frame/Scroll/Content");
  m_StarFill = engine::FindBarFill(node_, "Frame/StarArea/Bar/Fill");
  m_StarLB = PartOf<engine::Label>("Frame/StarArea/Bar/StarLB");
  m_RewardLB = PartOf<engine::Label>("Frame/StarArea/Reward/RewardLB");
  m_BtnClaimStar = Part("Frame/StarArea/BtnClaim");
  m_ClaimedStar = Part("Frame/StarArea/Claimed");
  Bind("Frame/BtnClose", [this] { Hide(); });
  Bind("Frame/StarArea/BtnClaim", [this] { ClaimRewardCollectStarMission(); });
}

DailyMissionUI::~DailyMissionUI() {
  // Another panel may have taken `instance` since; only the one still registered there clears it.
  if (instance == this) instance = nullptr;
}

void DailyMissionUI::Show() {
  ShowFrame();
  // The rows of the previous showing go first, or each Show would add another set.
  if (m_Content) m_Content->DestroyChildren();
  DailyMissionManager& missions = Missions();
  // Sorted before the loop, since rows are created in list order.
  missions.Sort();
  for (const DailyMissionItem& mission : missions.m_ListDailyMissions) CreateRow(mission);
  if (m_Content) {
    if (auto* grid = m_Content->Get<engine::Grid>()) grid->Reposition();
  }
  if (m_Scroll) m_Scroll->ResetPosition();
  UpdateCollectStarUI();
}

void DailyMissionUI::Hide() {
  HideFrame();
}

void DailyMissionUI::CreateRow(const DailyMissionItem& mission) {
  if (!m_Content) return;
  engine::Node* row = Singleton<ResourceManager>::Instance().Instantiate(kItemPrefab, m_Content);
  if (!row) return;
  const std::string id = std::to_string(mission.g_Id);
  row->set_name("Row_" + id);
  const bool tower = mission.g_GameId == Config::GAME_ID_SAM_CLIMBING_TOWER;
  if (auto* icon = row->FindComponent<engine::Sprite>("Icon")) {
    icon->SetSprite(tower ? "mission_icon_tower" : "mission_icon_sam");
  }
  if (auto* text = row->FindComponent<engine::Label>("Content")) text->SetText(mission.g_Content);
  if (auto* progress = row->FindComponent<engine::Label>("Bar/Progress")) {
    progress->SetText(std::to_string(mission.g_CurValue) + "/" +
                      std::to_string(mission.g_MaxValue));
  }
  if (engine::BarFill* fill = engine::FindBarFill(row, "Bar/Fill")) {
    fill->Set(
        Ratio(static_cast<double>(mission.g_CurValue), static_cast<double>(mission.g_MaxValue)));
  }
  if (auto* gold = row->FindComponent<engine::Label>("Rewards/GoldLB")) {
    gold->SetText(Singleton<FormatNumber>::Instance().FormatShorter(mission.g_GoldReward));
  }
  if (auto* stars = row->FindComponent<engine::Label>("Rewards/StarLB")) {
    stars->SetText(std::to_string(mission.g_StarReward));
  }

  // Both controls carry the mission's id in their name; the actions read it back from there.
  const std::string control = std::string(DailyMissionManager::CONTROL_PREFIX) + id;
  engine::Node* claim = row->Find("Claim");
  engine::Node* play = row->Find("Play");
  // The template calls the button "Mission_0" under both holders. It is renamed before the Bind
  // calls below because they look it up by the new name; mission 7 gets "Mission_7".
  for (engine::Node* holder : {claim, play}) {
    if (engine::Node* button = holder ? holder->FindDeep("Mission_0") : nullptr) {
      button->set_name(control);
    }
  }
  if (claim) {
    engine::Node* button = claim->Find(control);
    // The search starts at the holder because Claim and Play each have a button of the same name.
    // The action keeps a NodeRef and tests it at the press, so an empty reference claims nothing.
    Bind(
        control,
        [this, ref = engine::NodeRef(button)] {
          if (ref) ClaimRewardDailyMission(ref.get());
        },
        claim);
  }
  if (play) {
    engine::Node* button = play->Find(control);
    Bind(
        control,
        [this, ref = engine::NodeRef(button)] {
          if (ref) PlayGame(ref.get());
        },
        play);
  }

  engine::Node* lock = row->Find("Lock");
  engine::Node* done = row->Find("Done");
  // The status picks at most one of the four parts. A running tower mission shows Lock below the
  // unlock level, and from that level on neither Lock nor Play, because CanPlay refuses the tower.
  const bool claimable = mission.g_Status == DailyMissionManager::STATUS_CLAIM_REWARD;
  const bool running = mission.g_Status == DailyMissionManager::STATUS_NOT_COMPLETE;
  const bool locked = running && tower && TowerLocked();
  if (claim) claim->SetActive(claimable);
  if (lock) lock->SetActive(locked);
  if (play) play->SetActive(running && !locked && CanPlay(mission.g_GameId));
  if (done) done->SetActive(mission.g_Status == DailyMissionManager::STATUS_DONE);
  if (auto* label = row->FindComponent<engine::Label>("Lock/LockLB")) {
    label->SetText(kLockPrefix + std::to_string(Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER));
  }
}

void DailyMissionUI::UpdateCollectStarUI() {
  const DailyMissionManager& missions = Missions();
  if (m_StarFill) {
    m_StarFill->Set(Ratio(missions.g_NumberStar, DailyMissionManager::MAX_STAR_POINT));
  }
  if (m_StarLB) {
    m_StarLB->SetText(std::to_string(missions.g_NumberStar) + "/" +
                      std::to_string(DailyMissionManager::MAX_STAR_POINT));
  }
  if (m_RewardLB) m_RewardLB->SetText("+" + std::to_string(missions.g_CollectStarRewardDiamond));
  // With any status other than these two, both the button and the mark are hidden.
  const int status = missions.g_StatusCollectStar;
  if (m_BtnClaimStar) m_BtnClaimStar->SetActive(status == DailyMissionManager::STATUS_CLAIM_REWARD);
  if (m_ClaimedStar) m_ClaimedStar->SetActive(status == DailyMissionManager::STATUS_DONE);
}

void DailyMissionUI::ClaimRewardDailyMission(engine::Node* control) {
  const std::optional<int> id = DailyMissionManager::MissionIdFromName(control->name());
  if (!id) return;
  // The row shows its claimed mark at once; the manager decides whether anything is paid.
  if (engine::Node* claim = control->parent()) {
    claim->SetActive(false);
    if (engine::Node* done = claim->parent() ? claim->parent()->Find("Done") : nullptr) {
      done->SetActive(true);
    }
  }
  const std::optional<int> gold = Missions().ClaimMission(*id);
  // Without an amount from the manager, neither the star goal nor the reward effect is touched.
  if (!gold) return;
  UpdateCollectStarUI();
  ShowRewardEffect(EItemType::IT_Gold, *gold);
}

// Unlike a row's claim, nothing is switched in advance: the button and the mark are set afterwards
// from the manager's status.
void DailyMissionUI::ClaimRewardCollectStarMission() {
  const std::optional<int> diamonds = Missions().ClaimCollectStar();
  if (!diamonds) return;
  UpdateCollectStarUI();
  ShowRewardEffect(EItemType::IT_Diamond, *diamonds);
}

void DailyMissionUI::PlayGame(engine::Node* control) {
  const std::optional<int> id = DailyMissionManager::MissionIdFromName(control->name());
  if (!id) return;
  // The mission is looked up at the press instead of being captured with the row, so an id the
  // manager does not find does nothing.
  if (const DailyMissionItem* mission = Missions().FindMission(*id)) OnPlayGame(mission->g_GameId);
}

void DailyMissionUI::OnPlayGame(int gameId) {
  // CanPlay is asked again because this method is public and can be called without going through a
  // row's Play control.
  if (!Main::Instance || !CanPlay(gameId)) return;
  Main::Instance->GoToGame(gameId);
}

// The climbing tower joins the game later: until then its missions offer no play control.
bool DailyMissionUI::CanPlay(int gameId) {
  return gameId == Config::GAME_ID_SAM;
}

// The comparison is strict, so a player exactly at the unlock level is no longer locked.
bool DailyMissionUI::TowerLocked() {
  return Singleton<PlayerInfoController>::Instance().g_Level <
         Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER;
}
