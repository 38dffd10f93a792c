#pragma once

#include <span>

#include "match/match_state.hpp"

// The ends of a match that every mode reads alike: the penalty cards of a losing hand, the
// result sprite of a seat, and the two-seat outcome without gold that the tower and the league
// share (who wins each of the three ends, and what every seat shows).
namespace match {

inline constexpr const char* TXT_THANG = "txt_thang";
inline constexpr const char* TXT_THANGSAM = "txt_thangsam";
inline constexpr const char* TXT_THUA = "txt_thua";
inline constexpr const char* TXT_THUASAM = "txt_thuasam";
inline constexpr const char* TXT_THUACONG = "txt_thuacong";
inline constexpr const char* TXT_DENLANG = "txt_denlang";

// What a losing hand is left holding that costs a penalty or is marked when shown: its twos,
// and the cards of each four of a kind. The marks are the twos, then the cards of each four of
// a kind, so four twos count both ways.
struct RemainCard {
  bool g_bTrappCardTwo = false;
  CardList g_ListCardTwos;
  bool g_bTrappFourKind = false;
  CardList g_ListCardMarks;
};
// The penalties of a hand held in hand order.
RemainCard DoCheckRemainCard(std::span<const uint8_t> hand);

// The result sprite of a seat that won or lost: a winner shows "txt_thang" ("txt_thangsam" for
// the announcer of an announced match); a loser "txt_thuasam" if it announced, "txt_thua" for
// the others of an announced match, and in a normal match "txt_denlang" for the seat that pays
// for everybody, "txt_thuacong" for ten cards left, otherwise "txt_thua".
struct SeatResult {
  bool won = false;
  bool notifySam = false;  // the match was an announced Sâm
  bool announcer = false;  // this seat announced it
  bool penaltyByOne = false;
  int cardsLeft = 0;
};
const char* ResultSprite(const SeatResult& seat);

// ---- the two-seat outcome without gold

struct TwoSeatOutcome {
  int winner = -1;
  int penaltyByOne = -1;  // the seat that would pay for everybody (its sprite only), or -1
};
// A regular end: the first seat without cards wins, unless its last play was twos only (then
// the first other occupied seat wins); a winner with "BÁO 1" names the seat that pays for
// everybody.
TwoSeatOutcome TwoSeatFinishMatch(const MatchState& state);
// An announced match: the announcer wins when it went out (`announcerOut`) on anything but
// twos, else the first other occupied seat wins.
TwoSeatOutcome TwoSeatFinishNotifySam(const MatchState& state, bool announcerOut);
// An instant win: its winner.
TwoSeatOutcome TwoSeatFinishSpecial(const MatchState& state);
// The sprite `seat` shows after `outcome`; "" for an empty seat.
const char* TwoSeatResultSprite(const MatchState& state, const TwoSeatOutcome& outcome, int seat);
// The outcome's mark on the state: every seat's penalty flag and the winner of the match (who
// leads the next one).
void ApplyTwoSeatOutcome(MatchState& state, const TwoSeatOutcome& outcome);

}  // namespace match
