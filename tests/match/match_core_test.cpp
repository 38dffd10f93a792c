// The match core as functions: a state value and a random source in, the state and what happened
// out. No application is booted.
#include "match/match_core.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "../rules/card_notation.hpp"

namespace {

using match::MatchEnd;
using match::MatchState;

// Feeds the dealer and the match functions from a seeded engine, so a failing deal can be repeated
// with the same seed. The standard does not fix the algorithm of the distributions, so another
// standard library may deal other cards from that seed.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  int RandomInt(int a, int b) override {
    // The upper bound is excluded: RandomInt(0, 4) gives 0 to 3. An empty range returns a without
    // drawing, because RandomInt(2, 2) would otherwise build a distribution from 2 to 1, which is
    // undefined.
    return b <= a ? a : std::uniform_int_distribution<int>(a, b - 1)(engine_);
  }
  float RandomReal(float a, float b) override {
    return std::uniform_real_distribution<float>(a, b)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

// A table whose `seats` are occupied.
MatchState Table(std::initializer_list<int> seats) {
  // The seats are occupied but hold no cards, and no turn or running match is set; tests that need
  // a round use InPlay.
  MatchState m;
  for (int s : seats) match::SetOccupied(m, s, true);
  return m;
}

// A round about to be led by `turn`, with the hands given as cards a player reads ("" for an
// empty seat).
MatchState InPlay(const std::array<const char*, 4>& hands, int turn) {
  MatchState m;
  for (int s = 0; s < 4; ++s) {
    // Looks at the first character, so "" skips the seat and leaves it unoccupied. All four
    // entries must be given, since an omitted one would be a null pointer and is dereferenced
    // here.
    if (!*hands[s]) continue;
    match::SetOccupied(m, s, true);
    // The hand is stored as Hand() returns it. Tests that need the game's card order call
    // SortHands afterwards.
    m.seats[s].g_ListCards = Hand(hands[s]);
  }
  m.m_FightTurn = turn;
  m.m_bMatchPlaying = true;
  return m;
}

// Faces count from the Ace at 0, so {1} asks for twos and {2, 3, 4} for threes to fives. A face
// listed twice would count its cards twice.
int CountFaces(const CardList& hand, std::initializer_list<int> faces) {
  int n = 0;
  for (uint8_t c : hand) {
    for (int f : faces) n += CardFace(c) == f;
  }
  return n;
}

// Every card exactly once among the hands, the table, the earlier rounds and the undealt cards.
std::string CardProblem(const MatchState& m) {
  // Returns "" when the state is sound, otherwise the lowest card that is wrong. A count of 0
  // means a card was lost; a count of 2 means it was copied, for example laid on the table without
  // leaving the hand. Ids index the array unchecked, so they must be below NUMBER_CARDS.
  std::array<int, NUMBER_CARDS> seen{};
  auto count = [&](const CardList& list) {
    for (uint8_t c : list) ++seen[c];
  };
  for (const auto& seat : m.seats) count(seat.g_ListCards);
  count(m.m_ListCardOnTable);
  count(m.m_ListCardPlayed);
  count(m.m_ListCardUndealt);
  for (int c = 0; c < NUMBER_CARDS; ++c) {
    if (seen[c] != 1) return "card " + std::to_string(c) + " seen " + std::to_string(seen[c]);
  }
  return "";
}

// ------------------------------------------------------------------ the deals

TEST(MatchDealTest, PlainDealGivesTenCardsToEachOccupiedSeatAndKeepsTheRest) {
  // Two, three and four seats leave 32, 22 and 12 cards undealt.
  for (const auto& seats : {std::vector<int>{0, 2}, {0, 1, 2}, {0, 1, 2, 3}}) {
    SeededRandom random(3);
    CardDealer dealer(random);
    MatchState m;
    for (int s : seats) match::SetOccupied(m, s, true);
    match::DealPlain(m, dealer);
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(m.seats[s].CardCount(), m.Occupied(s) ? 10 : 0) << s;
    }
    EXPECT_EQ(m.m_ListCardUndealt.size(), 52 - 10 * static_cast<int>(seats.size()));
    EXPECT_EQ(CardProblem(m), "");
  }
}

// Seat `favoured` gets one of the three patterns of twos to fives and five cards from the other
// pile at its positions 0, 2, 4, 6, 8; the n-th other seat takes positions n, n + 3, … of the
// rest. The classic table favours seat 0, the tower its opponent at seat 2.
TEST(MatchDealTest, ControlledDealFollowsItsThreePatternsAndDealsTheRestByPosition) {
  struct Case {
    std::vector<int> seats;
    int favoured;
  };
  const Case cases[] = {{{0, 2}, 0}, {{0, 1, 2}, 0}, {{0, 1, 2, 3}, 0}, {{0, 2}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seats.size() << " seats, favoured " << c.favoured);
    SeededRandom random(11);
    CardDealer dealer(random);
    // Counts how often each pattern came up over all 150 deals of this case; the totals are
    // checked after the loop.
    std::map<int, int> patterns;
    for (int deal = 0; deal < 150; ++deal) {
      MatchState m;
      for (int s : c.seats) match::SetOccupied(m, s, true);
      match::ControlDealCard(m, dealer, random, c.favoured);
      // A copy, so the checks below keep the hand as it was dealt.
      const CardList hand = m.seats[c.favoured].g_ListCards;
      ASSERT_EQ(hand.size(), 10);
      // The shuffled deck split as the deal splits it: P the twos to fives, Q the rest.
      CardList p, q;
      // The dealer still holds the order of the deal just made, so the two piles can be rebuilt
      // here and the expected cards worked out by position. Another shuffle before this point
      // would make the comparison meaningless.
      for (uint8_t card : dealer.m_ArrCardsId) {
        (CardFace(card) >= 1 && CardFace(card) <= 4 ? p : q).push_back(card);
      }
      // The filling comes from Q, which has no twos to fives, so the low cards in the hand all
      // stem from the pattern and their number identifies it. Three lows with two twos make five
      // cards, two lows with three twos make five, and one low with two twos leaves room for two
      // Aces.
      const int twos = CountFaces(hand, {1});
      const int lows = CountFaces(hand, {2, 3, 4});
      CardList pattern;
      // Collects the twos to fives of the hand. That is the whole pattern in the first two cases
      // and three of its five cards in the last, where the Aces are added separately.
      auto takeLows = [&] {
        for (uint8_t card : hand) {
          if (CardFace(card) >= 1 && CardFace(card) <= 4) pattern.push_back(card);
        }
      };
      // Ids run through thirteen faces per suit with the Ace first, the red suits before the black
      // ones. So 1 and 14 are the red twos, 27 and 40 the black ones, and every pattern holds card
      // 1.
      ASSERT_TRUE(hand.contains(1));
      if (lows == 3) {  // pattern 0: both red twos and a three, a four and a five
        ++patterns[0];
        EXPECT_EQ(twos, 2);
        EXPECT_TRUE(hand.contains(14));
        takeLows();
      } else if (lows == 2) {  // pattern 1: three twos, a red five and a black five
        ++patterns[1];
        EXPECT_EQ(twos, 3);
        EXPECT_EQ(CountFaces(hand, {2, 3}), 0);
        EXPECT_TRUE(hand.contains(14));
        // Comparing two bools with != demands exactly one of the pair: here one black two, then
        // one red five (4 or 17) and one black five (30 or 43).
        EXPECT_TRUE(hand.contains(27) != hand.contains(40));
        EXPECT_TRUE(hand.contains(4) != hand.contains(17));
        EXPECT_TRUE(hand.contains(30) != hand.contains(43));
        takeLows();
      } else {  // pattern 2: two twos, a three to five, a red Ace and a black Ace
        ++patterns[2];
        EXPECT_EQ(lows, 1);
        EXPECT_EQ(twos, 2);
        // Card 1 is certain, so the second two is either the other red one or the black 27, and
        // not both.
        EXPECT_TRUE(hand.contains(14) != hand.contains(27));
        EXPECT_TRUE(hand.contains(0) || hand.contains(13));
        EXPECT_TRUE(hand.contains(26) || hand.contains(39));
        takeLows();
        // Which Aces the pattern took is seen from Q: the filling never takes an Ace that the
        // pattern did not take before positions 0, 2, 4, 6, 8 were counted.
        const bool bothRed = hand.contains(0) && hand.contains(13);
        const bool bothBlack = hand.contains(26) && hand.contains(39);
        if (!bothRed) pattern.push_back(hand.contains(0) ? 0 : 13);
        if (!bothBlack) pattern.push_back(hand.contains(26) ? 26 : 39);
        // With cards 0 and 13 both in hand, one came from the pattern and the other from the
        // filling, and the hand does not tell which. Such a deal still counts towards its pattern,
        // but the checks below are skipped for it.
        if (pattern.size() != 5) continue;  // both of a colour held: ambiguous, skip the fill
      }
      ASSERT_EQ(pattern.size(), 5);
      // The fill positions are counted after the pattern's cards have left Q. This matters for the
      // Aces of pattern 2: removing one that lies near the front shifts the cards behind it down
      // by one.
      CardList restQ;
      for (uint8_t card : q) {
        if (!pattern.contains(card)) restQ.push_back(card);
      }
      for (int i : {0, 2, 4, 6, 8}) EXPECT_TRUE(hand.contains(restQ[i])) << "Q position " << i;
      // The order of the remainder matters: what is left of the low pile comes first, then what is
      // left of Q, each in shuffled order. After the favoured hand is gone it holds 42 cards.
      CardList r;
      for (uint8_t card : p) {
        if (!hand.contains(card)) r.push_back(card);
      }
      for (uint8_t card : q) {
        if (!hand.contains(card)) r.push_back(card);
      }
      int n = 0;
      for (int s = 0; s < 4; ++s) {
        if (s == c.favoured || !m.Occupied(s)) continue;
        CardList want;
        // The step is 3 however many seats there are. The first other seat takes 0, 3, up to 27
        // and the third takes 2, 5, up to 29; with two players the positions between stay undealt.
        for (int j = 0; j < 10; ++j) want.push_back(r[n + 3 * j]);
        // Copied because SortCard reorders in place. Both sides are sorted since the comparison is
        // about which cards a seat holds, not their order.
        CardList got = m.seats[s].g_ListCards;
        SortCard(std::span<uint8_t>(want.data(), want.size()));
        SortCard(std::span<uint8_t>(got.data(), got.size()));
        EXPECT_EQ(got, want) << "seat " << s;
        ++n;
      }
      // n now equals the number of other seats, so the favoured one is added: four players give 52
      // - 10 * 4 = 12.
      EXPECT_EQ(m.m_ListCardUndealt.size(), 52 - 10 * (n + 1));
      EXPECT_EQ(CardProblem(m), "");
    }
    // A loose lower bound on 150 deals: it catches a pattern that is never or hardly ever chosen
    // without demanding equal shares.
    EXPECT_GT(patterns[0], 20);
    EXPECT_GT(patterns[1], 20);
    EXPECT_GT(patterns[2], 20);
  }
}

// Seat 1 is empty at a table of seats 0 and 2. Each deal has its own generator with the same seed,
// so an extra draw before the shuffle would shift the sequence and give different hands.
TEST(MatchDealTest, ControlledDealForAnEmptySeatIsAPlainDeal) {
  SeededRandom a(5), b(5);
  CardDealer da(a), db(b);
  MatchState controlled = Table({0, 2});
  MatchState plain = Table({0, 2});
  match::ControlDealCard(controlled, da, a, 1);
  match::DealPlain(plain, db);
  EXPECT_EQ(controlled.seats[0].g_ListCards, plain.seats[0].g_ListCards);
  EXPECT_EQ(controlled.seats[2].g_ListCards, plain.seats[2].g_ListCards);
}

// ------------------------------------------------------------------ the Sâm phase

TEST(MatchNotifySamTest, ThePhaseCountsDownAndEndsWithTheAnnouncerOrTheFirstTurn) {
  SeededRandom random(2);
  MatchState m = Table({0, 1, 2, 3});
  match::OpenNotifySam(m, random);
  EXPECT_EQ(m.m_fTimeNotifySam, 10.f);
  for (int s = 1; s < 4; ++s) {
    EXPECT_GE(m.seats[s].g_fTimeNotifySam, 6.f);
    EXPECT_LE(m.seats[s].g_fTimeNotifySam, 9.f);
  }
  EXPECT_EQ(m.seats[0].g_fTimeNotifySam, 0.f);
  // The phase is over when a tick starts with no time left, not when it uses up the last of it.
  // From 10 s the ticks leave about 9.98, then 0.98, then -0.02, and the fourth call reports the
  // end. The countdown rounds up, so it reads 10 and then 1.
  EXPECT_FALSE(match::TickNotifySam(m, 1.f / 60.f));
  EXPECT_EQ(match::NotifySamCountdown(m), 10);  // in the first frame
  EXPECT_FALSE(match::TickNotifySam(m, 9.f));
  EXPECT_EQ(match::NotifySamCountdown(m), 1);
  EXPECT_FALSE(match::TickNotifySam(m, 1.f));        // the last frame of the phase
  EXPECT_TRUE(match::TickNotifySam(m, 1.f / 60.f));  // run out: the next frame ends it

  // A bot decides once, when its delay has run out, and only while nobody has announced.
  MatchState b = Table({0, 2});
  b.seats[2].g_fTimeNotifySam = 0.1f;
  // The same rule holds for a bot's delay: the first tick takes 0.1 down to -0.1, the second
  // reports the decision, and the third stays silent because the bot has already decided.
  EXPECT_FALSE(match::TickBotNotifySam(b, 2, 0.2f));
  EXPECT_TRUE(match::TickBotNotifySam(b, 2, 0.2f));
  EXPECT_FALSE(match::TickBotNotifySam(b, 2, 0.2f));
  EXPECT_FALSE(match::TickBotNotifySam(b, 0, 0.2f));  // the local player is no bot

  // Declines: every occupied seat must decline; the local decline hurries the slow bots.
  MatchState d = Table({0, 1, 3});
  d.seats[1].g_fTimeNotifySam = 5.f;
  d.seats[3].g_fTimeNotifySam = 1.5f;
  match::Decline(d, 0);
  // Seat 1 comes down from 5 s to between 0.9 and 1.9 s, while seat 3 keeps its 1.5 s. Seat 2 is
  // empty and must not hold up AllDeclined.
  match::HurryBots(d, random);
  EXPECT_GE(d.seats[1].g_fTimeNotifySam, 0.9f);
  EXPECT_LE(d.seats[1].g_fTimeNotifySam, 1.9f);
  EXPECT_EQ(d.seats[3].g_fTimeNotifySam, 1.5f);
  EXPECT_FALSE(match::AllDeclined(d));
  match::Decline(d, 1);
  match::Decline(d, 3);
  EXPECT_TRUE(match::AllDeclined(d));

  // The first announcement wins; the announcer leads.
  MatchState a = Table({0, 1, 2});
  // Seat 2 would lead as the last winner, so the result of 1 below shows that an announcement
  // takes precedence.
  a.m_Winner = 2;
  EXPECT_TRUE(match::Announce(a, 1));
  EXPECT_FALSE(match::Announce(a, 0));
  EXPECT_EQ(a.m_PlayerIdNotifySam, 1);
  EXPECT_EQ(a.m_MatchMode, match::MATCH_NOTIFY_SAM);
  EXPECT_EQ(match::CloseNotifySam(a, random), 1);
  EXPECT_EQ(a.m_FightTurn, 1);
}

TEST(MatchTurnTest, FirstTurnGoesToTheLastWinnerStillAtTheTableElseARandomSeat) {
  struct Case {
    std::initializer_list<int> seats;
    int winner;
    std::set<int> firsts;
  };
  const Case cases[] = {{{0, 1, 2, 3}, 3, {3}},
                        {{0, 1, 2, 3}, -1, {0, 1, 2, 3}},
                        {{0, 2}, 3, {0, 2}},  // the winner's seat has gone
                        {{0, 2}, 2, {2}}};
  for (const Case& c : cases) {
    MatchState m = Table(c.seats);
    m.m_Winner = c.winner;
    std::set<int> firsts;
    // Collecting the seats over 40 seeds checks both directions: a seat that should lead at times
    // has to turn up, and a seat that should not must stay out of the set.
    for (uint64_t seed = 0; seed < 40; ++seed) {
      SeededRandom random(seed);
      firsts.insert(match::GetFirstFightTurn(m, random));
    }
    EXPECT_EQ(firsts, c.firsts) << "winner " << c.winner;
  }
}

// ------------------------------------------------------------------ plays, passes, rounds

TEST(MatchTurnTest, ARoundReturnsToTheLastPlayerWhoLeadsAgain) {
  MatchState m = InPlay({"2h 3h 4h", "3d 4d 5d 5c", "3c 4c 8c", "3s 4s 6s"}, 1);
  // One full turn in the order the core needs: check the cards, lay them, then move the turn on. A
  // failed ASSERT leaves just this lambda, so the test goes on and the checks after it may fail
  // too.
  auto play = [&](const char* cards) {
    const CardList c = Cards(cards);
    ASSERT_EQ(match::DoCheckFightCard(m, c), SamFightCheck::FIGHT_GRANTED) << cards;
    match::DoPlayerFightGranted(m, c);
    match::FindNextFightTurn(m);
  };
  // Uses EXPECT because a lambda that returns a value cannot contain a fatal assertion.
  auto pass = [&] {
    EXPECT_TRUE(match::Pass(m));
    return match::FindNextFightTurn(m);
  };
  play("3d");
  EXPECT_EQ(m.m_FightTurn, 2);
  pass();
  pass();
  const match::TurnEvent back = pass();  // 2, 3 and 0 passed: back to seat 1
  EXPECT_TRUE(back.roundEnded);
  EXPECT_EQ(back.turn, 1);
  EXPECT_TRUE(m.IsLead());
  EXPECT_EQ(m.m_CurSingleCardOnTable, NO_CARD);
  // All seats may play again in the new round, including the three that passed.
  for (int s = 0; s < 4; ++s) EXPECT_EQ(m.seats[s].g_PlayState, match::PLAY_NORMAL);
  EXPECT_EQ(m.m_ListCardPlayed, Cards("3d"));
  EXPECT_TRUE(m.m_ListCardOnTable.empty());
  // A lead cannot be passed.
  EXPECT_FALSE(match::Pass(m));
  // A pass by the only seat still able to play ends the round at the last player.
  play("4d");
  play("8c");
  EXPECT_EQ(m.m_FightTurn, 3);
  pass();  // 3
  pass();  // 0
  EXPECT_EQ(m.m_FightTurn, 1);
  pass();  // 1 passes: seat 2 made the last play
  EXPECT_EQ(m.m_FightTurn, 2);
  EXPECT_TRUE(m.IsLead());
  // The record of the last action outlives the end of the round, unlike g_PlayState.
  // DoFindPlayerPenaltyByOne reads it after the match.
  EXPECT_EQ(m.seats[1].g_LastCardFight, match::LAST_FIGHT_PASS);
}

// Each play moves the current player into lastPlayerBlockCard before taking its place. The pair
// therefore reads 0 and -1, then 1 and 0, and after the third play the previous player is 1. Cards
// laid in one round pile up on the table in play order.
TEST(MatchTurnTest, ThreeWhoPlayedLastSeatsFollowEachPlay) {
  MatchState m = InPlay({"3h 9h", "4d 10d", "5c Jc", ""}, 0);
  const CardList a = Cards("3h"), b = Cards("4d"), c = Cards("Jc");
  match::DoPlayerFightGranted(m, a);
  EXPECT_EQ(m.m_PlayerIdLastBlock, 0);
  EXPECT_EQ(m.currentPlayerBlockCard, 0);
  EXPECT_EQ(m.lastPlayerBlockCard, -1);
  match::FindNextFightTurn(m);
  match::DoPlayerFightGranted(m, b);
  EXPECT_EQ(m.m_PlayerIdLastBlock, 1);
  EXPECT_EQ(m.currentPlayerBlockCard, 1);
  EXPECT_EQ(m.lastPlayerBlockCard, 0);
  match::FindNextFightTurn(m);
  match::DoPlayerFightGranted(m, c);
  EXPECT_EQ(m.lastPlayerBlockCard, 1);
  EXPECT_EQ(m.m_ListCardOnTable, Cards("3h 4d Jc"));
}

// A play, its events and the one-card warning.
TEST(MatchTurnTest, PlaysReportTheirCardsFourOfAKindAndTheOneCardWarning) {
  struct Case {
    const char* name;
    std::array<const char*, 4> hands;
    int turn;
    const char* lead;  // played at a lead by `turn`
    const char* laid;  // as laid on the table
    bool fourOfKind;
    bool notifyOne;
    uint8_t penaltyCard;  // m_CardCheckPenaltyOne afterwards
    uint8_t lastFight;    // g_LastCardFight of the seat
  };
  // The warning needs a lead that leaves exactly one card, whether a single or a set was led. The
  // penalty card is kept for singles alone: leading 9h from 3h 9h stores 9h, while a pair that
  // leaves one card stores NO_CARD. The straight is given out of order and must be laid in
  // ascending order.
  const Case cases[] = {
      {"single", {"3h 9h 2s", "4d", "", ""}, 0, "9h", "9h", false, false, NO_CARD, Card("9h")},
      {"lead to one", {"3h 9h", "4d", "", ""}, 0, "9h", "9h", false, true, Card("9h"), Card("9h")},
      {"pair to one",
       {"3h 3d 9h", "4d", "", ""},
       0,
       "3d 3h",
       "3d 3h",
       false,
       true,
       NO_CARD,
       match::LAST_FIGHT_SET},
      {"straight order",
       {"5h 3h 4h Kd", "4d", "", ""},
       0,
       "5h 3h 4h",
       "3h 4h 5h",
       false,
       true,
       NO_CARD,
       match::LAST_FIGHT_SET},
      {"four",
       {"7h 7d 7c 7s 8h 9h", "4d", "", ""},
       0,
       "7h 7d 7c 7s",
       "7s 7c 7d 7h",
       true,
       false,
       NO_CARD,
       match::LAST_FIGHT_SET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchState m = InPlay(c.hands, c.turn);
    // The hands above are written in a readable order, so they are brought into the game's order
    // before cards are taken from them.
    SortHands(m);
    const CardList lead = Cards(c.lead);
    ASSERT_EQ(match::DoCheckFightCard(m, lead), SamFightCheck::FIGHT_GRANTED);
    const match::PlayEvent ev = match::DoPlayerFightGranted(m, lead);
    EXPECT_EQ(ev.seat, c.turn);
    EXPECT_EQ(Text(ev.laid), Text(Cards(c.laid)));
    EXPECT_EQ(ev.fourOfKind, c.fourOfKind);
    EXPECT_EQ(ev.notifyOne, c.notifyOne);
    EXPECT_EQ(m.seats[c.turn].g_bNotifyOne, c.notifyOne);
    EXPECT_EQ(m.m_CardCheckPenaltyOne, c.penaltyCard);
    EXPECT_EQ(m.seats[c.turn].g_LastCardFight, c.lastFight);
    EXPECT_EQ(ev.cardsLeft, m.seats[c.turn].CardCount());
  }
  // A follow that leaves one card gives no warning, and a pass withdraws one.
  MatchState m = InPlay({"3h 9h Kh", "4d 5d", "", ""}, 0);
  const CardList three = Cards("3h"), four = Cards("4d");
  match::DoPlayerFightGranted(m, three);
  EXPECT_FALSE(m.seats[0].g_bNotifyOne);  // two cards left
  match::FindNextFightTurn(m);
  // Seat 1 is left with 5d alone, yet it was following, so no warning is raised.
  EXPECT_FALSE(match::DoPlayerFightGranted(m, four).notifyOne);
  match::FindNextFightTurn(m);
  // Set by hand, since seat 0 still holds two cards and would have no warning of its own. The pass
  // must clear it.
  m.seats[0].g_bNotifyOne = true;
  ASSERT_TRUE(match::Pass(m));
  EXPECT_FALSE(m.seats[0].g_bNotifyOne);
}

// Twos and fours are recorded while the round runs and settled by DoFinishRound. The last four
// wins against the play directly before it, and the number of blocks is one less than the number
// of specials: in the chain, seat 2 wins from seat 1 with 2 blocks and seat 0 is not charged. A
// pair of twos is not recorded at all.
TEST(MatchTurnTest, BlocksAreSettledAtTheRoundEndOnlyWhenAFourOfAKindWasFought) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> plays;  // seat, cards, in play order
    int specials;                                    // single twos and fours fought
    std::optional<match::BlockEvent> block;
  };
  const Case cases[] = {
      {"a lone two", {{0, "2h"}}, 1, std::nullopt},
      {"a lone four", {{1, "7h 7d 7c 7s"}}, 1, std::nullopt},
      {"a pair of twos", {{1, "2s 2d"}}, 0, std::nullopt},
      {"two blocked", {{0, "2h"}, {1, "7h 7d 7c 7s"}}, 2, match::BlockEvent{1, 0, 1}},
      {"chain", {{0, "2h"}, {1, "7h 7d 7c 7s"}, {2, "9h 9d 9c 9s"}}, 3, match::BlockEvent{2, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchState m = InPlay({"2h 3h", "2s 2d 7h 7d 7c 7s 3d", "9h 9d 9c 9s 3c", ""}, 0);
    SortHands(m);
    for (const auto& [seat, cards] : c.plays) {
      // The turn is placed by hand and FindNextFightTurn is left out, so no round can end before
      // the explicit DoFinishRound below.
      m.m_FightTurn = seat;
      const CardList play = Cards(cards);
      ASSERT_EQ(match::DoCheckFightCard(m, play), SamFightCheck::FIGHT_GRANTED) << cards;
      match::DoPlayerFightGranted(m, play);
    }
    EXPECT_EQ(m.m_ListSpecialSetFighted.size(), static_cast<size_t>(c.specials));
    const auto block = match::DoFinishRound(m);
    ASSERT_EQ(block.has_value(), c.block.has_value());
    if (block) {
      EXPECT_EQ(block->winner, c.block->winner);
      EXPECT_EQ(block->loser, c.block->loser);
      EXPECT_EQ(block->blocks, c.block->blocks);
    }
    // The record is emptied even when nothing was settled; otherwise a lone two would count
    // against a four played in the next round.
    EXPECT_TRUE(m.m_ListSpecialSetFighted.empty());
  }
}

// The chop is reported by the play itself, before the round is settled. The chopped seat is the
// one whose cards were just beaten: when nines beat sevens that had beaten a two, it is seat 1 and
// not seat 0, who played the two.
TEST(MatchTurnTest, AFourOfAKindOnATwoOrASmallerFourReportsTheChopAndWhomItChopped) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> plays;  // seat, cards, in play order
    bool newRoundBeforeLast;                         // the last play leads a fresh round
    int chop;                                        // reported by the last play
    int choppedSeat;
  };
  constexpr int kNone = SamFightCheck::BLOCK_NONE;
  const Case cases[] = {
      {"a four led", {{1, "7h 7d 7c 7s"}}, false, kNone, -1},
      {"a two led", {{0, "2h"}}, false, kNone, -1},
      {"a two chopped",
       {{0, "2h"}, {1, "7h 7d 7c 7s"}},
       false,
       SamFightCheck::BLOCK_TWO_BY_FOUR_KIND,
       0},
      {"a four chopped",
       {{0, "2h"}, {1, "7h 7d 7c 7s"}, {2, "9h 9d 9c 9s"}},
       false,
       SamFightCheck::BLOCK_FOUR_KIND_BY_FOUR_KIND,
       1},
      {"a four led after the round of a four",
       {{1, "7h 7d 7c 7s"}, {2, "9h 9d 9c 9s"}},
       true,
       kNone,
       -1},
      {"a plain card on a plain card", {{0, "3h"}, {2, "9h"}}, false, kNone, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchState m = InPlay({"2h 3h", "2s 2d 7h 7d 7c 7s 3d", "9h 9d 9c 9s 3c", ""}, 0);
    SortHands(m);
    // Overwritten by each play, so after the loop it holds the event of the last one.
    match::PlayEvent ev;
    for (size_t i = 0; i < c.plays.size(); ++i) {
      const auto& [seat, cards] = c.plays[i];
      // Ends the round right before the last play, so the nines lead an empty table. They must not
      // count as chopping the sevens of the finished round.
      if (i + 1 == c.plays.size() && c.newRoundBeforeLast) match::DoFinishRound(m);
      m.m_FightTurn = seat;
      const CardList play = Cards(cards);
      ASSERT_EQ(match::DoCheckFightCard(m, play), SamFightCheck::FIGHT_GRANTED) << cards;
      ev = match::DoPlayerFightGranted(m, play);
    }
    EXPECT_EQ(ev.chop, c.chop);
    EXPECT_EQ(ev.choppedSeat, c.choppedSeat);
  }
}

// An announced match can end with nobody out: seat 0 announced, its 3h is beaten by 4d, and the
// match is over although both seats still hold cards. The same play in a normal match would let
// the game go on.
TEST(MatchTurnTest, TheLastCardOrABeatenAnnouncerEndsTheMatch) {
  struct Case {
    const char* name;
    int matchMode;
    int announcer;
    std::array<const char*, 4> hands;
    std::vector<std::pair<int, const char*>> plays;
    MatchEnd end;
  };
  const Case cases[] = {
      {"out", match::MATCH_NORMAL, -1, {"3h", "4d 5d", "", ""}, {{0, "3h"}}, MatchEnd::kFinished},
      {"announcer out",
       match::MATCH_NOTIFY_SAM,
       0,
       {"3h", "4d 5d", "", ""},
       {{0, "3h"}},
       MatchEnd::kNotifySamOut},
      {"announcer beaten",
       match::MATCH_NOTIFY_SAM,
       0,
       {"3h 6h", "4d 5d", "", ""},
       {{0, "3h"}, {1, "4d"}},
       MatchEnd::kNotifySamBeaten},
      // Beating the announcer with the last card still breaks the announcement.
      {"beaten by the last card",
       match::MATCH_NOTIFY_SAM,
       0,
       {"3h 6h", "4d", "", ""},
       {{0, "3h"}, {1, "4d"}},
       MatchEnd::kNotifySamBeaten},
      {"play on",
       match::MATCH_NORMAL,
       -1,
       {"3h 6h", "4d 5d", "", ""},
       {{0, "3h"}},
       MatchEnd::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchState m = InPlay(c.hands, 0);
    SortHands(m);
    m.m_MatchMode = c.matchMode;
    m.m_PlayerIdNotifySam = c.announcer;
    match::TurnEvent ev;
    for (const auto& [seat, cards] : c.plays) {
      // Here the turn has to arrive by itself through FindNextFightTurn, in contrast to the block
      // tests, which place it by hand.
      ASSERT_EQ(m.m_FightTurn, seat);
      const CardList play = Cards(cards);
      match::DoPlayerFightGranted(m, play);
      ev = match::FindNextFightTurn(m);
    }
    EXPECT_EQ(ev.end, c.end);
    if (c.end != MatchEnd::kNone) {
      // When the match ends, the turn stays with the seat that made the last play. The whole-match
      // test relies on this to find the winner.
      EXPECT_EQ(m.m_FightTurn, c.plays.back().first);
    }
  }
}

TEST(MatchTurnTest, SeatThatPaysForEverybodyHeldABetterCardAndDidNotPlayIt) {
  struct Case {
    const char* name;
    uint8_t warned;               // m_CardCheckPenaltyOne
    std::array<uint8_t, 4> last;  // g_LastCardFight of seats 0..3
    int payer;
  };
  // Seat 1 won with "BÁO 1" on a single 4; seat 2 holds an Ace, seat 3 only a three.
  const Case cases[] = {
      {"a lower single", Card("4h"), {NO_CARD, NO_CARD, Card("4d"), match::LAST_FIGHT_PASS}, 2},
      {"its best", Card("4h"), {NO_CARD, NO_CARD, Card("Ad"), match::LAST_FIGHT_PASS}, -1},
      {"a pass", Card("4h"), {NO_CARD, NO_CARD, match::LAST_FIGHT_PASS, NO_CARD}, 2},
      {"a set last", Card("4h"), {NO_CARD, NO_CARD, match::LAST_FIGHT_SET, NO_CARD}, -1},
      {"led a set", NO_CARD, {NO_CARD, NO_CARD, Card("4d"), match::LAST_FIGHT_PASS}, -1},
      {"nothing beats it", Card("Kh"), {NO_CARD, NO_CARD, Card("4d"), match::LAST_FIGHT_PASS}, 2},
      {"seat 0 after 3", Card("4h"), {match::LAST_FIGHT_PASS, NO_CARD, NO_CARD, NO_CARD}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchState m = InPlay({"6h 7h", "", "3d Ac", "3s"}, 1);
    // InPlay leaves a seat with an empty hand unoccupied, but the winner has run out of cards and
    // still sits at the table.
    match::SetOccupied(m, 1, true);
    m.m_CardCheckPenaltyOne = c.warned;
    for (int s = 0; s < 4; ++s) m.seats[s].g_LastCardFight = c.last[s];
    EXPECT_EQ(match::DoFindPlayerPenaltyByOne(m), c.payer);
  }
}

TEST(MatchTurnTest, BotsLeadFollowAndAnnouncersLeadAlone) {
  const SamAIFight ai;
  MatchState m = InPlay({"3h 4h", "5d 6d", "Kc", ""}, 2);
  // Asks about the opponents of the given seat. Seat 2 holds a single card, so it is true for seat
  // 0; it is false for seat 2, because its own card does not count and the others hold two each.
  EXPECT_TRUE(match::CheckOppRemainOneCard(m, 0));
  EXPECT_FALSE(match::CheckOppRemainOneCard(m, 2));
  const CardList lead = match::ChooseBotPlay(m, ai, 2);
  ASSERT_FALSE(lead.empty());
  // In an announced match only the announcer leads.
  m.m_MatchMode = match::MATCH_NOTIFY_SAM;
  m.m_PlayerIdNotifySam = 1;
  // It is seat 2's turn at a lead, yet its choice stays empty, while the announcer gets a play.
  // Callers must therefore expect an empty result even from a leading bot.
  EXPECT_TRUE(match::ChooseBotPlay(m, ai, 2).empty());
  EXPECT_FALSE(match::ChooseBotPlay(m, ai, 1).empty());
  // Following a two with singles only: nothing beats it.
  MatchState f = InPlay({"3h 4h", "5d 2s", "", ""}, 1);
  const CardList two = Cards("2s");
  f.m_FightTurn = 1;
  match::DoPlayerFightGranted(f, two);
  match::FindNextFightTurn(f);
  // Seat 0 has just 3h and 4h against 2s, so the pass check and the empty choice have to agree.
  EXPECT_TRUE(match::CheckPass(f, ai, 0));
  EXPECT_TRUE(match::ChooseBotPlay(f, ai, 0).empty());
}

TEST(MatchTurnTest, LastPlayTwosOnly) {
  struct Case {
    const char* cards;
    bool twos;
  };
  // A single two and a pair of twos count. A straight that contains a two does not, and neither
  // does an empty table.
  for (const Case& c : {Case{"2h", true}, Case{"2h 2d", true}, Case{"Ah", false},
                        Case{"Ah 2d 3c", false}, Case{"", false}}) {
    MatchState m;
    const CardList cards = Cards(c.cards);
    // Fills the state directly instead of playing: one card goes into the single slot, several go
    // into the classified set, and "" leaves both as in a lead.
    if (cards.size() == 1) m.m_CurSingleCardOnTable = cards[0];
    if (cards.size() > 1) m.m_CurrentSetOnTable = ClassifyFightCards(cards);
    EXPECT_EQ(match::LastPlayTwosOnly(m), c.twos) << c.cards;
  }
}

TEST(MatchTableTest, ANewMatchKeepsTheWinnerAndTheWarnedCardAndTheSeats) {
  MatchState m = InPlay({"3h", "4d", "", "5s"}, 3);
  m.m_Winner = 3;
  m.m_CardCheckPenaltyOne = 5;
  m.m_MatchMode = match::MATCH_NOTIFY_SAM;
  m.m_PlayerIdNotifySam = 3;
  m.seats[0].g_bNotifyOne = true;
  m.m_ListCardPlayed = Cards("9h");
  // The winner must survive because it decides who leads the next match. The mode, the announcer,
  // the warnings, the hands and the played cards belong to the old match and are dropped.
  match::ResetMatch(m);
  EXPECT_EQ(m.m_Winner, 3);
  EXPECT_EQ(m.m_CardCheckPenaltyOne, 5);
  EXPECT_EQ(m.m_MatchMode, match::MATCH_NORMAL);
  EXPECT_EQ(m.m_PlayerIdNotifySam, -1);
  EXPECT_FALSE(m.seats[0].g_bNotifyOne);
  EXPECT_TRUE(m.seats[0].g_ListCards.empty());
  EXPECT_TRUE(m.m_ListCardPlayed.empty());
  EXPECT_TRUE(m.Occupied(3));
  EXPECT_FALSE(m.Occupied(2));
  // Goes further than ResetMatch: the winner and the warned card are forgotten as well, but the
  // players keep their seats.
  match::ClearTable(m);
  EXPECT_EQ(m.m_Winner, -1);
  EXPECT_EQ(m.m_CardCheckPenaltyOne, NO_CARD);
  EXPECT_TRUE(m.Occupied(3));
}

// Whole matches played by the bot logic for every seat on the state alone: every card exists
// once at every step, and every match ends.
TEST(MatchTurnTest, WholeBotMatchesKeepEveryCardAndEnd) {
  const SamAIFight ai;
  for (const auto& seats : {std::vector<int>{0, 2}, {0, 1, 2}, {0, 1, 2, 3}}) {
    SeededRandom random(seats.size());
    CardDealer dealer(random);
    // One state serves all 200 matches, so anything ResetMatch failed to clear would show up in a
    // later match as a lost or doubled card.
    MatchState m;
    for (int s : seats) match::SetOccupied(m, s, true);
    std::map<MatchEnd, int> ends;
    for (int game = 0; game < 200; ++game) {
      match::ResetMatch(m);
      // Even games are dealt plainly. Odd ones are controlled and favour seat 0 in games 1, 5, 9
      // and so on, and the last seat in games 3, 7, 11 and so on, which gives 100 plain deals and
      // 50 of each kind.
      if (game % 2) {
        match::ControlDealCard(m, dealer, random, game % 4 == 1 ? 0 : seats.back());
      } else {
        match::DealPlain(m, dealer);
      }
      match::SortHands(m);
      ASSERT_EQ(CardProblem(m), "");
      // A match decided by the deal has no turns to play. It is skipped without being counted and
      // leaves the earlier winner in place.
      if (match::CheckFinishSpecial(m)) continue;
      match::OpenNotifySam(m, random);
      for (int s : seats) {
        // Seat 0 is left out as the local player. If several bots want to announce, the first in
        // seat order gets it and later calls are refused.
        if (s != 0 && match::BotWantsNotifySam(m, ai, s)) match::Announce(m, s);
      }
      match::CloseNotifySam(m, random);
      MatchEnd end = MatchEnd::kNone;
      // The limit turns a match that never finishes into a failed test instead of an endless loop.
      for (int step = 0; step < 500 && end == MatchEnd::kNone; ++step) {
        const int seat = m.m_FightTurn;
        CardList play = match::ChooseBotPlay(m, ai, seat);
        if (!play.empty() && match::DoCheckFightCard(m, play) != 4) play.clear();
        // A choice the rule check did not grant has been dropped above. A follower may then pass,
        // but a leader may not, so it leads the first card of its hand; otherwise the pass below
        // would fail.
        if (play.empty() && m.IsLead()) play = CardList{m.seats[seat].g_ListCards[0]};
        if (play.empty()) {
          ASSERT_TRUE(match::Pass(m));
        } else {
          ASSERT_EQ(match::DoCheckFightCard(m, play), SamFightCheck::FIGHT_GRANTED);
          match::DoPlayerFightGranted(m, play);
        }
        const match::TurnEvent ev = match::FindNextFightTurn(m);
        ASSERT_EQ(CardProblem(m), "") << "game " << game << ", step " << step;
        if (ev.end == MatchEnd::kNone) {
          // While the match goes on, the turn must land on an occupied seat that has not passed in
          // this round.
          ASSERT_TRUE(m.Occupied(m.m_FightTurn));
          ASSERT_EQ(m.seats[m.m_FightTurn].g_PlayState, match::PLAY_NORMAL);
        }
        end = ev.end;
      }
      ASSERT_NE(end, MatchEnd::kNone) << "game " << game << " never ended";
      ++ends[end];
      // The turn rests on the last player after the end, so that seat becomes the winner and, if
      // nobody announces, leads the next match.
      m.m_Winner = m.m_FightTurn;
    }
    // More than half of the 200 matches must end in the ordinary way. The remainder leaves room
    // for deals decided at once and for announced matches, which have their own endings.
    EXPECT_GT(ends[MatchEnd::kFinished], 100) << seats.size() << " seats";
  }
}

}  // namespace
