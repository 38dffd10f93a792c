/*
 * Takes the player from the standings to the table and back. Init builds one panel; OnCombatLeague
 * swaps its zone for the room, where OnStartBtn stores the hand as lost before starting it. The
 * base class runs the hand and calls back through DealCard and the DoFinish methods, which meet in
 * FinishLeagueHand. That method updates the counters in LeagueDataController and schedules the
 * result and what follows. The singleton holds the season, so BackToZone refills the widgets from
 * it. Update has to run each frame for the hand, the clock and a season change to move on.
 */
#include "league/sam_league_controller.hpp"

#include <cmath>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "league/league_data_controller.hpp"
#include "league/sam_league_card.hpp"
#include "league/sam_league_config.hpp"
#include "platform/log.hpp"
#include "services/ads_controller.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/dump.hpp"
#include "services/format_number.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"
#include "services/time_format.hpp"
#include "services/toast_ui.hpp"

namespace {

// The entries are matched by position and the state numbers are plain ints, so the order here has
// to follow the order of the fields in MatchTable::States.
constexpr MatchTable::States kStates{
    SamLeagueController::STATE_INIT,        SamLeagueController::STATE_NEW_MATCH,
    SamLeagueController::STATE_DEAL_CARD,   SamLeagueController::STATE_NOTIFY_SAM,
    SamLeagueController::STATE_FIGHT_CARD,  SamLeagueController::STATE_FINISH_ROUND,
    SamLeagueController::STATE_FINISH_MATCH};

LeagueDataController& Data() {
  return Singleton<LeagueDataController>::Instance();
}

std::string Avatar(int id) {
  return "avatar_id_" + std::to_string(id);
}

// A null root or a path without a label is skipped silently, which is why ShowLeagueStatus can
// pass m_Zone without testing it.
void SetText(engine::Node* root, const std::string& path, const std::string& text) {
  if (!root) return;
  if (auto* label = root->FindComponent<engine::Label>(path)) label->SetText(text);
}

void SetSprite(engine::Node* root, const std::string& path, const std::string& name) {
  if (!root) return;
  if (auto* sprite = root->FindComponent<engine::Sprite>(path)) sprite->SetSprite(name);
}

// Replaces whatever handler the button had. The result is null when the root or the button is
// missing, so callers that keep it must test it before use.
engine::Button* BindButton(engine::Node* root, const std::string& path, std::function<void()> fn) {
  auto* button = root ? root->FindComponent<engine::Button>(path) : nullptr;
  if (button) button->on_click = std::move(fn);
  return button;
}

}  // namespace

SamLeagueController::SamLeagueController() : MatchTable(kStates) {}

// OnBackToLobby may already have run Destroy, so this can be a second pass; the test on m_Panel
// there covers that case.
SamLeagueController::~SamLeagueController() {
  Destroy();
}

// Round 5 of a 29-round season gives "VÒNG 5/29".
std::string SamLeagueController::RoundText(int round) {
  return TEXT_ROUND + std::to_string(round) + "/" + std::to_string(LeagueDataController::NUM_ROUND);
}

std::string SamLeagueController::ScoreText(int won, int lost) {
  return std::to_string(won) + " - " + std::to_string(lost);
}

// Drops the sign, so -3 and 3 both give "3"; AddRow shows the direction with the marker and the
// colour. No move gives an empty text.
std::string SamLeagueController::MoveText(int offset) {
  return offset == 0 ? std::string() : std::to_string(std::abs(offset));
}

// The order matters: BindRoom finds m_TableGO, BuildTable works on that node, and the table's
// buttons and seats are set up after it. A panel that is still standing is torn down first, so
// there is one at a time.
void SamLeagueController::Init() {
  if (m_Panel) Destroy();
  engine::Node* parent = Singleton<SceneObjectManager>::Instance().UIPanelTransform();
  m_Panel =
      parent ? Singleton<ResourceManager>::Instance().Instantiate(PANEL_PREFAB, parent) : nullptr;
  // After this return built() stays false and Update leaves at once.
  if (!m_Panel) {
    logger::Error("The league cannot be built: its template is missing");
    return;
  }
  BindZone();
  BindRoom();
  if (!BuildTable(m_TableGO)) logger::Error("The league's room has no table");
  if (m_BtnBackToLobby) m_BtnBackToLobby->on_click = [this] { OnBackToZone(); };
  if (m_BtnStart) m_BtnStart->on_click = [this] { OnStartBtn(); };
  GlobalController::BindRulesButton(
      m_TableGO ? m_TableGO->FindComponent<engine::Button>("Buttons/BtnRules") : nullptr);
  m_bMatchPlaying = false;
  m_Winner = -1;
  // Forgets the second shown by an earlier panel. Otherwise UpdateSeasonClock could find the value
  // unchanged and leave the new label without its text.
  fTimerRunningLeague = -1;
  CreatePlayer();
  HideResultSprites();
  if (m_ResultPanel) m_ResultPanel->SetActive(false);
  CreateZone();
  if (m_Zone) m_Zone->SetActive(true);
  if (m_Room) m_Room->SetActive(false);
  // OnStartBtn ignores clicks in any other table state.
  SetTableState(STATE_NEW_MATCH);
  ShowButtonStart(true);
  // The room's match, as the other tables dump theirs.
  DumpSections::Set("controller", [this] { return DumpMatch(); });
}

// Ranks are stored from 0 and passed to the seats from 1, so a member with g_CurRank 6 is given 7.
// A missing record of the player gives 0.
void SamLeagueController::CreatePlayer() {
  CreateSeat(0);
  CreateSeat(2);
  LeagueDataController& data = Data();
  const tagPlayerInLeague* you = data.GetRole();
  const tagPlayerInLeague* opponent = data.GetOpponent();
  if (SamLeaguePlayer* p = Player(0)) {
    p->SetInfo(0, "", 0, you ? you->g_CurRank + 1 : 0);
  }
  // Without an opponent, seat 2 keeps the starting values it got from NewSeat.
  if (SamLeaguePlayer* p = Player(2); p && opponent) {
    p->SetInfo(2, opponent->g_Name, opponent->g_AvatarId, opponent->g_CurRank + 1);
  }
}

const TableLayout& SamLeagueController::Layout() const {
  return SamLeagueConfig::Layout();
}

// The empty name and the numbers are starting values; CreatePlayer puts the real ones in through
// SetInfo.
std::unique_ptr<MatchSeat> SamLeagueController::NewSeat(int seat) {
  return std::make_unique<SamLeaguePlayer>(m_PlayersLayer, PLAYER_PREFAB, seat, "", 1, 0);
}

std::unique_ptr<CardView> SamLeagueController::NewCard(engine::Node* layer, uint8_t value,
                                                       float scale, int index,
                                                       SamCardType role) const {
  return std::make_unique<SamLeagueCard>(layer, value, scale, index, role);
}

void SamLeagueController::PlaySound(const char* clip) const {
  Singleton<AudioManager>::Instance().PlaySound(clip);
}

void SamLeagueController::Toast(const std::string& text) const {
  if (ToastUI::instance) ToastUI::instance->Toast(text, EItemType::IT_None, 3.2f);
}

// Looks the widgets up by path once and keeps plain pointers into the panel. A widget the template
// lacks stays null, so code that uses these fields tests them first.
void SamLeagueController::BindZone() {
  m_Zone = m_Panel->Find("Zone");
  if (!m_Zone) return;
  m_BtnZoneBackToLobby = BindButton(m_Zone, "BtnBackToLobby", [this] { OnBackToLobby(); });
  m_LeagueNameLB = m_Zone->FindComponent<engine::Label>("Info/LeagueName");
  m_LeagueSpr = m_Zone->FindComponent<engine::Sprite>("Info/League");
  m_ClockLB = m_Zone->FindComponent<engine::Label>("Info/Clock");
  m_BtnDetail = BindButton(m_Zone, "Info/BtnDetail", [this] { ShowLeagueDetail(); });
  m_DetailPanel = m_Zone->Find("Detail");
  m_DetailList = m_Zone->Find("Detail/Frame/List");
  BindButton(m_Zone, "Detail/Frame/BtnClose", [this] { HideLeagueDetail(); });
  // The list node carries the scroll view, while its Content child holds the rows that ShowBXH
  // destroys and creates again.
  if (engine::Node* list = m_Zone->Find("Standings/List")) {
    m_ScrollView = list->Get<engine::ScrollView>();
    m_Content = list->Find("Content");
  }
  m_HappeningGO = m_Zone->Find("Info/Happening");
  m_RoundLB = m_Zone->FindComponent<engine::Label>("Info/Happening/Round");
  m_ScoreLB = m_Zone->FindComponent<engine::Label>("Info/Happening/Score");
  m_YouAvatarSpr = m_Zone->FindComponent<engine::Sprite>("Info/Happening/You/Avatar");
  m_OpponentAvatarSpr = m_Zone->FindComponent<engine::Sprite>("Info/Happening/Opponent/Avatar");
  m_OpponentNameLB = m_Zone->FindComponent<engine::Label>("Info/Happening/Opponent/Name");
  m_BtnCombat = BindButton(m_Zone, "Info/Happening/BtnCombat", [this] { OnCombatLeague(); });
  m_DoneGO = m_Zone->Find("Info/Done");
}

void SamLeagueController::BindRoom() {
  m_Room = m_Panel->Find("Room");
  if (!m_Room) return;
  m_TableGO = m_Room->Find("Table");
  m_RoomScoreLB = m_Room->FindComponent<engine::Label>("MatchInfo/Score");
  m_RoomOpponentLB = m_Room->FindComponent<engine::Label>("MatchInfo/Opponent");
  m_ResultPanel = m_Room->Find("Result");
  // The array is indexed by seat number, so it has a slot for every possible seat although the
  // league uses only 0 and 2. A slot without a sprite stays null.
  for (int s = 0; s < MAX_PLAYER; ++s) {
    m_ResultSpr[static_cast<size_t>(s)] =
        m_TableGO ? m_TableGO->FindComponent<engine::Sprite>("Finish/Result" + std::to_string(s))
                  : nullptr;
  }
  BindButton(m_Room, "Result/Frame/BtnBXH", [this] { OnGoToBXH(); });
}

// The dump callback holds a pointer to this controller, so it is removed before anything else
// goes. The table is taken down before the panel because it was built on a node inside that panel.
void SamLeagueController::Destroy() {
  DumpSections::Remove("controller");
  m_Actions.StopAll();
  DestroyTable();
  if (m_Panel) m_Panel->Destroy();
  m_Panel = nullptr;
  m_bMatchPlaying = false;
  // These fields own nothing and point into the panel just destroyed. Clearing them makes
  // ZoneShown, RoomShown and DetailShown answer false instead of reading dead nodes.
  m_Zone = m_Room = m_TableGO = m_DetailPanel = m_DetailList = m_Content = nullptr;
  m_HappeningGO = m_DoneGO = m_ResultPanel = nullptr;
  m_LeagueNameLB = m_ClockLB = m_RoundLB = m_ScoreLB = m_OpponentNameLB = nullptr;
  m_RoomScoreLB = m_RoomOpponentLB = nullptr;
  m_LeagueSpr = m_YouAvatarSpr = m_OpponentAvatarSpr = nullptr;
  m_BtnDetail = m_BtnCombat = m_BtnZoneBackToLobby = nullptr;
  m_ResultSpr = {};
  m_ScrollView = nullptr;
}

void SamLeagueController::Update(float delta) {
  if (!m_Panel) return;
  UpdateMatch(delta);
  UpdateSeasonClock();
  LeagueDataController& data = Data();
  // The flag is cleared before the rebuild, so one season change is handled once. The player is
  // moved to the zone even from the room; a hand begun in the old season is left out of the
  // counters by FinishLeagueHand.
  if (data.g_bNotifyResetLeague) {
    data.g_bNotifyResetLeague = false;
    ResetLeagueUI();
    BackToZone();
  }
}

// FinishLeagueHand clears m_bMatchPlaying, so a pause after the end of a hand does not store it as
// lost again.
void SamLeagueController::SaveData() {
  if (m_bMatchPlaying) Data().SaveHandInProgress();
}

// Compares whole seconds, so the label is written when the second changes and not every frame:
// 59.9 and 59.1 both become 59, and the second call returns early.
void SamLeagueController::UpdateSeasonClock() {
  const double left = std::trunc(Data().fTimerRunningLeague);
  if (left == fTimerRunningLeague) return;
  fTimerRunningLeague = left;
  if (m_ClockLB) m_ClockLB->SetText(TEXT_CLOCK + TimeFormat::FormatWithColon(left));
}

void SamLeagueController::CreateZone() {
  ResetLeagueUI();
  UpdateSeasonClock();
}

// The league's name and badge are set only here, because they follow the league and not the round;
// BackToZone refreshes just the standings and the status.
void SamLeagueController::ResetLeagueUI() {
  LeagueDataController& data = Data();
  if (m_LeagueNameLB) m_LeagueNameLB->SetText(data.GetLeagueNameUpperCase());
  if (m_LeagueSpr) m_LeagueSpr->SetSprite(LeagueDataController::GetLeagueSprite(data.g_LeagueId));
  ShowBXH();
  ShowLeagueStatus();
}

// Row numbers come from the position in g_Players, not from g_CurRank, so the list must already be
// in standings order. The old rows are destroyed first, or they would pile up, and the grid is
// laid out before the scroll position is reset.
void SamLeagueController::ShowBXH() {
  if (!m_Content) return;
  m_Content->DestroyChildren();
  LeagueDataController& data = Data();
  int index = 0;
  for (const tagPlayerInLeague& member : data.g_Players) AddRow(member, index++, data.g_RoundId);
  if (auto* grid = m_Content->Get<engine::Grid>()) grid->Reposition();
  if (m_ScrollView) m_ScrollView->ResetPosition();
}

void SamLeagueController::AddRow(const tagPlayerInLeague& member, int index, int round) {
  engine::Node* row = Singleton<ResourceManager>::Instance().Instantiate(ROW_PREFAB, m_Content);
  if (!row) return;
  const int number = index + 1;
  row->set_name("Row_" + std::to_string(number));
  // Odd row numbers in the fainter white, even ones in the brighter.
  row->color = number % 2 == 1 ? Config::FRAME_ITEM_4 : Config::FRAME_ITEM_3;
  const bool you = member.g_IDInfo == 0;
  // The current round is not finished, so it is left out. In round 4 a member has played 3 rounds,
  // which is 21 hands at seven per match; with 12 points the Lost column shows 9.
  const int played = round - 1;
  SetText(row, "Rank", std::to_string(number) + ".");
  SetText(row, "Name", member.g_Name);
  SetText(row, "Played", std::to_string(played));
  SetText(row, "Won", std::to_string(member.g_Point));
  SetText(row, "Lost",
          std::to_string(played * LeagueDataController::NUM_HAND_PER_MATCH - member.g_Point));
  SetText(row, "Points", std::to_string(member.g_Point));
  SetText(row, "Move", MoveText(member.g_OffsetRank));
  // The offset is the old rank minus the new one: a move from 9 to 6 gives 3, so the row shows
  // "league_up" beside a "3".
  SetSprite(row, "Marker",
            member.g_OffsetRank > 0   ? "league_up"
            : member.g_OffsetRank < 0 ? "league_down"
                                      : "league_same");
  // The player's avatar comes from PlayerInfoController and not from the league record, so the row
  // shows the one now in use.
  SetSprite(
      row, "Avatar",
      Avatar(you ? Singleton<PlayerInfoController>::Instance().g_AvatarID : member.g_AvatarId));
  if (engine::Node* mark = row->Find("You")) mark->SetActive(you);
  if (you) {
    // Dark text on the gold highlight.
    for (const char* path : {"Rank", "Name", "Played", "Won", "Lost", "Points", "Move"}) {
      if (engine::Node* n = row->Find(path)) n->color = engine::Color{0.35f, 0.06f, 0.f, 1.f};
    }
  }
  if (engine::Node* move = row->Find("Move")) {
    // The player's own row keeps the dark colour set just above, which this block would otherwise
    // overwrite.
    if (!you) {
      move->color = member.g_OffsetRank > 0   ? engine::Color{0.61f, 1.f, 0.34f, 1.f}
                    : member.g_OffsetRank < 0 ? engine::Color{1.f, 0.48f, 0.42f, 1.f}
                                              : engine::Color::White();
    }
  }
}

// The block for a running match and the one for a finished season exclude each other, while the
// prizes below are filled in both cases.
void SamLeagueController::ShowLeagueStatus() {
  LeagueDataController& data = Data();
  const bool happening = data.g_LeagueStatus == LeagueDataController::LEAGUE_STATUS_HAPPENNING;
  if (m_HappeningGO) m_HappeningGO->SetActive(happening);
  if (m_DoneGO) m_DoneGO->SetActive(!happening);
  if (happening) {
    if (m_RoundLB) m_RoundLB->SetText(RoundText(data.g_RoundId));
    // Losses are not stored but derived: 5 hands played with 3 won gives "3 - 2".
    if (m_ScoreLB)
      m_ScoreLB->SetText(ScoreText(data.g_WinHandNum, data.g_HandNum - data.g_WinHandNum));
    if (m_YouAvatarSpr)
      m_YouAvatarSpr->SetSprite(Avatar(Singleton<PlayerInfoController>::Instance().g_AvatarID));
    const tagPlayerInLeague* opponent = data.GetOpponent();
    // With no opponent the name is emptied, so an earlier one does not linger, while the avatar
    // sprite is left as it was.
    if (m_OpponentNameLB) m_OpponentNameLB->SetText(opponent ? opponent->g_Name : std::string());
    if (m_OpponentAvatarSpr && opponent)
      m_OpponentAvatarSpr->SetSprite(Avatar(opponent->g_AvatarId));
  }
  const int id = data.g_LeagueId;
  FillPrize("Info/Prizes/Top1", league::Top1Reward(id).g_Gold, league::Top1Reward(id).g_Diamond);
  FillPrize("Info/Prizes/Top2", league::Top2Reward(id).g_Gold, league::Top2Reward(id).g_Diamond);
  FillPrize("Info/Prizes/Top3_5", league::Top3_5Reward(id).g_Gold,
            league::Top3_5Reward(id).g_Diamond);
  SetText(m_Zone, "Info/Prizes/Top1/Rank", "Hạng 1");
  SetText(m_Zone, "Info/Prizes/Top2/Rank", "Hạng 2");
  SetText(m_Zone, "Info/Prizes/Top3_5/Rank", "Hạng 3 - 5");
}

void SamLeagueController::FillPrize(const std::string& path, int gold, int diamond) {
  engine::Node* row = m_Zone ? m_Zone->Find(path) : nullptr;
  if (!row) return;
  FormatNumber& format = Singleton<FormatNumber>::Instance();
  SetText(row, "Gold", format.FormatShorter(gold));
  SetText(row, "Diamond", "+" + format.FormatShorter(diamond));
  // With no diamonds the text and its icon are both hidden, so the "+0" written above is not seen.
  // Setting the state both ways brings them back when a later league does pay diamonds.
  for (const char* part : {"Diamond", "DiamondIcon"}) {
    if (engine::Node* n = row->Find(part)) n->SetActive(diamond > 0);
  }
}

void SamLeagueController::ShowLeagueDetail() {
  if (!m_DetailPanel) return;
  m_DetailPanel->SetActive(true);
  if (!m_DetailList) return;
  // The rows are built anew at every opening, so those of the last opening have to go first.
  m_DetailList->DestroyChildren();
  FormatNumber& format = Singleton<FormatNumber>::Instance();
  for (int id = 0; id < LeagueDataController::NUM_LEAGUE; ++id) {
    engine::Node* row =
        Singleton<ResourceManager>::Instance().Instantiate(DETAIL_ROW_PREFAB, m_DetailList);
    if (!row) continue;
    row->set_name("League_" + std::to_string(id));
    // The list shows the first-place prize of each league and no other.
    const tagRIL& prize = league::Top1Reward(id);
    SetSprite(row, "League", LeagueDataController::GetLeagueSprite(id));
    SetText(row, "Name", LeagueDataController::GetLeagueNameUpperCase(id));
    SetText(row, "Gold", "+" + format.FormatShorter(prize.g_Gold));
    SetText(row, "Diamond", "+" + format.FormatShorter(prize.g_Diamond));
  }
  if (auto* grid = m_DetailList->Get<engine::Grid>()) grid->Reposition();
}

void SamLeagueController::HideLeagueDetail() {
  if (m_DetailPanel) m_DetailPanel->SetActive(false);
}

// Hands played in the room change the score and may change the standings, so both are filled again
// on the way back.
void SamLeagueController::BackToZone() {
  if (m_Zone) m_Zone->SetActive(true);
  if (m_Room) m_Room->SetActive(false);
  ShowBXH();
  ShowLeagueStatus();
}

void SamLeagueController::OnBackToZone() {
  BackToZone();
}

void SamLeagueController::OnGoToBXH() {
  // The result panel is closed first so that it is not still up when the room is next shown. The
  // switch is skipped if the zone is already visible.
  if (m_ResultPanel) m_ResultPanel->SetActive(false);
  if (!ZoneShown()) BackToZone();
}

void SamLeagueController::OnCombatLeague() {
  if (Data().g_LeagueStatus != LeagueDataController::LEAGUE_STATUS_HAPPENNING) return;
  if (m_Zone) m_Zone->SetActive(false);
  if (m_Room) m_Room->SetActive(true);
  UpdateMatchScoreInRoomUI();
  const tagPlayerInLeague* opponent = Data().GetOpponent();
  if (m_RoomOpponentLB) m_RoomOpponentLB->SetText(opponent ? opponent->g_Name : std::string());
  SetBackToLobbyEnabled(true);
  // Without this state OnStartBtn would ignore the start button shown below.
  SetTableState(STATE_NEW_MATCH);
  ResetMatch();
  ShowButtonStart(true);
  ShowButtonControl(false);
  if (m_ResultPanel) m_ResultPanel->SetActive(false);
  for (const int s : {0, 2}) {
    if (MatchSeat* seat = Seat(s)) seat->m_Transform->position = Layout().seats[s].waiting;
  }
  // The seats are made again because the opponent and both ranks can differ from those of the last
  // visit; CreatePlayer reads the current ones.
  RemoveSeat(0);
  RemoveSeat(2);
  CreatePlayer();
}

void SamLeagueController::UpdateMatchScoreInRoomUI() {
  const LeagueDataController& data = Data();
  if (m_RoomScoreLB) {
    m_RoomScoreLB->SetText(ScoreText(data.g_WinHandNum, data.g_HandNum - data.g_WinHandNum));
  }
}

void SamLeagueController::ShowButtonStart(bool show) {
  if (m_BtnStart) m_BtnStart->node()->SetActive(show);
}

// A click counts only while the table waits for a match, the room is visible and the season is
// running.
void SamLeagueController::OnStartBtn() {
  if (TableState() != STATE_NEW_MATCH || !RoomShown()) return;
  LeagueDataController& data = Data();
  if (data.g_LeagueStatus != LeagueDataController::LEAGUE_STATUS_HAPPENNING) return;
  // The flag and the season number are set before StartMatch, so SaveData covers the hand from its
  // start and FinishLeagueHand can tell which season it belongs to.
  m_bMatchPlaying = true;
  m_HandSeason = data.g_LeagueNumId;
  // Stored as lost until it ends: a hand cut short by the application's end counts once.
  data.SaveHandInProgress();
  m_Winner = -1;
  StartMatch();
}

void SamLeagueController::DealCard() {
  const LeagueDataController& data = Data();
  const tagPlayerInLeague* opponent = Data().GetOpponent();
  // With two hands already played, an opponent of weight 100 gets the favoured deal with
  // probability 100 / 500, or one in five; otherwise the deal is plain. A missing opponent counts
  // as weight 0.
  switch (league::ChooseDeal(data.g_HandNum, data.g_RoundId, opponent ? opponent->g_WinPercent : 0,
                             engine::Random::Get())) {
    case league::DealChoice::kFavourPlayer:
      ControlDealCard(0);
      break;
    case league::DealChoice::kFavourOpponent:
      ControlDealCard(2);
      break;
    case league::DealChoice::kPlain:
      DealPlainCards();
      break;
  }
  SortAllHands();
  PlayDeal();
}

// The answer means something only after FinishLeagueHand has set m_Winner: the -1 of a hand still
// in play also reads as lost.
bool SamLeagueController::LocalPlayerLost() const {
  return m_Winner != 0;
}

bool SamLeagueController::IsPenaltyCard(int seat, uint8_t card) const {
  // Only an instant win marks the loser's twos and four-of-a-kinds.
  const int special = State().m_WinnerSpecial;
  if (special < 0 || seat == special) return false;
  // The check takes the seat's whole hand, since a single card cannot show that it is part of a
  // four-of-a-kind.
  const CardList& hand = Hand(seat);
  const match::RemainCard remain =
      match::DoCheckRemainCard({hand.data(), static_cast<size_t>(hand.size())});
  return remain.g_ListCardMarks.contains(card);
}

// The three ends of a hand differ only in the function that works out the outcome. Each stops play
// first and leaves applying the result and counting the hand to FinishLeagueHand.
void SamLeagueController::DoFinishMatch() {
  StopMatchPlaying(false);
  FinishLeagueHand(match::TwoSeatFinishMatch(State()));
}

void SamLeagueController::DoFinishMatchByNotifySam(bool win) {
  StopMatchPlaying(false);
  FinishLeagueHand(match::TwoSeatFinishNotifySam(State(), win));
}

void SamLeagueController::DoFinishSpecial() {
  StopMatchPlaying(false);
  FinishLeagueHand(match::TwoSeatFinishSpecial(State()));
}

// Applies the outcome, counts the hand and queues the timed steps that follow. Clearing
// m_bMatchPlaying here keeps SaveData from storing the finished hand as lost.
void SamLeagueController::FinishLeagueHand(const match::TwoSeatOutcome& outcome) {
  match::ApplyTwoSeatOutcome(MutableState(), outcome);
  m_Winner = outcome.winner;
  m_bMatchPlaying = false;
  LeagueDataController& data = Data();
  // A season that ended during the hand took its opponent with it: the hand counts nowhere.
  const bool counted = m_HandSeason == data.g_LeagueNumId;
  bool complete = false;
  // Copies for the result panel, which opens seconds later: by then UpdateLeague may have moved
  // the season to another round and opponent.
  int round = data.g_RoundId, won = data.g_WinHandNum;
  std::string name;
  int avatar = 1;
  if (counted) {
    ++data.g_HandNum;
    if (m_Winner == 0) {
      ++data.g_WinHandNum;
      Singleton<PlayerInfoController>::Instance().HandleExpSamLeague();
    }
    won = data.g_WinHandNum;
    round = data.g_RoundId;
    if (const tagPlayerInLeague* opponent = data.GetOpponent()) {
      name = opponent->g_Name;
      avatar = opponent->g_AvatarId;
    }
    UpdateMatchScoreInRoomUI();
    data.SaveHandNum();
    complete = data.g_HandNum >= LeagueDataController::NUM_HAND_PER_MATCH;
    // Comes last, after the score has been shown and saved and the copies have been taken, because
    // it closes the round that those values describe.
    if (complete) data.UpdateLeague();
  }
  // An uncounted hand gives 0 and the last hand gives the full match length, so neither passes the
  // advert test below; the fourth hand gives 4 and does. The value is fixed now, since the
  // counters may change before the delayed step runs.
  const int h =
      counted ? (complete ? LeagueDataController::NUM_HAND_PER_MATCH : data.g_HandNum) : 0;
  ShowCardRemainWhenFinish(SHOW_CARD_REMAIN_DELAY);
  DelayAction(SHOW_RESULT_DELAY, [this] {
    for (int s = 0; s < MAX_PLAYER; ++s) {
      MatchSeat* seat = Seat(s);
      if (!seat) continue;
      seat->SetWinner(s == m_Winner);
      // Only the winner is carried over into this outcome; the sprite's other input is the table
      // state. A seat with no sprite, or an empty sprite name, shows no result.
      match::TwoSeatOutcome o;
      o.winner = m_Winner;
      const char* sprite = match::TwoSeatResultSprite(State(), o, s);
      if (engine::Sprite* spr = m_ResultSpr[static_cast<size_t>(s)]; spr && *sprite) {
        spr->SetSprite(sprite);
        spr->node()->position = Layout().seats[s].waiting;
        spr->node()->SetActive(true);
      }
    }
  });
  DelayAction(INTERSTITIAL_DELAY, [h] {
    // Hands 2, 4 and 6 of a league match, from the second launch.
    if (h % 2 == 0 && h > 0 && h < LeagueDataController::NUM_HAND_PER_MATCH &&
        Singleton<PlayerRole>::Instance().g_CountLauch > 1) {
      Singleton<AdsController>::Instance().ShowInterstitialAd();
    }
  });
  // The values are captured by copy, so the panel shows the match just played. A complete match
  // stops at that panel, and any other hand leads on to the next one.
  DelayAction(NEXT_HAND_DELAY, [this, complete, round, won, name, avatar] {
    if (complete) {
      ShowResultPanel(round, won, name, avatar);
      return;
    }
    SetBackToLobbyEnabled(true);
    OnNewMatch(NEW_MATCH_WAIT);
  });
}

void SamLeagueController::ShowResultPanel(int round, int won, const std::string& name,
                                          int avatarId) {
  if (!m_ResultPanel) return;
  SetBackToLobbyEnabled(true);
  m_ResultPanel->SetActive(true);
  // Counts the losses from the full match length, so the method fits only a completed match. With
  // seven hands there is no draw: 4 won gives "4 - 3", gains of +4 and +3 and the mark on the
  // player's side, while 3 won puts it on the opponent's.
  const int lost = LeagueDataController::NUM_HAND_PER_MATCH - won;
  SetText(m_ResultPanel, "Frame/Title/Text", RoundText(round));
  SetText(m_ResultPanel, "Frame/Score", ScoreText(won, lost));
  SetText(m_ResultPanel, "Frame/Opponent/Name", name);
  SetSprite(m_ResultPanel, "Frame/Opponent/Avatar", Avatar(avatarId));
  SetSprite(m_ResultPanel, "Frame/You/Avatar",
            Avatar(Singleton<PlayerInfoController>::Instance().g_AvatarID));
  SetText(m_ResultPanel, "Frame/You/Gain", "+" + std::to_string(won));
  SetText(m_ResultPanel, "Frame/Opponent/Gain", "+" + std::to_string(lost));
  if (engine::Node* mark = m_ResultPanel->Find("Frame/You/Winner")) mark->SetActive(won >= lost);
  if (engine::Node* mark = m_ResultPanel->Find("Frame/Opponent/Winner")) {
    mark->SetActive(won < lost);
  }
}

void SamLeagueController::HideResultSprites() {
  for (engine::Sprite* spr : m_ResultSpr) {
    if (spr) spr->node()->SetActive(false);
  }
}

// Without this the result sprites of the last hand would stay over the next one.
void SamLeagueController::OnResetMatch() {
  HideResultSprites();
}

// The league's panel is taken down before the lobby is opened, and nothing is opened if there is
// no Main instance.
void SamLeagueController::OnBackToLobby() {
  Destroy();
  if (Main::Instance) Main::Instance->GoToLobby();
}
