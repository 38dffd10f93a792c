/*
 * Runs the tower's screen as a state machine on top of MatchTable, while m_Tour holds the rules
 * and counters. A start button leads through OnStartTournament to the first deal. The three ways a
 * match can finish meet in FinishTowerMatch, and OnMatchDecided then asks m_Tour whether a next
 * match, a revival offer or the end follows. Those steps run after delays, and videos answer later
 * still, so handlers check the table state before they act. Rewards are booked when the tournament
 * ends, before the result panel opens.
 */
#include "tower/sam_climbing_tower_controller.hpp"

#include <nlohmann/json.hpp>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"
#include "services/ads_controller.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/dump.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/match_wins.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"
#include "services/toast_ui.hpp"
#include "tower/climbing_tower_panels.hpp"
#include "tower/detail_climbing_tower_ui.hpp"
#include "tower/sam_cl_card.hpp"
#include "tower/sam_cl_config.hpp"

namespace {

// The table takes its states by position, so this order has to follow the fields of
// MatchTable::States.
constexpr MatchTable::States kStates{
    SamClimbingTowerController::STATE_INIT,        SamClimbingTowerController::STATE_NEW_MATCH,
    SamClimbingTowerController::STATE_DEAL_CARD,   SamClimbingTowerController::STATE_NOTIFY_SAM,
    SamClimbingTowerController::STATE_FIGHT_CARD,  SamClimbingTowerController::STATE_FINISH_ROUND,
    SamClimbingTowerController::STATE_FINISH_MATCH};

using Tour = ClimbingTowerTournament;

// The tower's own states by name; the match states are named by the table.
std::string TowerStateName(int state, const std::string& table) {
  switch (state) {
    case SamClimbingTowerController::STATE_NEW_TOURNAMENT:
      return "STATE_NEW_TOURNAMENT";
    case SamClimbingTowerController::STATE_REBORN:
      return "STATE_REBORN";
    case SamClimbingTowerController::STATE_FINISH_TOURNAMENT:
      return "STATE_FINISH_TOURNAMENT";
    default:
      return table;
  }
}

void ShowToast(const std::string& text, float seconds) {
  if (ToastUI::instance) ToastUI::instance->Toast(text, EItemType::IT_None, seconds);
}

void SetShown(engine::Button* button, bool shown) {
  if (button) button->node()->SetActive(shown);
}

PlayerInfoController& Profile() {
  return Singleton<PlayerInfoController>::Instance();
}

}  // namespace

SamClimbingTowerController::SamClimbingTowerController() : MatchTable(kStates) {}

SamClimbingTowerController::~SamClimbingTowerController() {
  // The dump callback captures this object and must not outlive it.
  DumpSections::Remove("tower");
}

// ------------------------------------------------------------------ building the screen

void SamClimbingTowerController::Init() {
  // A tower built again replaces the old screen.
  if (engine::Node* old = TableNode()) {
    DestroyTable();
    old->Destroy();
  }
  engine::Node* parent = Singleton<SceneObjectManager>::Instance().UIPanelTransform();
  engine::Node* panel = parent ? Singleton<ResourceManager>::Instance().Instantiate(
                                     Sam_CL_Config::PANEL_PREFAB, parent)
                               : nullptr;
  // Init stops here when there is no table, before the binding below uses m_Root.
  if (!BuildTable(panel)) {
    logger::Error("The climbing tower cannot be built: its template is missing");
    return;
  }
  BindTowerWidgets();
  // The tournament is reset before the seats are created because NewSeat reads its floor: the
  // player starts with rank 1 and the opponent with rank 2.
  m_Tour = ClimbingTowerTournament();
  m_VideoFinishStatus = 0;
  m_AdsType = 0;
  m_LastReward.reset();
  m_DiamondsSpent = 0;
  keep_opponent_ = false;
  CreateSeat(0);
  CreateSeat(2);
  if (Sam_CL_Player* opponent = Player(2)) opponent->UpdateRankUI(2);
  HideResultSprites();
  UpdateRankClimbingTowerUI();
  SetTableState(STATE_NEW_TOURNAMENT);
  ShowButtonStart(true, false);
  DumpSections::Set("tower", [this] { return DumpTower(); });
  // DumpMatch names the state as the table knows it. The tower's own three states get their names
  // here; for others the table's name is kept.
  DumpSections::Set("controller", [this] {
    nlohmann::json match = DumpMatch();
    match["table_state"] = TowerStateName(TableState(), match["table_state"].get<std::string>());
    return match;
  });
}

// Expects BuildTable to have succeeded. A widget missing from the template stays null, and the
// code that uses it tests for that, so the screen works without it.
void SamClimbingTowerController::BindTowerWidgets() {
  m_BtnStartFree = m_Root->FindComponent<engine::Button>("Buttons/BtnStartFree");
  m_BtnStartDiamond = m_Root->FindComponent<engine::Button>("Buttons/BtnStartDiamond");
  m_BtnStartVideo = m_Root->FindComponent<engine::Button>("Buttons/BtnStartVideo");
  m_BtnFloor = m_Root->FindComponent<engine::Button>("Tower/BtnFloor");
  m_LBFloor = m_Root->FindComponent<engine::Label>("Tower/BtnFloor/Label");
  m_IntroGO = m_Root->Find("Intro");
  for (int s = 0; s < MAX_PLAYER; ++s) {
    m_ResultSpr[s] = m_Root->FindComponent<engine::Sprite>("Finish/Result" + std::to_string(s));
  }
  if (auto* cost = m_Root->FindComponent<engine::Label>("Buttons/BtnStartDiamond/Cost")) {
    cost->SetText(std::to_string(Sam_CL_Config::NUM_DIAMOND_PER_TOUR));
  }
  if (m_BtnStartFree) m_BtnStartFree->on_click = [this] { OnStartCLFreeClick(); };
  if (m_BtnStartDiamond) m_BtnStartDiamond->on_click = [this] { OnStartCLByDiamondClick(); };
  if (m_BtnStartVideo) m_BtnStartVideo->on_click = [this] { OnStartCLByAdsClick(); };
  if (m_BtnStart) m_BtnStart->on_click = [this] { OnStartBtn(); };
  if (m_BtnBackToLobby) m_BtnBackToLobby->on_click = [this] { OnBackToLobby(); };
  if (m_BtnFloor) m_BtnFloor->on_click = [this] { ShowDetailClimbingTower(); };
  GlobalController::BindRulesButton(m_Root->FindComponent<engine::Button>("Buttons/BtnRules"));

  m_RebornPanel = std::make_unique<ClimbingTowerRebornUI>(m_Root->Find("Reborn"));
  // Closing the revival panel counts as a refusal and ends the tournament, unlike closing the
  // detail panel, which changes nothing.
  if (m_RebornPanel->m_BtnCloseReborn) {
    m_RebornPanel->m_BtnCloseReborn->on_click = [this] { CancelReborn(); };
  }
  if (m_RebornPanel->m_BtnRebornAds) {
    m_RebornPanel->m_BtnRebornAds->on_click = [this] { RebornByAds(); };
  }
  if (m_RebornPanel->m_BtnRebornDiamond) {
    m_RebornPanel->m_BtnRebornDiamond->on_click = [this] { RebornByDiamond(); };
  }
  m_ResultPanel = std::make_unique<ClimbingTowerResultUI>(m_Root->Find("Result"));
  if (m_ResultPanel->m_BtnClose)
    m_ResultPanel->m_BtnClose->on_click = [this] { HideResultPanel(); };
  if (m_ResultPanel->m_BtnClaim) m_ResultPanel->m_BtnClaim->on_click = [this] { ClaimReward(); };
  m_DetailPanel = std::make_unique<DetailClimbingTowerUI>(m_Root->Find("DetailClimbingTower"));
  m_LeavePanel = std::make_unique<ClimbingTowerLeaveUI>(m_Root->Find("Leave"));
  m_LeavePanel->on_leave = [this] { LeaveToLobby(); };
}

// Takes the screen down from the outside in: first the dump callbacks that read the panels, then
// the panel objects that work on this screen's nodes, then the table and its node.
void SamClimbingTowerController::Destroy() {
  DumpSections::Remove("tower");
  DumpSections::Remove("controller");
  m_RebornPanel.reset();
  m_ResultPanel.reset();
  m_DetailPanel.reset();
  m_LeavePanel.reset();
  // Fetched before DestroyTable and used after it, so the node can still be destroyed.
  engine::Node* panel = TableNode();
  DestroyTable();
  if (panel) panel->Destroy();
  // These pointed into the node just destroyed. Cleared, they are skipped by the null tests in the
  // label and button methods.
  m_BtnStartFree = m_BtnStartDiamond = m_BtnStartVideo = m_BtnFloor = nullptr;
  m_LBFloor = nullptr;
  m_IntroGO = nullptr;
  m_ResultSpr = {};
}

const TableLayout& SamClimbingTowerController::Layout() const {
  return Sam_CL_Config::Layout();
}

// The rank is read when the seat is created, so the floor must already be up to date: at floor 7
// the player's seat shows 7 and an opponent's 8.
std::unique_ptr<MatchSeat> SamClimbingTowerController::NewSeat(int seat) {
  // The player shows the floor being climbed, an opponent the floor above it.
  const int rank = m_Tour.g_CurRankClimbingTower + (seat == 0 ? 0 : 1);
  return std::make_unique<Sam_CL_Player>(m_PlayersLayer, Sam_CL_Config::PLAYER_PREFAB, seat, rank);
}

std::unique_ptr<CardView> SamClimbingTowerController::NewCard(engine::Node* layer, uint8_t value,
                                                              float scale, int index,
                                                              SamCardType role) const {
  return std::make_unique<Sam_CL_Card>(layer, value, scale, index, role);
}

void SamClimbingTowerController::PlaySound(const char* clip) const {
  Singleton<AudioManager>::Instance().PlaySound(clip);
}

void SamClimbingTowerController::Toast(const std::string& text) const {
  ShowToast(text, RewardedVideoRequest::kToastSeconds);
}

// ------------------------------------------------------------------ the frame

void SamClimbingTowerController::Update(float delta) {
  // While the table is not shown, the video poll, the match and the countdown all stand still.
  if (!IsShown()) return;
  if (const auto result = m_Video.Poll(); result != RewardedVideoRequest::Result::kNone) {
    OnProcessRewarded(result);
  }
  UpdateMatch(delta);
  // The revival state begins as soon as the match is lost, but the countdown starts only when the
  // panel opens 4 seconds later. Until then TickReborn reports false and the panel is left alone.
  if (TableState() == STATE_REBORN && m_Tour.TickReborn(delta) && m_RebornPanel) {
    m_RebornPanel->ShowCountdown(m_Tour.RebornFill(), m_Tour.RebornSeconds());
  }
}

void SamClimbingTowerController::OnProcessRewarded(RewardedVideoRequest::Result result) {
  switch (result) {
    case RewardedVideoRequest::Result::kRewarded:
      // The status is 3 for a rewarded video, 2 for an error and 1 for one not completed; Init
      // sets it to 0.
      m_VideoFinishStatus = 3;
      // A reward counts only if the table is still in the state the video was requested for. If
      // the player refuses the revival while the video is pending, the state has moved on and the
      // result changes nothing but the status.
      if (m_AdsType == ADS_TYPE_REBORN && TableState() == STATE_REBORN) {
        OnReborn();
      } else if (m_AdsType == ADS_TYPE_START_TOUR && TableState() == STATE_NEW_TOURNAMENT) {
        OnStartTournament();
      }
      break;
    case RewardedVideoRequest::Result::kError:
      m_VideoFinishStatus = 2;
      break;
    case RewardedVideoRequest::Result::kNotCompleted:
      m_VideoFinishStatus = 1;
      break;
    case RewardedVideoRequest::Result::kNone:
      break;
  }
}

// ------------------------------------------------------------------ entry

void SamClimbingTowerController::ShowButtonStart(bool bStartTour, bool bStartMatch) {
  const Tour::StartButtons b =
      Tour::ShowButtonStart(bStartTour, bStartMatch, Profile().GetNumCLTour());
  SetShown(m_BtnStart, b.match);
  SetShown(m_BtnStartFree, b.free);
  SetShown(m_BtnStartDiamond, b.diamond);
  SetShown(m_BtnStartVideo, b.video);
  // The intro belongs to the tournament's entry, so a call that offers only a match start hides
  // it.
  if (m_IntroGO) m_IntroGO->SetActive(bStartTour);
}

void SamClimbingTowerController::ShowButtonStart(bool show) {
  ShowButtonStart(false, show);
}

void SamClimbingTowerController::OnStartCLFreeClick() {
  // The count is tested again at the click: with two free starts, counts 0 and 1 pass and 2 does
  // not.
  if (TableState() != STATE_NEW_TOURNAMENT || !Tour::FreeStart(Profile().GetNumCLTour())) return;
  OnStartTournament();
}

void SamClimbingTowerController::OnStartCLByDiamondClick() {
  if (TableState() != STATE_NEW_TOURNAMENT) return;
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  // With 1 diamond against a price of 2, the shop opens, nothing is taken and the state stays as
  // it was, so the player can try again.
  if (role.m_Diamond < Sam_CL_Config::NUM_DIAMOND_PER_TOUR) {
    ShowShopForDiamonds(TEXT_NO_DIAMOND_START);
    return;
  }
  role.UpdateDiamond(-Sam_CL_Config::NUM_DIAMOND_PER_TOUR);
  // Adds up what starts and revivals cost since Init, for the dump; a new tournament does not
  // reset it.
  m_DiamondsSpent += Sam_CL_Config::NUM_DIAMOND_PER_TOUR;
  OnStartTournament();
}

void SamClimbingTowerController::OnStartCLByAdsClick() {
  if (TableState() != STATE_NEW_TOURNAMENT) return;
  // The purpose is noted only when the request is accepted, so a refused one does not relabel a
  // video already pending.
  if (m_Video.Request()) m_AdsType = ADS_TYPE_START_TOUR;
}

void SamClimbingTowerController::ShowShopForDiamonds(const char* text) {
  if (GlobalController::instance) GlobalController::instance->ShowShop(false);
  ShowToast(text, TOAST_SECONDS);
}

// The count goes up before the first deal because ChooseDeal expects it to include the running
// tournament: a profile's first deal sees 1, not 0. Start then puts the floor back to 1, so the
// labels are refreshed after it.
void SamClimbingTowerController::OnStartTournament() {
  Profile().IncrementNumCLTour();
  m_Tour.Start(engine::Random::Get());
  UpdateRankClimbingTowerUI();
  OnStartMatch();
}

bool SamClimbingTowerController::TournamentRunning() const {
  // The revival and finish states count as running too, so leaving from them above floor 1 still
  // asks first.
  return TableState() != STATE_NEW_TOURNAMENT && TableState() != STATE_INIT;
}

// ------------------------------------------------------------------ a match

void SamClimbingTowerController::OnStartBtn() {
  if (TableState() != STATE_NEW_MATCH) return;
  OnStartMatch();
}

void SamClimbingTowerController::OnStartMatch() {
  StartMatch();
}

void SamClimbingTowerController::DealCard() {
  // Choosing uses up a granted revival, so this may be called only once for each deal.
  const Tour::Deal deal = m_Tour.ChooseDeal(Profile().GetNumCLTour());
  // A plain deal gives -1 and takes the other branch; seat 0 is a valid favoured seat, hence the
  // test against zero.
  if (const int favoured = Tour::FavouredSeat(deal); favoured >= 0) {
    ControlDealCard(favoured);
  } else {
    DealPlainCards();
  }
  SortAllHands();
  m_Tour.OnDealt();
  PlayDeal();
}

bool SamClimbingTowerController::IsPenaltyCard(int seat, uint8_t card) const {
  // Only an instant win marks the loser's twos and four-of-a-kinds.
  const int instant = State().m_WinnerSpecial;
  // After an instant win by seat 2, cards in seat 0's hand can be marked, while the winner and
  // empty seats have none. A negative value means there was no instant win.
  if (instant < 0 || seat == instant || !State().Occupied(seat)) return false;
  return match::DoCheckRemainCard(State().seats[seat].Hand()).g_ListCardMarks.contains(card);
}

bool SamClimbingTowerController::LocalPlayerLost() const {
  // Whatever is not seat 0 counts as lost, including a value that names no seat.
  return State().m_Winner != 0;
}

void SamClimbingTowerController::DoFinishMatch() {
  StopMatchPlaying(false);
  // The twos and four-of-a-kinds fought are not paid here.
  MutableState().m_ListSpecialSetFighted.clear();
  // Has to follow the clearing above, because the outcome is worked out from the state as it
  // stands now.
  FinishTowerMatch(match::TwoSeatFinishMatch(State()), false);
}

void SamClimbingTowerController::DoFinishMatchByNotifySam(bool win) {
  StopMatchPlaying(false);
  // A call that is won or lost has been played out, so it does not count as a win at the deal.
  FinishTowerMatch(match::TwoSeatFinishNotifySam(State(), win), false);
}

void SamClimbingTowerController::DoFinishSpecial() {
  StopMatchPlaying(false);
  // The flag tells the tournament that the match ended at the deal.
  FinishTowerMatch(match::TwoSeatFinishSpecial(State()), true);
}

// The common end of a match. The remaining cards show after 0.75 s and the results after 2.5 s;
// then comes the revival panel at 4 s, the next match at 5 s or the result panel at 6 s. All these
// delays count from this call, so changing one can alter the order of what the player sees.
void SamClimbingTowerController::FinishTowerMatch(const match::TwoSeatOutcome& outcome,
                                                  bool instantWin) {
  // Applied first, since the winner tested below and in OnMatchDecided is read from the state.
  match::ApplyTwoSeatOutcome(MutableState(), outcome);
  // Kept as a member because ShowResult reads it seconds later, when the caller's outcome no
  // longer exists.
  outcome_ = outcome;
  if (State().m_Winner == 0) {
    Profile().HandleExpSamClimbingTower();
    MatchWins::LocalPlayerWon(Config::GAME_ID_SAM_CLIMBING_TOWER, 0);
  }
  ShowCardRemainWhenFinish(Tour::SHOW_CARD_REMAIN_DELAY);
  ShowResult(Tour::SHOW_RESULT_DELAY);
  OnMatchDecided(instantWin);
}

void SamClimbingTowerController::ShowResult(float delay) {
  DelayAction(delay, [this] {
    for (int s = 0; s < MAX_PLAYER; ++s) {
      MatchSeat* seat = Seat(s);
      if (!seat) continue;
      seat->SetWinner(s == outcome_.winner);
      const char* sprite = match::TwoSeatResultSprite(State(), outcome_, s);
      // An empty sprite name means this seat has nothing to show, so its sprite stays hidden.
      if (engine::Sprite* spr = m_ResultSpr[s]; spr && *sprite) {
        spr->SetSprite(sprite);
        spr->node()->position = Layout().seats[s].waiting;
        spr->node()->SetActive(true);
      }
    }
  });
}

void SamClimbingTowerController::HideResultSprites() {
  for (engine::Sprite* spr : m_ResultSpr) {
    if (spr) spr->node()->SetActive(false);
  }
}

void SamClimbingTowerController::OnResetMatch() {
  // The result sprites belong to this class, so a reset has to hide them here or the next match
  // would start under the old result.
  HideResultSprites();
}

// ------------------------------------------------------------------ after a match

void SamClimbingTowerController::OnMatchDecided(bool instantWin) {
  // This moves the floor or uses up a revival offer, so it must run exactly once for each match.
  // After a win on floor 7 the floor is already 8 when the labels below are refreshed.
  const Tour::MatchEnd end = m_Tour.OnMatchEnd(State().m_Winner, instantWin);
  if (end.interstitial) ShowAds(Tour::INTERSTITIAL_DELAY);
  switch (end.next) {
    case Tour::Next::kNextMatch:
      UpdateRankClimbingTowerUI();
      // Clears what an earlier revival left behind, so that OnPrepareNewMatch replaces the beaten
      // opponent.
      keep_opponent_ = false;
      DelayAction(Tour::NEXT_MATCH_DELAY, [this] {
        SetBackToLobbyEnabled(true);
        OnNewMatch(Tour::NEW_MATCH_WAIT);
      });
      break;
    case Tour::Next::kReborn:
      // The state changes at once and the panel follows later. The floor stays the same after a
      // loss, so no label needs a refresh.
      SetTableState(STATE_REBORN);
      DelayAction(Tour::REBORN_PANEL_DELAY, [this] { ShowRebornPanel(); });
      break;
    case Tour::Next::kFinish:
      UpdateRankClimbingTowerUI();
      SetTableState(STATE_FINISH_TOURNAMENT);
      // Booked now rather than with the panel 6 seconds later, so leaving in between does not cost
      // the player the reward.
      CalculateReward();
      DelayAction(Tour::RESULT_PANEL_DELAY, [this] { ShowResultPanel(); });
      break;
  }
}

void SamClimbingTowerController::OnPrepareNewMatch() {
  if (keep_opponent_) return;
  // A new opponent for the next floor, dealt in from the top.
  RemoveSeat(2);
  // Seat 2 is built anew instead of renamed, which also draws a fresh avatar and name.
  CreateSeat(2);
  if (Sam_CL_Player* opponent = Player(2)) {
    // Starts outside the table so that the seat can slide in.
    opponent->m_Transform->position = Layout().seats[2].offscreen;
    opponent->UpdateRankUI(m_Tour.g_CurRankClimbingTower + 1);
  }
}

void SamClimbingTowerController::ShowAds(float delay) {
  DelayAction(delay, [this] {
    // Tested when the delay runs out. That is 4 s after the match and the next one is prepared
    // only at 5 s, so the count is still that of the match just ended: matches 1, 4 and 7 qualify
    // from the second launch on.
    if (Tour::InterstitialDue(Singleton<PlayerRole>::Instance().g_CountLauch,
                              m_Tour.m_CountNumMatch)) {
      Singleton<AdsController>::Instance().ShowAdsVideo();
    }
  });
}

// ------------------------------------------------------------------ revival

void SamClimbingTowerController::ShowRebornPanel() {
  // Seconds have passed since this was scheduled, so the state is tested again.
  if (TableState() != STATE_REBORN || !m_RebornPanel) return;
  m_Tour.StartRebornTimer();
  m_RebornPanel->Show(m_Tour.g_CurRankClimbingTower, m_Tour.RebornCost(), m_Tour.RebornByVideo());
}

void SamClimbingTowerController::RebornByDiamond() {
  if (TableState() != STATE_REBORN) return;
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  const int cost = m_Tour.RebornCost();
  // When the diamonds do not suffice, say 2 against a cost of 3, the state stays STATE_REBORN and
  // the offer remains open while the player visits the shop.
  if (role.m_Diamond < cost) {
    ShowToast(TEXT_NO_DIAMOND_REBORN, TOAST_SECONDS);
    if (GlobalController::instance) GlobalController::instance->ShowShop(false);
    return;
  }
  role.UpdateDiamond(-cost);
  m_DiamondsSpent += cost;
  OnReborn();
}

void SamClimbingTowerController::RebornByAds() {
  // The cost limit is tested here as well as when the panel is shown, so an expensive revival
  // cannot be had by video through this method.
  if (TableState() != STATE_REBORN || !m_Tour.RebornByVideo()) return;
  if (m_Video.Request()) m_AdsType = ADS_TYPE_REBORN;
}

// Reached from both the diamond and the video path, after payment. The floor is not touched: the
// player repeats the one just lost.
void SamClimbingTowerController::OnReborn() {
  if (m_RebornPanel) m_RebornPanel->Hide();
  m_Tour.m_fTimerReborn = -1.f;
  // Read by the next ChooseDeal, so it has to be set before the new match begins.
  m_Tour.m_bReborned = true;
  ShowToast(TEXT_REBORN_DONE, TOAST_SECONDS);
  // Tells OnPrepareNewMatch to leave seat 2 alone, so it is set before OnNewMatch.
  keep_opponent_ = true;
  SetBackToLobbyEnabled(true);
  OnNewMatch(Tour::NEW_MATCH_WAIT_REBORN);
}

void SamClimbingTowerController::CancelReborn() {
  if (TableState() != STATE_REBORN) return;
  if (m_RebornPanel) m_RebornPanel->Hide();
  // A negative value marks the countdown as not running.
  m_Tour.m_fTimerReborn = -1.f;
  SetTableState(STATE_FINISH_TOURNAMENT);
  CalculateReward();
  // The wait is short here because the match's own result has long been on screen.
  DelayAction(Tour::RESULT_PANEL_AFTER_CANCEL, [this] { ShowResultPanel(); });
}

// ------------------------------------------------------------------ the reward

void SamClimbingTowerController::CalculateReward() {
  const Tour::Reward reward = m_Tour.CalculateReward();
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  role.UpdateGold(reward.gold, true);
  if (reward.diamonds > 0) role.UpdateDiamond(reward.diamonds);
  Singleton<DailyMissionManager>::Instance().HandleGameSamClimbingTower(reward.floor);
  Profile().HandleStatisticClimbingTower(reward.floor);
  m_LastReward = reward;
}

void SamClimbingTowerController::ShowResultPanel() {
  if (TableState() != STATE_FINISH_TOURNAMENT || !m_ResultPanel || !m_LastReward) return;
  m_ResultPanel->Show(*m_LastReward);
}

void SamClimbingTowerController::HideResultPanel() {
  CloseResultPanel();
}

void SamClimbingTowerController::ClaimReward() {
  CloseResultPanel();
}

void SamClimbingTowerController::CloseResultPanel() {
  // The test that the panel is showing makes a second click, on either button, do nothing.
  if (TableState() != STATE_FINISH_TOURNAMENT || !m_ResultPanel || !m_ResultPanel->Showing()) {
    return;
  }
  m_ResultPanel->Hide();
  // The reward was booked when the tournament ended; this only shows it, so nothing may be added
  // to the balance here.
  if (EffectClaimRewardUI::instance && m_LastReward) {
    // Without a local seat the effect uses the zero position.
    const engine::Vec2 seat = Player(0) ? Player(0)->m_Transform->WorldPosition() : engine::Vec2{};
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold,
                                              static_cast<double>(m_LastReward->gold), seat);
    if (m_LastReward->diamonds > 0) {
      EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond, m_LastReward->diamonds,
                                                seat);
    }
  }
  // The start buttons work only in this state, so it is set before they are shown again. Their
  // choice is made anew from the profile's count: after the second tournament the free start is
  // gone.
  SetTableState(STATE_NEW_TOURNAMENT);
  SetBackToLobbyEnabled(true);
  ResetMatch();
  ShowButtonStart(true, false);
}

// ------------------------------------------------------------------ labels and panels

void SamClimbingTowerController::UpdateRankClimbingTowerUI() {
  // Touches only the floor button and the local player's seat; the opponent's rank is set when its
  // seat is prepared.
  if (m_LBFloor) m_LBFloor->SetText(Tour::FloorText(m_Tour.g_CurRankClimbingTower));
  if (Sam_CL_Player* local = Player(0)) local->UpdateRankUI(m_Tour.g_CurRankClimbingTower);
}

void SamClimbingTowerController::ShowDetailClimbingTower() {
  // The panel keeps a pointer to m_Tour. Init assigns over that member rather than moving it, and
  // Destroy drops the panel, so the pointer holds while the panel exists.
  if (m_DetailPanel) m_DetailPanel->Show(m_Tour);
}

// ------------------------------------------------------------------ leaving

void SamClimbingTowerController::OnBackToLobby() {
  // A climb above floor 1 is not lost by one careless click.
  if (TournamentRunning() && m_Tour.g_CurRankClimbingTower > 1 && m_LeavePanel) {
    m_LeavePanel->Show();
    return;
  }
  LeaveToLobby();
}

void SamClimbingTowerController::LeaveToLobby() {
  // The screen is taken down before the lobby is opened, and the tournament ends with it.
  Destroy();
  if (Main::Instance) Main::Instance->GoToLobby();
}

// ------------------------------------------------------------------ dump

nlohmann::json SamClimbingTowerController::DumpTower() const {
  using nlohmann::json;
  json panels = json::array();
  if (m_RebornPanel && m_RebornPanel->Showing()) panels.push_back("reborn");
  if (m_ResultPanel && m_ResultPanel->Showing()) panels.push_back("result");
  if (m_DetailPanel && m_DetailPanel->Showing()) {
    // Whatever is not the ranking page is reported as the rules page.
    panels.push_back(m_DetailPanel->RankingShown() ? "detail_ranking" : "detail_rules");
  }
  if (m_LeavePanel && m_LeavePanel->Showing()) panels.push_back("leave");
  json reward = nullptr;
  // Null until a first tournament has ended; afterwards it keeps the last reward, even during the
  // next climb, until Init clears it.
  if (m_LastReward) {
    reward = {{"floor", m_LastReward->floor},
              {"gold", m_LastReward->gold},
              {"diamonds", m_LastReward->diamonds},
              {"consolation", m_LastReward->consolation}};
  }
  return json{{"state_name", TowerStateName(TableState(), StateName(TableState()))},
              {"state", TableState()},
              {"floor", m_Tour.g_CurRankClimbingTower},
              {"control_floors", m_Tour.g_RanksControlDealCard},
              {"reborn_offers", m_Tour.m_NumReborn},
              {"reborned", m_Tour.m_bReborned},
              {"reborn_timer", m_Tour.m_fTimerReborn},
              {"ads_type", m_AdsType},
              {"video_status", m_VideoFinishStatus},
              {"video_waiting", m_Video.Waiting()},
              {"matches", m_Tour.m_CountNumMatch},
              {"tours_started", Profile().GetNumCLTour()},
              {"diamonds_spent", m_DiamondsSpent},
              {"last_reward", reward},
              {"panels", panels}};
}
