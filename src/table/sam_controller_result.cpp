// The classic table's ends of a match: the three settlements, ranks, the reports to the profile
// and the daily missions, the results at the seats, the results board and the double-gold
// video, and the interstitial cadence.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "platform/prefs.hpp"
#include "services/ads_controller.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/match_wins.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "table/sam_controller.hpp"
#include "table/table_bet_option_controller.hpp"

namespace {

// Result labels at seats 0 and 2 start right of the result sprite's overhang beyond this width.
constexpr float kResultSpriteBase = 100.f;

}  // namespace

// ------------------------------------------------------------------ the settlements

SamSettlement::Hands SamController::SettlementHands() const {
  // Only occupied seats get a hand; the others keep their default entry, so an index into the
  // result is still the seat number.
  SamSettlement::Hands hands;
  const auto spans = State().Hands();
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (Occupied(s)) hands[s] = spans[s];
  }
  return hands;
}

// Ends an ordinary match: the seat holding the turn is taken as the winner. m_Winner has to be set
// before ApplySettlement, which reads it to record a win of the local player.
void SamController::DoFinishMatch() {
  StopMatchPlaying(true);
  platform::Prefs::SetInt(KEY_MATCHPLAYING, 0);
  const int winner = State().m_FightTurn;
  MutableState().m_Winner = winner;
  const match::SeatState* w = State().Seat(winner);
  // The penalised seat is looked for only when the winner had g_bNotifyOne set. Otherwise -1 goes
  // through the settlement as "nobody", since it equals no seat index.
  const int penalty = w && w->g_bNotifyOne ? DoFindPlayerPenaltyByOne() : -1;
  const auto result =
      SamSettlement::FinishMatch(SettlementHands(), winner, m_Bet, LastPlayTwosOnly(), penalty);
  ApplySettlement(result);
  Singleton<DailyMissionManager>::Instance().HandleGameSam(false, true, result.change[0], false,
                                                           false);
  // All three delays count from this moment: the remaining cards at 1.5, the results at the seats
  // at 3 and the board at 7.
  FinishSettlement(1.5f, 3.f, 7.f);
}

// Ends a match won by m_WinnerSpecial instead of by the turn. Neither a closing play of twos nor a
// penalty seat enters this settlement. The mission report's first flag is set only when seat 0 is
// that winner.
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

// Ends a match in which a seat announced. The winner and the success of the announcement are
// settled apart: if seat 2 announced and went out on twos alone, win is true and seat 2 becomes
// m_Winner, yet success is false and the gold is settled as a failed announcement.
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
  // Unlike the other two endings, this one reports to the missions only when the local player
  // announced and succeeded.
  if (success && announcer == 0) {
    Singleton<DailyMissionManager>::Instance().HandleGameSam(false, true, result.change[0], false,
                                                             true);
  }
  ApplySettlement(result);
  FinishSettlement(1.5f, 3.f, 7.f);
}

// Moves the gold of a finished match and derives what the later steps show. g_lGoldChange keeps
// the change as worked out, for ranks, winner marks and statistics, while m_GoldMoved keeps what
// was really paid, for labels and the board.
void SamController::ApplySettlement(const SamSettlement::Result& result) {
  for (int s = 0; s < MAX_PLAYER; ++s) {
    SamPlayer* p = Player(s);
    // An empty seat keeps its old m_GoldMoved entry; ShowResult and ShowBoardResult skip such
    // seats as well.
    if (!p) continue;
    p->g_lGoldChange = result.change[s];
    p->SetRemainCard(result.remain[s]);
    // Written for each occupied seat, so a mark left by an earlier match is cleared too.
    MutableState().seats[s].g_bPenaltyByOne = s == result.penaltyByOne;
    // Read before UpdateGold changes it. A seat with 3000 and a change of -5000 ends at 0, so its
    // m_GoldMoved is -3000 while its g_lGoldChange stays -5000.
    const int64_t before = p->CurrentGold();
    p->UpdateGold(p->g_lGoldChange);
    // A loser short of gold pays what it has: the results show what really moved.
    m_GoldMoved[s] = p->g_lGold - before;
    p->UpdateUILabelGold();
  }
  // Ranks compare the seats with each other, so they wait until the loop has stored every change.
  CalculateRank();
  const SamPlayer* local = Player(0);
  Singleton<PlayerInfoController>::Instance().HandleStatistic(m_Mode,
                                                              local ? local->g_lGoldChange : 0);
  if (State().m_Winner == 0) MatchWins::LocalPlayerWon(Config::GAME_ID_SAM, m_Mode);
}

void SamController::CalculateRank() {
  // An empty seat stays without a value, which keeps it distinct from a seated player whose change
  // is 0.
  std::array<std::optional<int64_t>, MAX_PLAYER> changes;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (const SamPlayer* p = Player(s)) changes[s] = p->g_lGoldChange;
  }
  const auto ranks = SamSettlement::CalculateRank(changes);
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (SamPlayer* p = Player(s)) p->g_Rank = ranks[s];
  }
}

// Only schedules the three steps and returns. The board must come last, because its step resets
// the match whose hands and changes the results are read from.
void SamController::FinishSettlement(float cardsDelay, float resultDelay, float boardDelay) {
  ShowCardRemainWhenFinish(cardsDelay);
  ShowResult(resultDelay);
  ShowBoardResult(boardDelay);
}

// Looks at the changes as worked out, so a loser with no gold left to pay still counts as a
// change.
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

// Reads the live match state and hand, so it has to be called before ResetMatch. An empty seat
// gives the default outcome.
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
        // Half of the width beyond the base: a sprite 160 wide shifts the label by 30, one 80 wide
        // by nothing.
        overhang = std::max(0.f, spr->node()->size.x - kResultSpriteBase) / 2.f;
      }
      const int64_t moved = m_GoldMoved[s];
      // A loser who had nothing to pay gets its result sprite but no gold label.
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

void SamController::BindBoard() {
  board_ = std::make_unique<SamResultBoard>(
      m_Root,
      SamResultBoard::Table{[this](engine::Node* layer, uint8_t value, float scale, int index) {
                              return NewCard(layer, value, scale, index, CARD_SHOW);
                            },
                            [this] { OnBoardClosed(); }, [this] { OnClaimx2Gold(); }});
}

void SamController::ShowBoardResult(float delay) {
  DelayAction(delay, [this] {
    std::vector<SamResultBoard::Seat> seats;
    for (int s = 0; s < MAX_PLAYER; ++s) {
      const SamPlayer* p = Player(s);
      // A seat without a valid rank is left off the board.
      if (!p || p->g_Rank < 0 || p->g_Rank >= MAX_PLAYER) continue;
      seats.push_back({s, p->g_Rank, p->g_Name, p->g_AvatarId, m_GoldMoved[s], Outcome(s), Hand(s),
                       p->g_ListCardMarks});
    }
    const SamResultBoard::Look look{m_WinLabelGO[0], m_LoseLabelGO[0], Layout().board_scale};
    // The match is reset only once the board has taken its entries, and not at all when the board
    // does not show.
    if (board_ && board_->Show(seats, look)) ResetMatch();
  });
}

void SamController::OnBoardClosed() {
  ShowAds(0.5f);
  OnNewMatch(1.5f);
}

void SamController::ShowAds(float delay) {
  DelayAction(delay, [] {
    PlayerRole& role = Singleton<PlayerRole>::Instance();
    // Counted even when the launch test below holds the interstitial back.
    role.g_CountNumberMatchForShowAds += 1;
    if (role.g_CountLauch > 1 && role.g_CountNumberMatchForShowAds % ADS_EVERY_BOARDS == 0) {
      Singleton<AdsController>::Instance().ShowAdsVideo();
    }
  });
}

// ------------------------------------------------------------------ doubling the win

void SamController::OnClaimx2Gold() {
  Singleton<AudioManager>::Instance().PlaySound("click");
  // Pressed while the last video's cool-down runs, the button does nothing.
  if (!board_ || board_->OfferGold() <= 0 || Config::WAITTING_TIME_FOR_ADS > 0.f) return;
  m_Video.Request();
}

void SamController::OnProcessRewarded(RewardedVideoRequest::Result result) {
  // The offer is checked again because the board may have changed while the video ran.
  if (result != RewardedVideoRequest::Result::kRewarded || !board_ || board_->OfferGold() <= 0) {
    return;
  }
  const int64_t gain = board_->OfferGold();
  const int diamonds = board_->OfferDiamonds();
  // The amounts are copied first and the offer is marked as claimed before anything is paid.
  board_->OfferClaimed();
  if (SamPlayer* local = Player(0)) {
    local->UpdateGold(gain);
    local->UpdateUILabelGold();
    // Keeps the moved gold in step with the payment: 4000 moved plus an offer of 4000 becomes
    // 8000. The rank and g_lGoldChange stay as settled.
    m_GoldMoved[0] += gain;
    if (EffectClaimRewardUI::instance) {
      EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold, static_cast<double>(gain),
                                                local->m_Transform->WorldPosition());
    }
  }
  if (diamonds > 0) {
    Singleton<PlayerRole>::Instance().UpdateDiamond(diamonds);
    if (EffectClaimRewardUI::instance) {
      EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond, diamonds);
    }
  }
}

// ------------------------------------------------------------------ headless dump

void SamController::DumpSeat(int seat, nlohmann::json& out) const {
  const SamPlayer* p = Player(seat);
  if (!p) return;
  // Seat 0 reports the wallet itself, the other seats their own gold.
  out["gold"] = seat == 0 ? Singleton<PlayerRole>::Instance().GetGold() : p->g_lGold;
  out["gold_change"] = p->g_lGoldChange;
  out["rank"] = p->g_Rank;
  out["penalty_by_one"] = State().seats[seat].g_bPenaltyByOne;
  nlohmann::json marks = nlohmann::json::array();
  for (uint8_t c : p->g_ListCardMarks) marks.push_back(c);
  out["marks"] = marks;
  // For seat 0 this counts the card views on screen, for the others the cards in the hand.
  out["cards_in_view"] = seat == 0 ? static_cast<int>(HandViews().size()) : Hand(seat).size();
}

nlohmann::json SamController::DumpClassic() const {
  // Extends the shared match dump. Each key is written even when its component does not exist, as
  // null, 0 or false.
  nlohmann::json j = DumpMatch();
  j["bet"] = m_Bet;
  j["table_mode"] = m_Mode;
  j["table_name"] = GetTableName(m_Bet);
  j["vip_table"] = m_TableVipGO && m_TableVipGO->active();
  j["board"] = board_ ? board_->Dump() : nlohmann::json(nullptr);
  nlohmann::json blocks = nlohmann::json::array();
  for (const BlockPayment& b : m_BlockPayments) {
    blocks.push_back({{"winner", b.winner}, {"loser", b.loser}, {"amount", b.amount}});
  }
  j["blocks_paid"] = blocks;
  j["x2_gold"] = board_ ? board_->OfferGold() : 0;
  j["x2_diamond"] = board_ ? board_->OfferDiamonds() : 0;
  j["bet_dialog"] = m_TableBetOption && m_TableBetOption->Showing();
  j["question"] = m_Question ? m_Question->Dump() : nlohmann::json(nullptr);
  return j;
}
