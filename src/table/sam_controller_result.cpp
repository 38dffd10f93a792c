// The classic table's ends of a match: the three settlements, ranks, the reports to the profile
// and the daily missions, the results at the seats, the results board with its double-gold
// offer, and the interstitial cadence.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "platform/prefs.hpp"
#include "services/ads_controller.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/format_number.hpp"
#include "services/match_wins.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "table/sam_controller.hpp"

#include <algorithm>
#include "table/table_bet_option_controller.hpp"

namespace {

constexpr const char* kBoard = "BoardResult";
constexpr const char* kRows = "BoardResult/Base/Rows/Row";
// Result labels at seats 0 and 2 start right of the result sprite's overhang beyond this width.
constexpr float kResultSpriteBase = 100.f;
constexpr float kBoardCardStep = 36.f;
constexpr float kBoardCardStart = -100.f;
constexpr float kBoardCardWidth = 76.f;  // a card view's box before its scale
constexpr float kBoardCardMargin = 14.f;

std::string Amount(int64_t amount) {
  return Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

}  // namespace

// ------------------------------------------------------------------ the settlements

SamSettlement::Hands SamController::SettlementHands() const {
  SamSettlement::Hands hands;
  const auto spans = State().Hands();
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (Occupied(s)) hands[s] = spans[s];
  }
  return hands;
}

void SamController::DoFinishMatch() {
  StopMatchPlaying(true);
  platform::Prefs::SetInt(KEY_MATCHPLAYING, 0);
  const int winner = State().m_FightTurn;
  MutableState().m_Winner = winner;
  const match::SeatState* w = State().Seat(winner);
  const int penalty = w && w->g_bNotifyOne ? DoFindPlayerPenaltyByOne() : -1;
  const auto result =
      SamSettlement::FinishMatch(SettlementHands(), winner, m_Bet, LastPlayTwosOnly(), penalty);
  ApplySettlement(result);
  Singleton<DailyMissionManager>::Instance().HandleGameSam(false, true, result.change[0], false,
                                                           false);
  FinishSettlement(1.5f, 3.f, 7.f);
}

void SamController::DoFinishSpecial() {
  StopMatchPlaying(true);
  platform::Prefs::SetInt(KEY_MATCHPLAYING, 0);
  const int winner = State().m_WinnerSpecial;
  MutableState().m_Winner = winner;
  const auto result = SamSettlement::FinishSpecial(SettlementHands(), winner, m_Bet);
  ApplySettlement(result);
  Singleton<DailyMissionManager>::Instance().HandleGameSam(winner == 0, true, result.change[0],
                                                           false, false);
  FinishSettlement(0.75f, 3.f, 8.f);
}

void SamController::DoFinishMatchByNotifySam(bool win) {
  StopMatchPlaying(true);
  platform::Prefs::SetInt(KEY_MATCHPLAYING, 0);
  const match::MatchState& m = State();
  const int announcer = m.m_PlayerIdNotifySam;
  // Going out on twos breaks the promise.
  const bool success = win && !LastPlayTwosOnly();
  // The seat whose play beat the announcer won the match and leads the next one.
  const int winner = win                                  ? announcer
                     : Occupied(m.currentPlayerBlockCard) ? m.currentPlayerBlockCard
                                                          : m.m_FightTurn;
  MutableState().m_Winner = winner;
  const auto result =
      SamSettlement::FinishNotifySam(SettlementHands(), announcer, m_Mode, m_Bet, success);
  if (success && announcer == 0) {
    Singleton<DailyMissionManager>::Instance().HandleGameSam(false, true, result.change[0], false,
                                                             true);
  }
  ApplySettlement(result);
  FinishSettlement(1.5f, 3.f, 7.f);
}

void SamController::ApplySettlement(const SamSettlement::Result& result) {
  for (int s = 0; s < MAX_PLAYER; ++s) {
    SamPlayer* p = Player(s);
    if (!p) continue;
    p->g_lGoldChange = result.change[s];
    p->SetRemainCard(result.remain[s]);
    MutableState().seats[s].g_bPenaltyByOne = s == result.penaltyByOne;
    const int64_t before = p->CurrentGold();
    p->UpdateGold(p->g_lGoldChange);
    // A loser short of gold pays what it has: the results show what really moved.
    m_GoldMoved[s] = p->g_lGold - before;
    p->UpdateUILabelGold();
  }
  CalculateRank();
  const SamPlayer* local = Player(0);
  Singleton<PlayerInfoController>::Instance().HandleStatistic(m_Mode,
                                                              local ? local->g_lGoldChange : 0);
  if (State().m_Winner == 0) MatchWins::LocalPlayerWon(Config::GAME_ID_SAM, m_Mode);
}

void SamController::CalculateRank() {
  std::array<std::optional<int64_t>, MAX_PLAYER> changes;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (const SamPlayer* p = Player(s)) changes[s] = p->g_lGoldChange;
  }
  const auto ranks = SamSettlement::CalculateRank(changes);
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (SamPlayer* p = Player(s)) p->g_Rank = ranks[s];
  }
}

void SamController::FinishSettlement(float cardsDelay, float resultDelay, float boardDelay) {
  ShowCardRemainWhenFinish(cardsDelay);
  ShowResult(resultDelay);
  ShowBoardResult(boardDelay);
}

bool SamController::AnyGoldChange() const {
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (const SamPlayer* p = Player(s); p && p->g_lGoldChange != 0) return true;
  }
  return false;
}

bool SamController::LocalPlayerLost() const {
  const SamPlayer* local = Player(0);
  if (!local) return true;
  // A match settled without moving gold is lost by everyone but its winner.
  return AnyGoldChange() ? local->g_lGoldChange < 0 : State().m_Winner != 0;
}

bool SamController::IsPenaltyCard(int seat, uint8_t card) const {
  const SamPlayer* p = Player(seat);
  return p && p->g_ListCardMarks.contains(card);
}

SamSettlement::SeatOutcome SamController::Outcome(int seat) const {
  SamSettlement::SeatOutcome o;
  const SamPlayer* p = Player(seat);
  if (!p) return o;
  o.change = p->g_lGoldChange;
  o.notifySam = State().m_MatchMode == MATCH_NOTIFY_SAM;
  o.announcer = seat == State().m_PlayerIdNotifySam;
  o.penaltyByOne = State().seats[seat].g_bPenaltyByOne;
  o.cardsLeft = Hand(seat).size();
  return o;
}

// ------------------------------------------------------------------ results at the seats

void SamController::ShowResult(float delay) {
  DelayAction(delay, [this] {
    const bool anyChange = AnyGoldChange();
    for (int s = 0; s < MAX_PLAYER; ++s) {
      SamPlayer* p = Player(s);
      if (!p) continue;
      const int64_t change = p->g_lGoldChange;
      p->SetWinner(anyChange ? change > 0 : s == State().m_Winner);
      const char* sprite = SamSettlement::ResultSprite(Outcome(s));
      float overhang = 0.f;
      if (engine::Sprite* spr = m_ResultSpr[s]; spr && *sprite) {
        spr->SetSprite(sprite);
        spr->node()->position = Layout().seats[s].waiting;
        spr->node()->SetActive(true);
        overhang = std::max(0.f, spr->node()->size.x - kResultSpriteBase) / 2.f;
      }
      const int64_t moved = m_GoldMoved[s];
      if (moved == 0) continue;
      engine::Vec2 start = Layout().seats[s].gold_label;
      if (s == 0 || s == 2) start.x += overhang;
      ShowGoldLabel(s, moved > 0 ? moved : -moved, moved > 0, start, 0.f);
    }
  });
}

void SamController::HideResultSprites() {
  for (engine::Sprite* spr : m_ResultSpr) {
    if (spr) spr->node()->SetActive(false);
  }
}

// ------------------------------------------------------------------ the results board

void SamController::BindBoardWidgets() {
  m_BoardResultGO = m_Root->Find(kBoard);
  m_BtnCloseBoard = m_Root->FindComponent<engine::Button>("BoardResult/Base/BtnClose");
  m_BtnContinueBoard = m_Root->FindComponent<engine::Button>("BoardResult/Base/BtnContinue");
  if (m_BtnContinueBoard) m_BtnContinueBoard->on_click = [this] { OnCloseBoardResult(); };
  for (int r = 0; r < MAX_PLAYER; ++r) {
    const std::string row = kRows + std::to_string(r);
    if (auto* x2 = m_Root->FindComponent<engine::Button>(row + "/Offer/BtnX2")) {
      x2->on_click = [this] { OnClaimx2Gold(); };
    }
  }
  if (m_BoardResultGO) m_BoardResultGO->SetActive(false);
  m_BoardRows = {};
  m_BoardFrame = {};
  if (engine::Node* base = m_Root->Find("BoardResult/Base")) {
    m_BoardFrame.base_height = base->size.y;
    if (engine::Node* glow = base->Find("Glow")) m_BoardFrame.glow_y = glow->position.y;
    if (m_BtnContinueBoard) m_BoardFrame.continue_y = m_BtnContinueBoard->node()->position.y;
  }
  for (int r = 0; r < MAX_PLAYER; ++r) {
    if (engine::Node* row = m_Root->Find(kRows + std::to_string(r))) {
      m_BoardFrame.row_y[static_cast<size_t>(r)] = row->position.y;
    }
  }
}

void SamController::FitBoardToRows(int rows) {
  engine::Node* base = m_Root->Find("BoardResult/Base");
  if (!base || rows < 1 || m_BoardFrame.base_height <= 0.f) return;
  const BoardFrame& f = m_BoardFrame;
  const float step = f.row_y[0] - f.row_y[1];
  const float cut = step * static_cast<float>(MAX_PLAYER - rows);
  base->size.y = f.base_height - cut;
  // The rows close up around the middle; what hangs from the frame's edges follows them.
  for (int r = 0; r < MAX_PLAYER; ++r) {
    if (engine::Node* row = m_Root->Find(kRows + std::to_string(r))) {
      row->position.y = f.row_y[static_cast<size_t>(r)] - cut / 2;
    }
  }
  if (engine::Node* glow = base->Find("Glow")) glow->position.y = f.glow_y - cut / 2;
  if (m_BtnContinueBoard) m_BtnContinueBoard->node()->position.y = f.continue_y + cut / 2;
}

bool SamController::BoardShown() const {
  return m_BoardResultGO && m_BoardResultGO->active();
}

void SamController::ShowBoardResult(float delay) {
  DelayAction(delay, [this] {
    if (!m_BoardResultGO) return;
    DestroyBoardCards();
    m_BoardRows = {};
    for (int r = 0; r < MAX_PLAYER; ++r) {
      if (engine::Node* row = m_Root->Find(kRows + std::to_string(r))) row->SetActive(false);
    }
    int rows = 0;
    for (int s = 0; s < MAX_PLAYER; ++s) {
      const SamPlayer* p = Player(s);
      if (p && p->g_Rank >= 0 && p->g_Rank < MAX_PLAYER) {
        FillBoardRow(p->g_Rank, s);
        ++rows;
      }
    }
    FitBoardToRows(rows);
    m_BoardResultGO->SetActive(true);
    if (m_BtnCloseBoard) m_BtnCloseBoard->on_click = [this] { OnCloseBoardResult(); };
    ResetMatch();
  });
}

void SamController::FillBoardRow(int rank, int seat) {
  const SamPlayer* p = Player(seat);
  engine::Node* row = m_Root->Find(kRows + std::to_string(rank));
  if (!p || !row) return;
  row->SetActive(true);
  BoardRow& data = m_BoardRows[static_cast<size_t>(rank)];
  data.seat = seat;
  data.change = m_GoldMoved[seat];
  data.offer = false;
  const SamSettlement::SeatOutcome outcome = Outcome(seat);
  const int64_t change = data.change;
  bool showCards = false;
  std::string text;
  std::string sprite;
  if (rank == 0) {
    text = "+" + Amount(change);
    sprite = outcome.notifySam && outcome.announcer ? SamSettlement::TXT_THANGSAM
                                                    : SamSettlement::TXT_THANG;
  } else if (outcome.change < 0) {
    text = "-" + Amount(-change);
    sprite = SamSettlement::ResultSprite(outcome);
    showCards = true;
  } else if (rank == MAX_PLAYER - 1 || change > 0) {
    text = "+" + Amount(change);
    sprite = SamSettlement::TXT_THANG;
  } else {
    text = "0";
  }
  if (rank == MAX_PLAYER - 1) showCards = true;
  data.sprite = sprite;

  if (auto* avatar = row->FindComponent<engine::Sprite>("Avatar/Image")) {
    avatar->SetSprite("avatar_id_" + std::to_string(p->g_AvatarId));
  }
  if (auto* name = row->FindComponent<engine::Label>("Name")) name->SetText(p->g_Name);
  if (auto* gold = row->FindComponent<engine::Label>("Gold/Label")) {
    gold->SetText(text);
    // Losses in the table's red, wins in its gold.
    const engine::Node* look = change < 0 ? m_LoseLabelGO[0] : m_WinLabelGO[0];
    if (look) gold->node()->color = look->color;
  }
  if (auto* frame = row->FindComponent<engine::Sprite>("Frame")) {
    frame->SetSprite(seat == 0 ? "board_row_me" : "board_row");
  }
  if (auto* result = row->FindComponent<engine::Sprite>("Result")) {
    result->node()->SetActive(!sprite.empty());
    if (!sprite.empty()) result->SetSprite(sprite);
  }
  engine::Node* offer = row->Find("Offer");
  const bool offerDue = rank == 0 && seat == 0 && change >= X2_GOLD_MIN && change <= X2_GOLD_MAX &&
                        Singleton<PlayerRole>::Instance().g_CountLauch >= 2;
  if (offerDue) {
    m_x2Gold = change;
    m_x2BonusDiamond = engine::Random::Real(0.f, 1.f) > 0.8f ? 2 : 1;
    data.offer = true;
    if (auto* l = row->FindComponent<engine::Label>("Offer/X2Gold"))
      l->SetText("+" + Amount(change));
    if (auto* l = row->FindComponent<engine::Label>("Offer/X2Diamond")) {
      l->SetText("+" + std::to_string(m_x2BonusDiamond));
    }
  }
  if (offer) offer->SetActive(offerDue);
  engine::Node* cards = row->Find("Cards");
  if (!cards) return;
  cards->SetActive(showCards);
  if (!showCards) return;
  // A long row closes up so that its last card stays inside the row's frame.
  const CardList& hand = Hand(seat);
  const int count = hand.size();
  const float card_half = 0.5f * Layout().board_scale * kBoardCardWidth;
  const float last_max = 0.5f * row->Width() - cards->position.x - kBoardCardMargin - card_half;
  const float step =
      count > 1
          ? std::min(kBoardCardStep, (last_max - kBoardCardStart) / static_cast<float>(count - 1))
          : kBoardCardStep;
  for (int k = 0; k < count; ++k) {
    const uint8_t value = hand[k];
    auto view = NewCard(cards, value, Layout().board_scale, k, CARD_SHOW);
    view->m_Transform->position = {step * static_cast<float>(k) + kBoardCardStart, 0.f};
    view->SetOrder(k);
    view->SetMark(IsPenaltyCard(seat, value));
    m_ListCardBoard.push_back(std::move(view));
  }
}

void SamController::DestroyBoardCards() {
  for (auto& v : m_ListCardBoard) {
    if (v) v->Destroy();
  }
  m_ListCardBoard.clear();
}

void SamController::OnCloseBoardResult() {
  if (!BoardShown()) return;
  m_BoardResultGO->SetActive(false);
  autoplay_board_ = 0.f;
  ShowAds(0.5f);
  OnNewMatch(1.5f);
}

void SamController::ShowAds(float delay) {
  DelayAction(delay, [] {
    PlayerRole& role = Singleton<PlayerRole>::Instance();
    role.g_CountNumberMatchForShowAds += 1;
    if (role.g_CountLauch > 1 && role.g_CountNumberMatchForShowAds % ADS_EVERY_BOARDS == 0) {
      Singleton<AdsController>::Instance().ShowAdsVideo();
    }
  });
}

void SamController::UpdateAutoplayBoard(float delta) {
  if (!BoardShown()) {
    autoplay_board_ = 0.f;
    return;
  }
  autoplay_board_ += delta;
  if (autoplay_board_ >= AUTOPLAY_BOARD_LOOK && m_BtnContinueBoard) m_BtnContinueBoard->Click();
}

// ------------------------------------------------------------------ doubling the win

void SamController::OnClaimx2Gold() {
  Singleton<AudioManager>::Instance().PlaySound("click");
  // Pressed while the last video's cool-down runs, the button does nothing.
  if (m_x2Gold <= 0 || Config::WAITTING_TIME_FOR_ADS > 0.f) return;
  m_Video.Request();
}

void SamController::OnProcessRewarded(RewardedVideoRequest::Result result) {
  using R = RewardedVideoRequest::Result;
  m_VideoFinishStatus = result == R::kRewarded ? 3 : result == R::kError ? 2 : 1;
  if (result == R::kRewarded && m_x2Gold > 0) {
    for (int r = 0; r < MAX_PLAYER; ++r) {
      BoardRow& row = m_BoardRows[static_cast<size_t>(r)];
      if (!row.offer) continue;
      row.offer = false;
      row.change = 2 * m_x2Gold;
      const std::string path = kRows + std::to_string(r);
      if (engine::Node* offer = m_Root->Find(path + "/Offer")) offer->SetActive(false);
      if (auto* gold = m_Root->FindComponent<engine::Label>(path + "/Gold/Label")) {
        gold->SetText("+" + Amount(row.change));
      }
    }
    if (SamPlayer* local = Player(0)) {
      local->UpdateGold(m_x2Gold);
      local->UpdateUILabelGold();
      m_GoldMoved[0] += m_x2Gold;
      if (EffectClaimRewardUI::instance) {
        EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold, static_cast<double>(m_x2Gold),
                                                  local->m_Transform->WorldPosition());
      }
    }
    if (m_x2BonusDiamond > 0) {
      Singleton<PlayerRole>::Instance().UpdateDiamond(m_x2BonusDiamond);
      if (EffectClaimRewardUI::instance) {
        EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond, m_x2BonusDiamond);
      }
    }
    m_x2Gold = 0;
    m_x2BonusDiamond = 0;
  }
  m_VideoFinishStatus = 0;
}

// ------------------------------------------------------------------ headless dump

void SamController::DumpSeat(int seat, nlohmann::json& out) const {
  const SamPlayer* p = Player(seat);
  if (!p) return;
  out["gold"] = seat == 0 ? Singleton<PlayerRole>::Instance().GetGold() : p->g_lGold;
  out["gold_change"] = p->g_lGoldChange;
  out["rank"] = p->g_Rank;
  out["penalty_by_one"] = State().seats[seat].g_bPenaltyByOne;
  nlohmann::json marks = nlohmann::json::array();
  for (uint8_t c : p->g_ListCardMarks) marks.push_back(c);
  out["marks"] = marks;
  out["cards_in_view"] = seat == 0 ? static_cast<int>(HandViews().size()) : Hand(seat).size();
}

nlohmann::json SamController::DumpClassic() const {
  nlohmann::json j = DumpMatch();
  j["bet"] = m_Bet;
  j["table_mode"] = m_Mode;
  j["table_name"] = GetTableName(m_Bet);
  j["vip_table"] = m_TableVipGO && m_TableVipGO->active();
  nlohmann::json rows = nlohmann::json::array();
  for (const BoardRow& row : m_BoardRows) {
    if (row.seat < 0) {
      rows.push_back(nullptr);
      continue;
    }
    rows.push_back(
        {{"seat", row.seat}, {"change", row.change}, {"sprite", row.sprite}, {"offer", row.offer}});
  }
  j["board"] = {{"shown", BoardShown()}, {"rows", rows}};
  nlohmann::json blocks = nlohmann::json::array();
  for (const BlockPayment& b : m_BlockPayments) {
    blocks.push_back({{"winner", b.winner}, {"loser", b.loser}, {"amount", b.amount}});
  }
  j["blocks_paid"] = blocks;
  j["x2_gold"] = m_x2Gold;
  j["x2_diamond"] = m_x2BonusDiamond;
  j["bet_dialog"] = m_TableBetOption && m_TableBetOption->Showing();
  j["question"] = m_Question ? m_Question->Dump() : nlohmann::json(nullptr);
  return j;
}
