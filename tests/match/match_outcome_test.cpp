// The ends of a match that every mode reads alike, as functions: the penalty cards of a losing
// hand, result sprites, and the two-seat outcome without gold of the tower and the league.
#include "match/match_outcome.hpp"

#include <gtest/gtest.h>

#include "../rules/card_notation.hpp"
#include "match/match_core.hpp"

namespace {

using match::MatchState;

// Seat 0 against seat 2, as the two-seat modes sit; `last` is the last play on the table.
MatchState TwoSeats(const char* local, const char* opponent, const char* last) {
  // Both hands stay empty until set below, and seat 1 is left unoccupied so that tests can ask
  // about a seat with nobody in it.
  MatchState m;
  match::SetOccupied(m, 0, true);
  match::SetOccupied(m, 2, true);
  m.seats[0].g_ListCards = Hand(local);
  m.seats[2].g_ListCards = Hand(opponent);
  const CardList table = Cards(last);
  // A lone card and a set live in different fields, so the size of the play picks one: "9s" fills
  // the single card, "2s 2h" goes through ClassifyFightCards. An empty `last` touches neither
  // field, which is how the instant win test gets a bare table.
  if (table.size() == 1) m.m_CurSingleCardOnTable = table[0];
  if (table.size() > 1) m.m_CurrentSetOnTable = ClassifyFightCards(table);
  return m;
}

TEST(MatchOutcomeTest, RegularEndsOfTheTwoSeatMatch) {
  struct Case {
    const char* name;
    const char* local;
    const char* opponent;
    const char* last;
    int winner;
    const char* localSprite;
    const char* opponentSprite;
  };
  // `winner` is a seat number, 0 or 2. The seat with the empty hand wins unless the last play was
  // made of twos: with "2s" on the table and the local hand empty, the winner is seat 2. "Ah 2d
  // 3c" holds a two but is a straight, so the seat that went out keeps its win.
  const Case cases[] = {
      {"the player goes out", "", "3h 4d", "9s", 0, "txt_thang", "txt_thua"},
      {"the opponent goes out", "3h 4d", "", "9s", 2, "txt_thua", "txt_thang"},
      // Going out on twos loses the match.
      {"the player out on a two", "", "3h 4d", "2s", 2, "txt_thua", "txt_thang"},
      {"the opponent out on a pair of twos", "3h", "", "2s 2h", 0, "txt_thang", "txt_thua"},
      {"not out on a straight from the Ace", "3h", "", "Ah 2d 3c", 2, "txt_thua", "txt_thang"},
      {"ten cards left", "3h 4h 5h 6h 7h 8h 9h 10h Jh Qh", "", "9s", 2, "txt_thuacong",
       "txt_thang"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchState m = TwoSeats(c.local, c.opponent, c.last);
    const match::TwoSeatOutcome o = match::TwoSeatFinishMatch(m);
    EXPECT_EQ(o.winner, c.winner);
    // No seat was warned in these cases, so nobody pays for everybody, and -1 stands for no seat.
    EXPECT_EQ(o.penaltyByOne, -1);
    EXPECT_STREQ(match::TwoSeatResultSprite(m, o, 0), c.localSprite);
    EXPECT_STREQ(match::TwoSeatResultSprite(m, o, 2), c.opponentSprite);
    EXPECT_STREQ(match::TwoSeatResultSprite(m, o, 1), "");  // no seat there
  }
}

TEST(MatchOutcomeTest, AWarnedWinnerNamesTheSeatThatWouldPayForEverybody) {
  // The player went out after "BÁO 1" on a single 4; the opponent held an Ace and last played a
  // lower single.
  MatchState m = TwoSeats("", "3d Ac", "9s");
  // Three facts have to meet here: the winner's warning, the 4h kept as the card to check against,
  // and the loser's 3c, which is below it while the loser still holds Ac.
  m.seats[0].g_bNotifyOne = true;
  m.m_CardCheckPenaltyOne = Card("4h");
  m.seats[2].g_LastCardFight = Card("3c");
  m.m_FightTurn = 2;  // whoever's turn it is, the search starts from the seat that went out
  match::TwoSeatOutcome o = match::TwoSeatFinishMatch(m);
  EXPECT_EQ(o.winner, 0);
  EXPECT_EQ(o.penaltyByOne, 2);
  // The sprite is asked for before the outcome is applied, and seat 2 already gets the one for
  // paying rather than the plain loss.
  EXPECT_STREQ(match::TwoSeatResultSprite(m, o, 2), "txt_denlang");
  match::ApplyTwoSeatOutcome(m, o);
  EXPECT_TRUE(m.seats[2].g_bPenaltyByOne);
  EXPECT_EQ(m.m_Winner, 0);
  // Without the warning nobody pays for everybody.
  m.seats[0].g_bNotifyOne = false;
  o = match::TwoSeatFinishMatch(m);
  EXPECT_EQ(o.penaltyByOne, -1);
  // The same match is used again, so seat 2 still carries the flag from the first outcome.
  // Applying has to write false as well as true, or an old penalty would survive.
  match::ApplyTwoSeatOutcome(m, o);
  EXPECT_FALSE(m.seats[2].g_bPenaltyByOne);
}

TEST(MatchOutcomeTest, AnnouncedMatchesOfTheTwoSeatTable) {
  struct Case {
    const char* name;
    int announcer;
    bool announcerOut;
    const char* last;
    int winner;
    const char* announcerSprite;
    const char* otherSprite;
  };
  // `winner` follows `announcerOut` except on a two: in "kept on a two" the announcer went out,
  // but with 2s as the last card the win goes to seat 2.
  const Case cases[] = {
      {"kept by the player", 0, true, "9s", 0, "txt_thangsam", "txt_thua"},
      {"broken by the opponent", 0, false, "10s", 2, "txt_thuasam", "txt_thang"},
      {"kept on a two", 0, true, "2s", 2, "txt_thuasam", "txt_thang"},
      {"kept by the opponent", 2, true, "9s", 2, "txt_thangsam", "txt_thua"},
      {"the opponent's broken", 2, false, "10s", 0, "txt_thuasam", "txt_thang"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The announcer's hand is empty in every case, even the broken ones, so what separates kept
    // from broken is the `announcerOut` argument and not the number of cards left.
    MatchState m = TwoSeats(c.announcer == 0 ? "" : "3h", c.announcer == 2 ? "" : "3h", c.last);
    m.m_MatchMode = match::MATCH_NOTIFY_SAM;
    m.m_PlayerIdNotifySam = c.announcer;
    const match::TwoSeatOutcome o = match::TwoSeatFinishNotifySam(m, c.announcerOut);
    EXPECT_EQ(o.winner, c.winner);
    const int other = c.announcer == 0 ? 2 : 0;
    // The two "sam" sprites belong to the announcer alone. The other seat gets the ordinary win or
    // loss, though it played the same announced match.
    EXPECT_STREQ(match::TwoSeatResultSprite(m, o, c.announcer), c.announcerSprite);
    EXPECT_STREQ(match::TwoSeatResultSprite(m, o, other), c.otherSprite);
  }
}

TEST(MatchOutcomeTest, AnInstantWinGoesToItsWinnerAndMarksTheLosersCards) {
  MatchState m = TwoSeats("2h 2d 7h 7d 7c 7s 3h 4h 5h 9c", "3d 4d 5d 6d 7s 8d 9d 10d Jd Qd", "");
  // Seat 0 already holds 7s, so seat 2's hand is replaced by one with 8s in its place.
  m.seats[2].g_ListCards = Hand("3d 4d 5d 6d 8s 8d 9d 10d Jd Qd");
  // Neither hand is empty and no card is on the table, so the winner has to come from this field.
  m.m_WinnerSpecial = 2;
  const match::TwoSeatOutcome o = match::TwoSeatFinishSpecial(m);
  EXPECT_EQ(o.winner, 2);
  EXPECT_STREQ(match::TwoSeatResultSprite(m, o, 2), "txt_thang");
  // Seat 0 still holds all ten cards, which turns its plain loss into this one.
  EXPECT_STREQ(match::TwoSeatResultSprite(m, o, 0), "txt_thuacong");
  const match::RemainCard r = match::DoCheckRemainCard(m.seats[0].Hand());
  EXPECT_TRUE(r.g_bTrappCardTwo);
  EXPECT_TRUE(r.g_bTrappFourKind);
  // Twos come first, then the four of a kind, each group in the order s, c, d, h whatever the
  // order in the hand. The other four cards, 3h 4h 5h 9c, are not marked.
  EXPECT_EQ(Text(r.g_ListCardMarks), "2d 2h 7s 7c 7d 7h");
}

TEST(MatchOutcomeTest, ResultSprites) {
  struct Case {
    // The cases fill this by position: won, announced match, is the announcer, pays for everybody,
    // cards left. Four neighbouring bools convert without complaint, so reordering the fields
    // would change the cases silently.
    match::SeatResult seat;
    const char* sprite;
  };
  // The cases also fix which rule goes first: a loser who pays for everybody with ten cards gets
  // "txt_denlang", not "txt_thuacong". Nine cards against ten shows where the latter begins.
  const Case cases[] = {
      {{true, false, false, false, 3}, "txt_thang"},
      {{true, true, true, false, 0}, "txt_thangsam"},
      {{true, true, false, false, 0}, "txt_thang"},
      {{false, true, true, false, 4}, "txt_thuasam"},
      {{false, true, false, false, 10}, "txt_thua"},  // an announced match ignores ten cards
      {{false, false, false, true, 10}, "txt_denlang"},
      {{false, false, false, false, 10}, "txt_thuacong"},
      {{false, false, false, false, 9}, "txt_thua"},
  };
  for (const Case& c : cases) EXPECT_STREQ(match::ResultSprite(c.seat), c.sprite) << c.sprite;
}

TEST(MatchOutcomeTest, PenaltyCardsOfALosingHand) {
  struct Case {
    const char* hand;
    bool two, four;
    const char* marks;
  };
  const Case cases[] = {
      {"", false, false, ""},
      {"3h 9d Kc", false, false, ""},
      {"2h 2d 9d", true, false, "2d 2h"},
      {"7h 7d 7c 7s 9d", false, true, "7s 7c 7d 7h"},
      {"2h 2d 2c 2s", true, true, "2s 2c 2d 2h 2s 2c 2d 2h"},  // four twos count both ways
  };
  for (const Case& c : cases) {
    const match::RemainCard r = match::DoCheckRemainCard(Hand(c.hand));
    EXPECT_EQ(r.g_bTrappCardTwo, c.two) << c.hand;
    EXPECT_EQ(r.g_bTrappFourKind, c.four) << c.hand;
    // Comparing the text fixes the order and the repeats too, so four twos must give eight marks
    // and not four.
    EXPECT_EQ(Text(r.g_ListCardMarks), c.marks) << c.hand;
  }
}

}  // namespace
