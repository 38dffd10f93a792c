/*
 * The tests pin down the card byte arithmetic, the hand order, the dealer's shuffle and deal, and
 * the generic list shuffle. Randomness enters through two RandomSource doubles: a scripted one
 * where exact swaps or requested bounds matter, and a seeded one where a property must hold for
 * whatever is drawn. The dealer draws from the very object the test holds, so a test can inspect
 * the recorded calls afterwards. Dealer state carries over from one shuffle to the next, which is
 * why several tests build a new dealer to get back to the starting order.
 */
#include "rules/card_dealer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "card_notation.hpp"
#include "rules/card.hpp"
#include "rules/util.hpp"

namespace {

// Answers RandomInt with a script (cycled) and records the bounds it was asked for.
class ScriptedRandom final : public RandomSource {
 public:
  // The script must not be empty, because its size is the divisor when the position wraps.
  explicit ScriptedRandom(std::vector<int> script) : script_(std::move(script)) {}
  // The bounds are recorded but not applied, so a script must itself hold values that fit the
  // ranges its test expects. The position is never reset: a second shuffle goes on where the first
  // stopped.
  int RandomInt(int a, int b) override {
    calls.emplace_back(a, b);
    return script_[next_++ % script_.size()];
  }
  float RandomReal(float a, float) override { return a; }
  std::vector<std::pair<int, int>> calls;

 private:
  std::vector<int> script_;
  size_t next_ = 0;
};

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  int RandomInt(int a, int b) override {
    // The upper bound is exclusive, so (0, 25) yields 0 to 24. An empty or one-value range returns
    // a without touching the engine, since the distribution requires its lower bound not to exceed
    // its upper.
    return b <= a ? a : std::uniform_int_distribution<int>(a, b - 1)(engine_);
  }
  float RandomReal(float a, float b) override {
    return std::uniform_real_distribution<float>(a, b)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

TEST(CardTest, RankFaceSuitAndColourOfCardBytes) {
  struct Row {
    uint8_t card;
    int rank, face, suit;
    bool red;
  };
  // A card byte is suit * 13 + face, and the rank is the face rotated so that the three comes
  // lowest: (face + 11) % 13. King of diamonds: 25 = 1 * 13 + 12, rank 23 % 13 = 10.
  const Row rows[] = {
      {0, 11, 0, 0, true},     // Ace of hearts
      {1, 12, 1, 0, true},     // two of hearts: the highest rank
      {2, 0, 2, 0, true},      // three of hearts: the lowest
      {12, 10, 12, 0, true},   // King of hearts
      {25, 10, 12, 1, true},   // King of diamonds
      {26, 11, 0, 2, false},   // Ace of clubs: the first black card
      {40, 12, 1, 3, false},   // two of spades
      {41, 0, 2, 3, false},    // three of spades
      {51, 10, 12, 3, false},  // King of spades
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.card));
    EXPECT_EQ(CardRank(row.card), row.rank);
    EXPECT_EQ(CardFace(row.card), row.face);
    EXPECT_EQ(CardSuit(row.card), row.suit);
    EXPECT_EQ(CardIsRed(row.card), row.red);
  }
  EXPECT_TRUE(CardIsHigher(Card("2s"), Card("Ah")));
  EXPECT_FALSE(CardIsHigher(Card("5s"), Card("5h")));  // suits never break ties
  EXPECT_TRUE(CardSameRank(Card("5s"), Card("5h")));
  EXPECT_FALSE(CardIsTwo(NO_CARD));
}

TEST(CardTest, SpriteNamesHaveNoLeadingZero) {
  EXPECT_EQ(CardSpriteName(0), "card_id_0");
  EXPECT_EQ(CardSpriteName(7), "card_id_7");
  EXPECT_EQ(CardSpriteName(51), "card_id_51");
  EXPECT_EQ(CardSpriteName(CARD_BACK), "card_id_52");
}

TEST(CardTest, SortCardPutsHandsInRankOrderWithHigherSuitsFirst) {
  CardList threes{2, 41};
  SortCard(threes);
  EXPECT_EQ(threes, (CardList{41, 2}));

  EXPECT_EQ(Text(Hand("2h Ad 3h 3s Ks 10c 3d")), "3s 3d 3h 10c Ks Ad 2h");

  // Any order of the same cards ends in the one hand order.
  std::mt19937 engine(7);
  std::vector<uint8_t> deck(52);
  std::iota(deck.begin(), deck.end(), 0);
  for (int round = 0; round < 200; ++round) {
    std::shuffle(deck.begin(), deck.end(), engine);
    CardList hand(std::span<const uint8_t>(deck).first(13));
    SortCard(hand);
    for (int i = 1; i < hand.size(); ++i) {
      ASSERT_TRUE(CardComesFirstInHand(hand[i - 1], hand[i])) << Text(hand);
    }
    // When the top rank occurs more than once, the expected card is the last in hand order, so the
    // one of the lowest suit.
    EXPECT_EQ(GetMaxCardInHand(hand), hand[12]);
  }
  EXPECT_EQ(GetMaxCardInHand(CardList{}), NO_CARD);
}

TEST(CardDealerTest, NoCardBeforeTheFirstShuffleAndAfterTheLast) {
  SeededRandom random(1);
  CardDealer dealer(random);
  EXPECT_EQ(dealer.m_NumberCards, 52);
  EXPECT_EQ(dealer.NextCard(), NO_CARD);

  dealer.ShuffleCard();
  std::vector<bool> seen(52, false);
  for (int i = 0; i < 52; ++i) {
    const uint8_t card = dealer.NextCard();
    ASSERT_LT(card, 52);
    EXPECT_FALSE(seen[card]);
    seen[card] = true;
  }
  EXPECT_EQ(dealer.NextCard(), NO_CARD);
}

TEST(CardDealerTest, FirstCardOfANewDealersFirstShuffleIsFromTheSecondPart) {
  // Position 0 is exchanged once, with one of 27..51, and never touched again.
  for (uint64_t seed = 0; seed < 2000; ++seed) {
    SeededRandom random(seed);
    CardDealer dealer(random);
    dealer.ShuffleCard();
    const uint8_t first = dealer.NextCard();
    ASSERT_GE(first, 27) << "seed " << seed;
    ASSERT_LE(first, 51) << "seed " << seed;
  }
  // The two ends of the range 0 to 24. The first swap works on the untouched order, so position 0
  // receives card 27 + draw; the other 26 swaps start from positions 1 to 26 and leave it alone.
  for (int draw : {0, 24}) {
    ScriptedRandom random({draw});
    CardDealer dealer(random);
    dealer.ShuffleCard();
    EXPECT_EQ(dealer.NextCard(), 27 + draw);
    ASSERT_EQ(random.calls.size(), 27u);
    for (const auto& call : random.calls) EXPECT_EQ(call, std::make_pair(0, 25));
  }
}

TEST(CardDealerTest, ShufflesContinueTheRunningOrderAndANewDealerRestarts) {
  const std::vector<int> script = {3, 17, 0, 24, 11, 5, 9, 20, 1, 13, 22, 7, 2, 18};
  // The order is taken by value, so the caller's array survives for comparison, while next is a
  // reference, so consecutive calls consume one continuous script. With 14 entries and 27 draws,
  // the second shuffle begins at entry 27 % 14 = 13, the value 18.
  auto shuffle_by_hand = [&](std::array<uint8_t, 52> order, size_t& next) {
    for (int i = 0; i < 27; ++i) std::swap(order[i], order[27 + script[next++ % script.size()]]);
    return order;
  };
  std::array<uint8_t, 52> identity;
  std::iota(identity.begin(), identity.end(), 0);
  size_t next = 0;
  const std::array<uint8_t, 52> after_one = shuffle_by_hand(identity, next);
  const std::array<uint8_t, 52> after_two = shuffle_by_hand(after_one, next);
  // Replays the second shuffle's draws on the sorted deck. Were the results equal, the checks
  // below could not tell a continued order from a restarted one.
  ASSERT_NE(after_two, shuffle_by_hand(identity, next = 27));  // the second starts elsewhere

  ScriptedRandom random(script);
  CardDealer dealer(random);
  dealer.ShuffleCard();
  EXPECT_EQ(dealer.m_ArrCardsId, after_one);
  dealer.NextCard();  // drawing does not touch the running order
  dealer.ShuffleCard();
  EXPECT_EQ(dealer.m_ArrCardsId, after_two);
  // The draw pile is full again after the shuffle, although one card had been drawn from it.
  EXPECT_EQ(dealer.m_ListCard, CardList(after_two));

  ScriptedRandom again(script);
  CardDealer fresh(again);
  fresh.ShuffleCard();
  EXPECT_EQ(fresh.m_ArrCardsId, after_one);
}

TEST(CardDealerTest, PlainDealGivesTenCardsInSeatOrderToOccupiedSeats) {
  SeededRandom random(42);
  CardDealer dealer(random);
  // No ShuffleCard call comes first: the deal shuffles by itself.
  const auto hands = dealer.DealPlain({true, false, true, false});
  // The deal order was the running order: seats 0 and 2 alternate through its first 20 cards.
  const std::array<uint8_t, 52> order = dealer.m_ArrCardsId;
  CardList seat0, seat2;
  for (int i = 0; i < 20; ++i) (i % 2 == 0 ? seat0 : seat2).push_back(order[i]);
  SortCard(seat0);
  SortCard(seat2);
  EXPECT_EQ(hands[0], seat0);
  EXPECT_EQ(hands[2], seat2);
  EXPECT_TRUE(hands[1].empty());
  EXPECT_TRUE(hands[3].empty());
  EXPECT_EQ(dealer.m_ListCard.size(), 32);

  // Only 32 cards were left, too few for four hands, so this deal has to start from a refilled
  // pile: 52 - 40 = 12 remain.
  const auto full = dealer.DealPlain({true, true, true, true});
  std::vector<bool> seen(52, false);
  for (const CardList& hand : full) {
    ASSERT_EQ(hand.size(), 10);
    for (int i = 0; i < 10; ++i) {
      EXPECT_FALSE(seen[hand[i]]);
      seen[hand[i]] = true;
      if (i > 0) {
        EXPECT_TRUE(CardComesFirstInHand(hand[i - 1], hand[i]));
      }
    }
  }
  EXPECT_EQ(dealer.m_ListCard.size(), 12);
}

TEST(UtilShuffleTest, FisherYatesDrawsFromTheShrinkingPrefix) {
  ScriptedRandom random({0, 2, 1, 0});
  std::vector<int> list = {10, 20, 30, 40, 50};
  Util::Shuffle(list, random);
  // k=0 <-> 4, k=2 <-> 3, k=1 <-> 2, k=0 <-> 1.
  EXPECT_EQ(list, (std::vector<int>{40, 50, 20, 30, 10}));
  // Each draw settles the last open position, so the exclusive bound drops by one; a lone
  // remaining element needs no draw. The list goes 50 20 30 40 10, then 50 20 40 30 10, then 50 40
  // 20 30 10, then 40 50 20 30 10.
  EXPECT_EQ(random.calls, (std::vector<std::pair<int, int>>{{0, 5}, {0, 4}, {0, 3}, {0, 2}}));

  std::vector<int> one = {7};
  Util::Shuffle(one, random);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(random.calls.size(), 4u);

  SeededRandom seeded(3);
  std::array<uint8_t, 52> bytes;
  std::iota(bytes.begin(), bytes.end(), 0);
  Util::Shuffle(bytes, seeded);
  std::array<uint8_t, 52> sorted = bytes;
  std::sort(sorted.begin(), sorted.end());
  std::array<uint8_t, 52> identity;
  std::iota(identity.begin(), identity.end(), 0);
  // Equal to the identity once sorted, so no value was lost or doubled. The exact order is not
  // compared, as uniform_int_distribution may give different results in different standard
  // libraries.
  EXPECT_EQ(sorted, identity);
  EXPECT_NE(bytes, identity);
}

}  // namespace
