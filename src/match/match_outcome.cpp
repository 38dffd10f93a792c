/*
 * Turns the end of a match into a winner, a penalty seat and sprite names, without touching views.
 * A caller gets a TwoSeatOutcome from one of the three finish functions, asks TwoSeatResultSprite
 * what a seat shows, and has ApplyTwoSeatOutcome write the result back. That last step alone
 * changes the caller's state; the finish functions read it as const. DoCheckRemainCard stands
 * apart and works from a single hand.
 */
#include "match/match_outcome.hpp"

#include "match/match_core.hpp"
#include "rules/sam_analyser.hpp"

namespace match {

namespace {

// The first occupied seat other than `seat` in seat order; `seat` itself when there is none.
int FirstOther(const MatchState& state, int seat) {
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (s != seat && state.Occupied(s)) return s;
  }
  return seat;
}

}  // namespace

RemainCard DoCheckRemainCard(std::span<const uint8_t> hand) {
  RemainCard r;
  if (hand.empty()) return r;
  for (uint8_t c : hand) {
    if (CardIsTwo(c)) {
      r.g_ListCardTwos.push_back(c);
      r.g_ListCardMarks.push_back(c);
    }
  }
  r.g_bTrappCardTwo = !r.g_ListCardTwos.empty();
  if (hand.size() >= 4) {
    const SamAnalyser analyser;
    for (const SamCardSet& group : analyser.extractAllPair(hand)) {
      // The PAIR type alone does not mean four of a kind, so the group's size decides.
      if (group.GetType() != SamCardSet::PAIR || group.GetSetSize() != 4) continue;
      r.g_bTrappFourKind = true;
      for (uint8_t c : group.GetListCards()) r.g_ListCardMarks.push_back(c);
    }
  }
  return r;
}

const char* ResultSprite(const SeatResult& s) {
  if (s.won) return s.notifySam && s.announcer ? TXT_THANGSAM : TXT_THANG;
  // Tested before the penalty and the card count, so a seat still holding ten cards in an
  // announced match shows TXT_THUA, not TXT_THUACONG.
  if (s.notifySam) return s.announcer ? TXT_THUASAM : TXT_THUA;
  if (s.penaltyByOne) return TXT_DENLANG;
  if (s.cardsLeft == MAX_CARD_PER_PLAYER) return TXT_THUACONG;
  return TXT_THUA;
}

TwoSeatOutcome TwoSeatFinishMatch(const MatchState& state) {
  TwoSeatOutcome o;
  int out = -1;
  for (int s = 0; s < MAX_PLAYER && out == -1; ++s) {
    if (state.Occupied(s) && state.seats[s].CardCount() == 0) out = s;
  }
  // With no seat out of cards the winner stays -1, and ApplyTwoSeatOutcome then keeps the m_Winner
  // already stored.
  if (out == -1) return o;
  if (LastPlayTwosOnly(state)) {
    o.winner = FirstOther(state, out);
    return o;
  }
  o.winner = out;
  if (state.seats[out].g_bNotifyOne) {
    // The seat that pays for everybody is looked for from the seat that went out.
    MatchState from = state;
    // The turn is moved on the copy, so the caller's m_FightTurn stays as it was.
    from.m_FightTurn = out;
    o.penaltyByOne = DoFindPlayerPenaltyByOne(from);
  }
  return o;
}

TwoSeatOutcome TwoSeatFinishNotifySam(const MatchState& state, bool announcerOut) {
  TwoSeatOutcome o;
  const int announcer = state.m_PlayerIdNotifySam;
  const bool kept = announcerOut && !LastPlayTwosOnly(state);
  o.winner = kept ? announcer : FirstOther(state, announcer);
  return o;
}

TwoSeatOutcome TwoSeatFinishSpecial(const MatchState& state) {
  TwoSeatOutcome o;
  o.winner = state.m_WinnerSpecial;
  return o;
}

const char* TwoSeatResultSprite(const MatchState& state, const TwoSeatOutcome& outcome, int seat) {
  const SeatState* s = state.Seat(seat);
  if (!s) return "";
  SeatResult r;
  r.won = seat == outcome.winner;
  r.notifySam = state.m_MatchMode == MATCH_NOTIFY_SAM;
  r.announcer = seat == state.m_PlayerIdNotifySam;
  r.penaltyByOne = seat == outcome.penaltyByOne;
  r.cardsLeft = s->CardCount();
  return ResultSprite(r);
}

void ApplyTwoSeatOutcome(MatchState& state, const TwoSeatOutcome& outcome) {
  // A penaltyByOne of -1 matches no index, so this also clears flags left from the match before.
  for (int s = 0; s < MAX_PLAYER; ++s) state.seats[s].g_bPenaltyByOne = s == outcome.penaltyByOne;
  if (outcome.winner != -1) state.m_Winner = outcome.winner;
}

}  // namespace match
