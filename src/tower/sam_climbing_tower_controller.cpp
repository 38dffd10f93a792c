#include "tower/sam_climbing_tower_controller.hpp"

#include <nlohmann/json.hpp>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"
#include "services/ads_controller.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/dump.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/match_wins.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_settlement.hpp"
#include "tower/climbing_tower_panels.hpp"
#include "tower/detail_climbing_tower_ui.hpp"
#include "tower/sam_cl_card.hpp"
#include "tower/sam_cl_config.hpp"

namespace {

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

void Toast(const std::string& text, float seconds) {
  if (ToastUI::instance) ToastUI::instance->Toast(text, EItemType::IT_None, seconds);
}

void SetShown(engine::Button* button, bool shown) {
  if (button) button->node()->SetActive(shown);
}

PlayerInfoController& Profile() {
  return Singleton<PlayerInfoController>::Instance();
}

}  // namespace

SamClimbingTowerController::SamClimbingTowerController() : MatchTable(kStates) {
  m_Mode = Config::MODE_SOLO;
}

SamClimbingTowerController::~SamClimbingTowerController() {
  DumpSections::Remove("tower");
}

// ------------------------------------------------------------------ building the screen

void SamClimbingTowerController::Init() {
  if (!BuildTable(Sam_CL_Config::PANEL_PREFAB)) {
    logger::Error("The climbing tower cannot be built: its template is missing");
    return;
  }
  m_Mode = Config::MODE_SOLO;
  BindTowerWidgets();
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
  m_GameState = STATE_NEW_TOURNAMENT;
  ShowButtonStart(true, false);
  DumpSections::Set("tower", [this] { return DumpTower(); });
  DumpSections::Set("controller", [this] {
    nlohmann::json match = DumpMatch();
    match["table_state"] = TowerStateName(m_GameState, match["table_state"].get<std::string>());
    return match;
  });
}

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

  m_RebornPanel = std::make_unique<ClimbingTowerRebornUI>(m_Root->Find("Reborn"));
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

void SamClimbingTowerController::Destroy() {
  DumpSections::Remove("tower");
  DumpSections::Remove("controller");
  m_RebornPanel.reset();
  m_ResultPanel.reset();
  m_DetailPanel.reset();
  m_LeavePanel.reset();
  DestroyTable();
  m_BtnStartFree = m_BtnStartDiamond = m_BtnStartVideo = m_BtnFloor = nullptr;
  m_LBFloor = nullptr;
  m_IntroGO = nullptr;
  m_ResultSpr = {};
}

const TableLayout& SamClimbingTowerController::Layout() const {
  return Sam_CL_Config::Layout();
}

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

// ------------------------------------------------------------------ the frame

void SamClimbingTowerController::Update(float delta) {
  if (!IsShown()) return;
  if (const auto result = m_Video.Poll(); result != RewardedVideoRequest::Result::kNone) {
    OnProcessRewarded(result);
  }
  UpdateMatch(delta);
  if (m_GameState == STATE_REBORN && m_Tour.TickReborn(delta) && m_RebornPanel) {
    m_RebornPanel->ShowCountdown(m_Tour.RebornFill(), m_Tour.RebornSeconds());
  }
}

void SamClimbingTowerController::OnProcessRewarded(RewardedVideoRequest::Result result) {
  switch (result) {
    case RewardedVideoRequest::Result::kRewarded:
      m_VideoFinishStatus = 3;
      if (m_AdsType == ADS_TYPE_REBORN && m_GameState == STATE_REBORN) {
        OnReborn();
      } else if (m_AdsType == ADS_TYPE_START_TOUR && m_GameState == STATE_NEW_TOURNAMENT) {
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
  if (m_IntroGO) m_IntroGO->SetActive(bStartTour);
}

void SamClimbingTowerController::ShowButtonStart(bool show) {
  ShowButtonStart(false, show);
}

void SamClimbingTowerController::OnStartCLFreeClick() {
  if (m_GameState != STATE_NEW_TOURNAMENT || !Tour::FreeStart(Profile().GetNumCLTour())) return;
  OnStartTournament();
}

void SamClimbingTowerController::OnStartCLByDiamondClick() {
  if (m_GameState != STATE_NEW_TOURNAMENT) return;
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  if (role.m_Diamond < Sam_CL_Config::NUM_DIAMOND_PER_TOUR) {
    ShowShopForDiamonds(TEXT_NO_DIAMOND_START);
    return;
  }
  role.UpdateDiamond(-Sam_CL_Config::NUM_DIAMOND_PER_TOUR);
  m_DiamondsSpent += Sam_CL_Config::NUM_DIAMOND_PER_TOUR;
  OnStartTournament();
}

void SamClimbingTowerController::OnStartCLByAdsClick() {
  if (m_GameState != STATE_NEW_TOURNAMENT) return;
  if (m_Video.Request()) m_AdsType = ADS_TYPE_START_TOUR;
}

void SamClimbingTowerController::ShowShopForDiamonds(const char* text) {
  if (GlobalController::instance) GlobalController::instance->ShowShop(false);
  Toast(text, TOAST_SECONDS);
}

void SamClimbingTowerController::OnStartTournament() {
  Profile().IncrementNumCLTour();
  m_Tour.Start(engine::Random::Get());
  UpdateRankClimbingTowerUI();
  OnStartMatch();
}

bool SamClimbingTowerController::TournamentRunning() const {
  return m_GameState != STATE_NEW_TOURNAMENT && m_GameState != STATE_INIT;
}

// ------------------------------------------------------------------ a match

void SamClimbingTowerController::OnStartBtn() {
  if (m_GameState != STATE_NEW_MATCH) return;
  OnStartMatch();
}

void SamClimbingTowerController::OnStartMatch() {
  StartMatch();
}

void SamClimbingTowerController::DealCard() {
  const Tour::Deal deal = m_Tour.ChooseDeal(Profile().GetNumCLTour());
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
  if (m_WinnerSpecial < 0 || seat == m_WinnerSpecial) return false;
  const MatchSeat* s = Seat(seat);
  if (!s) return false;
  const auto remain = SamSettlement::DoCheckRemainCard(
      {s->g_ListCards.data(), static_cast<size_t>(s->g_ListCards.size())});
  return remain.g_ListCardMarks.contains(card);
}

bool SamClimbingTowerController::LocalPlayerLost() const {
  return m_Winner != 0;
}

void SamClimbingTowerController::DoFinishMatch() {
  StopMatchPlaying(false);
  int out = -1;
  for (int s = 0; s < MAX_PLAYER && out < 0; ++s) {
    if (Occupied(s) && Seat(s)->CardCount() == 0) out = s;
  }
  if (out < 0) out = m_FightTurn;
  if (LastPlayTwosOnly()) {
    m_Winner = out;
    for (int s = 0; s < MAX_PLAYER; ++s) {
      if (s != out && Occupied(s)) {
        m_Winner = s;
        break;
      }
    }
  } else {
    m_Winner = out;
    if (Seat(out)->g_bNotifyOne) {
      if (MatchSeat* payer = Seat(DoFindPlayerPenaltyByOne())) payer->g_bPenaltyByOne = true;
    }
  }
  m_ListSpecialSetFighted.clear();
  FinishTowerMatch(false);
}

void SamClimbingTowerController::DoFinishMatchByNotifySam(bool win) {
  StopMatchPlaying(false);
  const int announcer = m_PlayerIdNotifySam;
  int other = announcer;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (s != announcer && Occupied(s)) {
      other = s;
      break;
    }
  }
  m_Winner = win && !LastPlayTwosOnly() ? announcer : other;
  FinishTowerMatch(false);
}

void SamClimbingTowerController::DoFinishSpecial() {
  StopMatchPlaying(false);
  m_Winner = m_WinnerSpecial;
  FinishTowerMatch(true);
}

void SamClimbingTowerController::FinishTowerMatch(bool instantWin) {
  if (m_Winner == 0) {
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
      seat->SetWinner(s == m_Winner);
      SamSettlement::SeatOutcome o;
      o.change = s == m_Winner ? 1 : -1;
      o.notifySam = m_MatchMode == MATCH_NOTIFY_SAM;
      o.announcer = s == m_PlayerIdNotifySam;
      o.penaltyByOne = seat->g_bPenaltyByOne;
      o.cardsLeft = seat->CardCount();
      const char* sprite = SamSettlement::ResultSprite(o);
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
  HideResultSprites();
}

// ------------------------------------------------------------------ after a match

void SamClimbingTowerController::OnMatchDecided(bool instantWin) {
  const Tour::MatchEnd end = m_Tour.OnMatchEnd(m_Winner, instantWin);
  if (end.interstitial) ShowAds(Tour::INTERSTITIAL_DELAY);
  switch (end.next) {
    case Tour::Next::kNextMatch:
      UpdateRankClimbingTowerUI();
      keep_opponent_ = false;
      DelayAction(Tour::NEXT_MATCH_DELAY, [this] {
        SetBackToLobbyEnabled(true);
        OnNewMatch(Tour::NEW_MATCH_WAIT);
      });
      break;
    case Tour::Next::kReborn:
      m_GameState = STATE_REBORN;
      DelayAction(Tour::REBORN_PANEL_DELAY, [this] { ShowRebornPanel(); });
      break;
    case Tour::Next::kFinish:
      UpdateRankClimbingTowerUI();
      m_GameState = STATE_FINISH_TOURNAMENT;
      CalculateReward();
      DelayAction(Tour::RESULT_PANEL_DELAY, [this] { ShowResultPanel(); });
      break;
  }
}

void SamClimbingTowerController::OnPrepareNewMatch() {
  if (keep_opponent_) return;
  // A new opponent for the next floor, dealt in from the top.
  RemoveSeat(2);
  CreateSeat(2);
  if (Sam_CL_Player* opponent = Player(2)) {
    opponent->m_Transform->position = Layout().seats[2].offscreen;
    opponent->UpdateRankUI(m_Tour.g_CurRankClimbingTower + 1);
  }
}

void SamClimbingTowerController::ShowAds(float delay) {
  DelayAction(delay, [this] {
    if (Tour::InterstitialDue(Singleton<PlayerRole>::Instance().g_CountLauch,
                              m_Tour.m_CountNumMatch)) {
      Singleton<AdsController>::Instance().ShowAdsVideo();
    }
  });
}

// ------------------------------------------------------------------ revival

void SamClimbingTowerController::ShowRebornPanel() {
  if (m_GameState != STATE_REBORN || !m_RebornPanel) return;
  m_Tour.StartRebornTimer();
  m_RebornPanel->Show(m_Tour.g_CurRankClimbingTower, m_Tour.RebornCost(), m_Tour.RebornByVideo());
}

void SamClimbingTowerController::RebornByDiamond() {
  if (m_GameState != STATE_REBORN) return;
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  const int cost = m_Tour.RebornCost();
  if (role.m_Diamond < cost) {
    Toast(TEXT_NO_DIAMOND_REBORN, TOAST_SECONDS);
    if (GlobalController::instance) GlobalController::instance->ShowShop(false);
    return;
  }
  role.UpdateDiamond(-cost);
  m_DiamondsSpent += cost;
  OnReborn();
}

void SamClimbingTowerController::RebornByAds() {
  if (m_GameState != STATE_REBORN || !m_Tour.RebornByVideo()) return;
  if (m_Video.Request()) m_AdsType = ADS_TYPE_REBORN;
}

void SamClimbingTowerController::OnReborn() {
  if (m_RebornPanel) m_RebornPanel->Hide();
  m_Tour.m_fTimerReborn = -1.f;
  m_Tour.m_bReborned = true;
  Toast(TEXT_REBORN_DONE, TOAST_SECONDS);
  keep_opponent_ = true;
  SetBackToLobbyEnabled(true);
  OnNewMatch(Tour::NEW_MATCH_WAIT_REBORN);
}

void SamClimbingTowerController::CancelReborn() {
  if (m_GameState != STATE_REBORN) return;
  if (m_RebornPanel) m_RebornPanel->Hide();
  m_Tour.m_fTimerReborn = -1.f;
  m_GameState = STATE_FINISH_TOURNAMENT;
  CalculateReward();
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
  if (m_GameState != STATE_FINISH_TOURNAMENT || !m_ResultPanel || !m_LastReward) return;
  m_ResultPanel->Show(*m_LastReward);
}

void SamClimbingTowerController::HideResultPanel() {
  CloseResultPanel();
}

void SamClimbingTowerController::ClaimReward() {
  CloseResultPanel();
}

void SamClimbingTowerController::CloseResultPanel() {
  if (m_GameState != STATE_FINISH_TOURNAMENT || !m_ResultPanel || !m_ResultPanel->Showing()) {
    return;
  }
  m_ResultPanel->Hide();
  if (EffectClaimRewardUI::instance && m_LastReward) {
    const engine::Vec2 seat = Player(0) ? Player(0)->m_Transform->WorldPosition() : engine::Vec2{};
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold,
                                              static_cast<double>(m_LastReward->gold), seat);
    if (m_LastReward->diamonds > 0) {
      EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond, m_LastReward->diamonds,
                                                seat);
    }
  }
  m_GameState = STATE_NEW_TOURNAMENT;
  SetBackToLobbyEnabled(true);
  ResetMatch();
  ShowButtonStart(true, false);
}

// ------------------------------------------------------------------ labels and panels

void SamClimbingTowerController::UpdateRankClimbingTowerUI() {
  if (m_LBFloor) m_LBFloor->SetText(Tour::FloorText(m_Tour.g_CurRankClimbingTower));
  if (Sam_CL_Player* local = Player(0)) local->UpdateRankUI(m_Tour.g_CurRankClimbingTower);
}

void SamClimbingTowerController::ShowDetailClimbingTower() {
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
    panels.push_back(m_DetailPanel->RankingShown() ? "detail_ranking" : "detail_rules");
  }
  if (m_LeavePanel && m_LeavePanel->Showing()) panels.push_back("leave");
  json reward = nullptr;
  if (m_LastReward) {
    reward = {{"floor", m_LastReward->floor},
              {"gold", m_LastReward->gold},
              {"diamonds", m_LastReward->diamonds},
              {"consolation", m_LastReward->consolation}};
  }
  return json{{"state_name", TowerStateName(m_GameState, StateName(m_GameState))},
              {"state", m_GameState},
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
