#pragma once

#include <optional>
#include <span>

#include "match/match_state.hpp"
#include "rules/card_dealer.hpp"
#include "rules/random_source.hpp"
#include "rules/sam_ai_fight.hpp"
#include "rules/sam_finish_special.hpp"

// The operations of a match on its state value: the deals, the Sâm phase, plays, passes, turns,
// rounds and their blocks, the seat that pays for everybody and the first turn. Each changes
// only the state it is given (randomness comes from the source passed in) and reports what
// happened, for a presenter to show; none knows of views, sounds or modes.
namespace match {

// ---- what happened

// An accepted play.
struct PlayEvent {
  int seat = -1;
  CardList laid;            // the played cards in the order they lie on the table
  bool fourOfKind = false;  // a four of a kind was played
  bool notifyOne = false;   // the play raised "BÁO 1"
  int cardsLeft = 0;        // in the seat's hand
  // The play chopped ("chặt") what it beat: a single two or a four of a kind
  // (SamFightCheck::BLOCK_TWO_BY_FOUR_KIND or BLOCK_FOUR_KIND_BY_FOUR_KIND, else BLOCK_NONE),
  // laid by `choppedSeat`.
  int chop = SamFightCheck::BLOCK_NONE;
  int choppedSeat = -1;
};

// The blocks of a round: `blocks` special sets beaten, the last by `winner` over `loser`.
struct BlockEvent {
  int winner = -1;
  int loser = -1;
  int blocks = 0;
};

// How a turn change ended the match, if it did.
enum class MatchEnd {
  kNone,
  kFinished,         // a seat of a normal match played its last card
  kNotifySamOut,     // the announcer played its last card
  kNotifySamBeaten,  // another seat beat the announcer's play
};

// The turn passed on after a play or a pass.
struct TurnEvent {
  int from = -1;  // the seat whose turn it was
  int turn = -1;  // the seat whose turn it is now
  MatchEnd end = MatchEnd::kNone;
  bool roundEnded = false;
  // The blocks settled at the round's end or before a normal end of match.
  std::optional<BlockEvent> block;
};

// ---- the table and the deal

// A freshly built table: every seat's match state cleared, no winner yet. Occupancy stays.
void ClearTable(MatchState& state);
// A new match on the same table: seats reset, nothing on the table, no instant winner, no
// announcement. The last winner and the card of the latest "BÁO 1" stay.
void ResetMatch(MatchState& state);
void ResetSeat(SeatState& seat);
void SetOccupied(MatchState& state, int seat, bool occupied);

// The plain deal: ten passes over the seats 0..3, each occupied seat taking the next card.
void DealPlain(MatchState& state, CardDealer& dealer);
// The controlled deal for `favoured` (the classic table favours seat 0, the tower the
// opponent): five cards by one of three patterns of twos, threes, fours and fives, five more
// from the rest, and the other seats dealt the rest by position. A plain deal when `favoured`
// is empty.
void ControlDealCard(MatchState& state, CardDealer& dealer, RandomSource& random, int favoured);
// Every hand in hand order.
void SortHands(MatchState& state);
// The instant win in the dealt hands, recorded as the winner of the match; none when no seat
// holds one.
std::optional<SamFinishSpecial> CheckFinishSpecial(MatchState& state);

// ---- the Sâm phase

// Ten seconds; each occupied bot seat gets a decision delay in [6, 9] s.
void OpenNotifySam(MatchState& state, RandomSource& random);
// One frame of the countdown: the time left drops by `delta`; whether it has run out.
bool TickNotifySam(MatchState& state, float delta);
// The number the countdown shows: the whole part of (time left + 1), at least 1.
int NotifySamCountdown(const MatchState& state);
// Every occupied seat, the local player included, has declined.
bool AllDeclined(const MatchState& state);
// One frame of a bot's delay while nobody has announced: whether the bot decides now (it is
// then marked as decided).
bool TickBotNotifySam(MatchState& state, int seat, float delta);
// Whether the bot at `seat` announces with its hand.
bool BotWantsNotifySam(const MatchState& state, const SamAIFight& ai, int seat);
// `seat` announces: it becomes the announcer unless one exists; whether it did.
bool Announce(MatchState& state, int seat);
void Decline(MatchState& state, int seat);
// The local player declined: bots that have not decided and wait longer than 2 s answer in
// [0.9, 1.9] s.
void HurryBots(MatchState& state, RandomSource& random);
// The end of the phase: the first turn goes to the announcer, else GetFirstFightTurn.
int CloseNotifySam(MatchState& state, RandomSource& random);

// ---- turns

// The last winner if it still sits at the table, else a random occupied seat.
int GetFirstFightTurn(const MatchState& state, RandomSource& random);
// A uniformly random occupied seat (0 when there is none).
int GetRandomPlayer(const MatchState& state, RandomSource& random);
// The check of `cards` against the table (its block kept in m_PenaltyBlockState).
int DoCheckFightCard(MatchState& state, std::span<const uint8_t> cards);
// Applies a play already checked for the seat whose turn it is: the hand, the table, the
// special sets, the round's "who played last" seats, the one-card warning.
PlayEvent DoPlayerFightGranted(MatchState& state, std::span<const uint8_t> cards);
// The seat whose turn it is passes: out of the round, its "BÁO 1" withdrawn. Ignored (false) at
// a lead or for an empty seat.
bool Pass(MatchState& state);
// After a play or a pass: the end of the match, else the next seat still in the round, ending
// the round when the turn comes back to the seat of the last play or cannot move.
TurnEvent FindNextFightTurn(MatchState& state);
// Settles and empties the special sets fought: a block when two or more were fought and one of
// them is a four of a kind.
std::optional<BlockEvent> DoCalculateBlockResult(MatchState& state);
// The round's blocks, then a fresh round: nothing on the table, every seat back in play.
std::optional<BlockEvent> DoFinishRound(MatchState& state);

// ---- questions on the state

// The seat that pays for everybody when the seat whose turn it is wins with "BÁO 1": the first
// seat after it that held a card beating the warned card and did not play its best (or passed
// last); -1 for none.
int DoFindPlayerPenaltyByOne(const MatchState& state);
// Some occupied seat other than `seat` holds exactly one card.
bool CheckOppRemainOneCard(const MatchState& state, int seat);
// The last play on the table was made of twos only.
bool LastPlayTwosOnly(const MatchState& state);
// The cards the bot logic plays for `seat` now (empty: pass).
CardList ChooseBotPlay(const MatchState& state, const SamAIFight& ai, int seat);
// `seat` holds nothing that beats the table (false on an empty table).
bool CheckPass(const MatchState& state, const SamAIFight& ai, int seat);
// The cards suggested to the seat whose turn it is, given its selection (none when nothing lies
// on the table of a round in play).
CardList Suggest(const MatchState& state, const SamAIFight& ai, std::span<const uint8_t> selected);
// After a resume: the cards neither in a hand nor on the table went in earlier rounds or were
// never dealt; the store does not say which, so they count as played.
void PlaceUnseenCards(MatchState& state);

}  // namespace match
