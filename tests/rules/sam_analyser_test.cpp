#include "rules/sam_analyser.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "card_notation.hpp"
#include "rules/sam_fight_check.hpp"

namespace {

std::string SetText(const std::optional<SamCardSet>& set) {
  return set ? std::to_string(set->GetType()) + ": " + Text(set->GetListCards()) : "none";
}

TEST(ClassifyFightCardsTest, SelectionsAndTheirSets) {
  struct Row {
    const char* selection;
    const char* set;  // "type: cards" or "none"
    int strength;
  };
  const Row rows[] = {
      {"3c Ah 2d", "1: Ah 2d 3c", 0},  // the lowest straight, from the Ace
      {"4c 3d 2h", "1: 2h 3d 4c", 1},
      {"5c 4d 3h", "1: 3h 4d 5c", 2},
      {"Ah Kd Qc", "1: Qc Kd Ah", 11},        // the Ace on top, in rank order
      {"Js Qd Kc Ah", "1: Js Qd Kc Ah", 11},  // face order finds only J-Q-K
      {"Kh Qh Jh 10h", "1: 10h Jh Qh Kh", 10},
      {"Ah 2h 3h 4h 5h", "1: Ah 2h 3h 4h 5h", 2},
      {"3h 4h 5h 6h 7h 8h 9h 10h Jh Qh", "1: 3h 4h 5h 6h 7h 8h 9h 10h Jh Qh", 9},
      {"Kh Ad 2c", "none", 0},  // straights never wrap
      {"Qh Kd Ac 2s", "none", 0},
      {"3h 4h 5h 5d", "none", 0},  // the straight found has three cards, the pair two
      {"5h 5d", "2: 5d 5h", 2},
      {"5h 5s 5d", "2: 5s 5d 5h", 2},
      {"7h 7s 7c 7d", "2: 7s 7c 7d 7h", 4},
      {"2h 2d", "2: 2d 2h", 12},
      {"5h 6d", "none", 0},
      {"3h 3d 4h 4d", "none", 0},  // two pairs
      {"5h 5d 9c", "none", 0},     // a pair with an odd card
      {"3h 3d 5c", "none", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selection);
    const std::optional<SamCardSet> set = ClassifyFightCards(Cards(row.selection));
    EXPECT_EQ(SetText(set), row.set);
    if (set) {
      EXPECT_EQ(set->getRankMax(), row.strength);
    }
  }
  EXPECT_FALSE(ClassifyFightCards(Cards("7h")));  // a single card has no set
}

TEST(DoCheckFightCardTest, PlaysAgainstTheTable) {
  constexpr int kNone = SamFightCheck::BLOCK_NONE;
  constexpr int kTwoByFour = SamFightCheck::BLOCK_TWO_BY_FOUR_KIND;
  constexpr int kFourByFour = SamFightCheck::BLOCK_FOUR_KIND_BY_FOUR_KIND;
  struct Row {
    const char* table;  // "" empty, one card a single card, more a set
    const char* play;
    int result;
    int block;
  };
  const Row rows[] = {
      {"", "9h", SamFightCheck::FIGHT_GRANTED, kNone},
      {"", "3h 4h 5h", SamFightCheck::FIGHT_GRANTED, kNone},
      {"", "7h 7s 7c 7d", SamFightCheck::FIGHT_GRANTED, kNone},
      {"", "3h 3d 5c", SamFightCheck::FAILED_SET_INVALID, kNone},
      {"", "Kh Ad 2c", SamFightCheck::FAILED_SET_INVALID, kNone},
      {"Kh", "Ad", SamFightCheck::FIGHT_GRANTED, kNone},
      {"Ah", "Ad", SamFightCheck::FAILED_NOT_BIGGER, kNone},
      {"2h", "2s", SamFightCheck::FAILED_NOT_BIGGER, kNone},
      {"2h", "7h 7s 7c 7d", SamFightCheck::FIGHT_GRANTED, kTwoByFour},
      {"2h", "3h 3s 3c 3d", SamFightCheck::FIGHT_GRANTED, kTwoByFour},  // whatever its rank
      {"2h", "5h 5d", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"Ah", "7h 7s 7c 7d", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"9h", "3h 4h 5h", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"2h 2d", "7h 7s 7c 7d", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"9h 9d 9s", "7h 7s 7c 7d", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"5h 5s 5c 5d", "7h 7s 7c 7d", SamFightCheck::FIGHT_GRANTED, kFourByFour},
      {"7h 7s 7c 7d", "5h 5s 5c 5d", SamFightCheck::FAILED_NOT_BIGGER, kFourByFour},
      {"5h 5d", "5s 5c", SamFightCheck::FAILED_NOT_BIGGER, kNone},  // suits never break ties
      {"5h 5d", "6s 6c", SamFightCheck::FIGHT_GRANTED, kNone},
      {"5h 5d", "6s", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"9h 9d 9s", "3h 4h 5h", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"3h 4h 5h", "9h 9d 9s", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"3h 4h 5h", "4d 5d 6d 7d", SamFightCheck::FAILED_NOT_SAME_TYPE, kNone},
      {"Ah 2h 3h", "2d 3d 4d", SamFightCheck::FIGHT_GRANTED, kNone},
      {"2d 3d 4d", "Ah 2h 3h", SamFightCheck::FAILED_NOT_BIGGER, kNone},
      {"2d 3d 4d", "3h 4h 5h", SamFightCheck::FIGHT_GRANTED, kNone},
      {"Qh Kh Ah", "Jd Qd Kd", SamFightCheck::FAILED_NOT_BIGGER, kNone},
      {"9h 10h Jh", "10d Jd Qd", SamFightCheck::FIGHT_GRANTED, kNone},
      {"9h 10h Jh", "9d 10d Jd", SamFightCheck::FAILED_NOT_BIGGER, kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.table) + " <- " + row.play);
    const CardList table = Cards(row.table);
    std::optional<SamCardSet> set;
    uint8_t single = NO_CARD;
    if (table.size() == 1) single = table[0];
    if (table.size() > 1) {
      set = ClassifyFightCards(table);
      ASSERT_TRUE(set);
    }
    const SamFightCheck check = DoCheckFightCard(Cards(row.play), single, set ? &*set : nullptr);
    EXPECT_EQ(check.result, row.result);
    EXPECT_EQ(check.blockState, row.block);
  }
  EXPECT_EQ(DoCheckFightCard(CardList{}, NO_CARD, nullptr).result,
            SamFightCheck::FAILED_SET_INVALID);
}

TEST(SamAnalyserTest, StraightRoutinesSortInPlaceAndTakeTheFirstRun) {
  const SamAnalyser analyser;
  struct Row {
    const char* routine;
    const char* input;
    const char* array;  // the input after the routine
    const char* set;
  };
  const Row rows[] = {
      // Face order, higher suit first among equal faces.
      {"ace", "3h As 2d 2s", "As 2s 2d 3h", "1: As 2s 3h"},
      {"ace", "Kh Ah 2h", "Ah 2h Kh", "none"},  // the King is not followed by the Ace
      // Rank order, hand order; a duplicate inside the run is skipped.
      {"deu", "5h 4h 3h 4d", "3h 4d 4h 5h", "1: 3h 4d 5h"},
      {"deu", "3h 4h 5h 9h 10h Jh Qh", "3h 4h 5h 9h 10h Jh Qh", "1: 3h 4h 5h"},
      {"deu", "Qh Kh Ah 2h", "Qh Kh Ah 2h", "none"},
      {"deu", "6h 7h 8h 9h 10h Jh Qh Kh Ah 2h", "6h 7h 8h 9h 10h Jh Qh Kh Ah 2h", "none"},
      // Rank only: equal ranks are never exchanged with each other directly.
      {"two", "5h 5s 3d", "3d 5s 5h", "none"},
      {"two", "6h 7h 8h 9h 10h Jh Qh Kh Ah 2h", "6h 7h 8h 9h 10h Jh Qh Kh Ah 2h",
       "1: 6h 7h 8h 9h 10h Jh Qh Kh Ah 2h"},
      {"two", "Kd Qh Ah 2h", "Qh Kd Ah 2h", "1: Qh Kd Ah 2h"},
      {"pair", "5h 9d 9s 9c", "5h 9s 9c 9d", "2: 9s 9c 9d"},
      {"pair", "5h 9d 7s", "5h 7s 9d", "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.routine) + ": " + row.input);
    CardList cards = Cards(row.input);
    const std::string routine = row.routine;
    std::optional<SamCardSet> set;
    if (routine == "ace") set = analyser.extractSpecialStraightStartFromAce(cards);
    if (routine == "deu") set = analyser.extractSpecialStraightNotContainDeu(cards);
    if (routine == "two") set = analyser.extractSpecialStraightContainCardTwo(cards);
    if (routine == "pair") set = analyser.extractSpecialPair(cards);
    EXPECT_EQ(Text(cards), row.array);
    EXPECT_EQ(SetText(set), row.set);
  }
}

TEST(SamAnalyserTest, ExtractAllPairGroupsEqualRanksWithoutSorting) {
  const SamAnalyser analyser;
  const CardList hand = Hand("4h 4d 4c 4s 6h 9h 9s Kd");
  const CardSetList groups = analyser.extractAllPair(hand);
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(SetText(groups[0]), "2: 4s 4c 4d 4h");
  EXPECT_EQ(SetText(groups[1]), "2: 9s 9h");
  EXPECT_EQ(analyser.extractAllPair(Hand("3h 5d 7c")).size(), 0);
  // Given out of order, a group is still taken from the first card on, position by position.
  const CardSetList loose = analyser.extractAllPair(Cards("5h 9d 5s"));
  ASSERT_EQ(loose.size(), 1);
  EXPECT_EQ(SetText(loose[0]), "2: 5h 9d");
}

TEST(SamAnalyserTest, ConsecutivePairs) {
  const SamAnalyser analyser;
  struct Row {
    const char* hand;
    int pairSize;
    const char* set;
  };
  const Row rows[] = {
      {"3h 3d 4h 4d 5h 5d 6h 6d 7h 7d", 5, "7: 3d 3h 4d 4h 5d 5h 6d 6h 7d 7h"},
      {"10h 10d Jh Jd Qh Qd Kh Kd Ah Ad", 5, "7: 10d 10h Jd Jh Qd Qh Kd Kh Ad Ah"},
      {"Jh Jd Qh Qd Kh Kd Ah Ad 2h 2d", 5, "none"},  // ends in a pair of twos
      {"3h 3d 4h 4d 5h 5d 9c", 3, "5: 3d 3h 4d 4h 5d 5h"},
      {"3h 3d 4h 4d 5h 5d 6c 6s", 4, "6: 3d 3h 4d 4h 5d 5h 6s 6c"},
      {"3h 3d 4h 4d 5h 5d", 4, "none"},
      {"3h 3d 4h 4d 6h 6d", 3, "none"},
      {"3h 4h 5h 6h 7h", 3, "none"},  // one run only
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hand);
    CardList cards = Hand(row.hand);
    EXPECT_EQ(SetText(analyser.extractSpecialPairs(cards, row.pairSize)), row.set);
  }
}

TEST(SamCardSetTest, SizesTopRankAndComparison) {
  const SamCardSet low(Cards("3h 4h 5h"), SamCardSet::STRAIGHT);
  const SamCardSet high(Cards("4d 5d 6d"), SamCardSet::STRAIGHT);
  EXPECT_EQ(low.GetSetSize(), 3);
  EXPECT_EQ(low.GetCardId(2), Card("5h"));
  EXPECT_EQ(low.GetCardId(3), NO_CARD);
  EXPECT_EQ(low.getRankMax(), 2);
  EXPECT_TRUE(high.isBiggerSpecial(low));
  EXPECT_FALSE(low.isBiggerSpecial(high));
  EXPECT_FALSE(low.isBiggerSpecial(low));
  EXPECT_EQ(SamCardSet(SamCardSet::PAIR).getRankMax(), -1);
}

}  // namespace
