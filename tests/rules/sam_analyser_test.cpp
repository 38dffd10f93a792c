/*
 * Checks which selections of cards form a set, which plays the table accepts, and how each
 * analyser routine rearranges the array it is given. Most tests run rows of card notation and
 * compare cards as text, so the order of the cards counts as much as the cards themselves. A
 * randomised test then compares the sorts, the run search and the grouping with slow, plain
 * versions written here. It also rebuilds ClassifyFightCards from the single routines, which ties
 * the classification rows to the analyser rows.
 */
#include "rules/sam_analyser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "card_notation.hpp"
#include "rules/sam_fight_check.hpp"

namespace {

// Gives the type number and the cards in their stored order, so a set with the right cards in the
// wrong order still fails a row. A missing set reads "none".
std::string SetText(const std::optional<SamCardSet>& set) {
  return set ? std::to_string(set->GetType()) + ": " + Text(set->GetListCards()) : "none";
}

TEST(ClassifyFightCardsTest, SelectionsAndTheirSets) {
  struct Row {
    const char* selection;
    const char* set;  // "type: cards" or "none"
    // Compared only when a set is found; the 0 in the "none" rows is a filler.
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
      // Strength follows the card that ends the set, not its highest rank: a two ranks 12, yet Ah
      // 2d 3c has strength 0, the rank of its three. Ranks run from 0 for a three to 11 for an Ace
      // and 12 for a two.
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
    // Compared for refused plays too: four fives on four sevens fail as not bigger but still carry
    // kFourByFour.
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
    // At most one of set and single is filled. An empty table leaves both at their "nothing"
    // values, a null set and NO_CARD, which is how the check is told that the player leads.
    std::optional<SamCardSet> set;
    uint8_t single = NO_CARD;
    if (table.size() == 1) single = table[0];
    if (table.size() > 1) {
      set = ClassifyFightCards(table);
      // Without this stop, a table that forms no set would reach the check with the same arguments
      // as an empty table, and the row would test a lead instead of an answer.
      ASSERT_TRUE(set);
    }
    // The pointer refers to the set inside the optional, which lives until the end of this pass of
    // the loop.
    const SamFightCheck check = DoCheckFightCard(Cards(row.play), single, set ? &*set : nullptr);
    EXPECT_EQ(check.result, row.result);
    EXPECT_EQ(check.blockState, row.block);
  }
  // Nothing, the back picture or no card is never a play.
  for (const CardList& junk : {CardList{}, CardList{NO_CARD}, CardList{CARD_BACK},
                               CardList{Card("5h"), NO_CARD}, CardList{Card("5h"), 57, 70}}) {
    // Tested at a lead, where a legal set or single card would be granted, so the refusal comes
    // from the cards alone.
    EXPECT_EQ(DoCheckFightCard(junk, NO_CARD, nullptr).result, SamFightCheck::FAILED_SET_INVALID)
        << Text(junk);
  }
}

TEST(SamAnalyserTest, StraightRoutinesSortInPlaceAndTakeTheFirstRun) {
  const SamAnalyser analyser;
  struct Row {
    const char* routine;
    const char* input;
    // Checked even when no set is found, because a routine sorts before it searches and the caller
    // keeps the new order.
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
    // A fresh copy for each row, since the routine reorders it. In the row 5h 4h 3h 4d the array
    // becomes 3h 4d 4h 5h, while the set leaves out 4h, the second four.
    CardList cards = Cards(row.input);
    const std::string routine = row.routine;
    std::optional<SamCardSet> set;
    // The name has to be one of these four; with any other the set stays empty and the cards stay
    // as typed.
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
  // The five at position 0 finds its mate at position 2, which makes a group of two, but the cards
  // taken are positions 0 and 1. The search goes on from 5s, which has no mate after it, so there
  // is just one group.
  ASSERT_EQ(loose.size(), 1);
  EXPECT_EQ(SetText(loose[0]), "2: 5h 9d");
}

TEST(SamAnalyserTest, ConsecutivePairs) {
  const SamAnalyser analyser;
  struct Row {
    const char* hand;
    // The number of pairs wanted, not of cards. Three, four and five pairs give the set types 5, 6
    // and 7.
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

// The sorts and the run search in their plain stated form, to hold the fast ones to.
template <class ComesFirst>
void PlainExchangeSort(CardList& cards, ComesFirst comes_first) {
  // Each later card is compared with slot i and swapped in when it comes first, so cards that
  // compare equal can still change places. By rank, 5h 5s 3d becomes 3d 5s 5h, because bringing
  // the three forward sends 5h to the back. A stable sort would give 3d 5h 5s, so it cannot stand
  // in for this one.
  for (int i = 0; i + 1 < cards.size(); ++i) {
    for (int j = i + 1; j < cards.size(); ++j) {
      if (comes_first(cards[j], cards[i])) std::swap(cards[i], cards[j]);
    }
  }
}

// Tries each start in turn and returns the first run of at least three consecutive keys, even if a
// longer one follows. With 3h 4d 4h 5h the walk from 3h counts 4d as a match, 4h as a duplicate
// and 5h as a second match, and the set is 3h 4d 5h. The cards must already be sorted by the same
// key, as the walk looks only at neighbours.
template <class Key>
std::optional<SamCardSet> PlainRun(const CardList& cards, Key key) {
  for (int i = 0; i < cards.size(); ++i) {
    int matches = 0, duplicates = 0;
    for (int p = i + 1; p < cards.size(); ++p) {
      const int expected = key(cards[i]) + matches + 1;
      if (key(cards[p]) == expected) {
        ++matches;
      } else if (key(cards[p]) == expected - 1) {
        // Right after the start no match has been counted yet, so a second card of the starting
        // key lands here as well.
        ++duplicates;
      } else {
        break;
      }
    }
    // Two matches and the start make the minimum of three ranks. A shorter run is dropped and the
    // search moves one card on.
    if (matches < 2) continue;
    SamCardSet set(SamCardSet::STRAIGHT);
    // The walk stops at the first card that is neither a match nor a duplicate, so the run fills
    // these positions without a gap. Of equal keys the first card is kept.
    for (int p = i; p <= i + matches + duplicates; ++p) {
      if (set.m_ListCards.empty() || key(set.m_ListCards.back()) != key(cards[p])) {
        set.m_ListCards.push_back(cards[p]);
      }
    }
    return set;
  }
  return std::nullopt;
}

CardList PlainAllPairCards(const CardList& cards) {
  CardList out;  // the groups' cards one after another, with the group size before each
  int i = 0;
  while (i < cards.size()) {
    int j = i + 1;
    while (j < cards.size() && CardFace(cards[j]) != CardFace(cards[i])) ++j;
    // No card of this face comes later, so the card belongs to no group and is passed over.
    if (j == cards.size()) {
      ++i;
      continue;
    }
    // The size is counted from the mate at j, but the cards are copied from i. In hand order j is
    // i + 1 and both agree; in loose order the group can hold cards of different faces.
    int size = 2;
    if (j + 1 < cards.size() && CardFace(cards[j + 1]) == CardFace(cards[i])) {
      size = 3;
      if (j + 2 < cards.size() && CardFace(cards[j + 2]) == CardFace(cards[i])) size = 4;
    }
    // Writing the size before the cards makes the comparison catch wrong group borders too, such
    // as one group of four given as two pairs.
    out.push_back(static_cast<uint8_t>(size));
    for (int k = i; k < i + size; ++k) out.push_back(cards[k]);
    i += size;
  }
  return out;
}

TEST(SamAnalyserTest, FastSortsAndRunSearchAgreeWithTheirPlainForms) {
  auto face_first = [](uint8_t a, uint8_t b) {
    return CardFace(a) < CardFace(b) || (CardFace(a) == CardFace(b) && CardSuit(a) > CardSuit(b));
  };
  // Suits are left out, so the order within a rank depends on the exact exchanges, and the fast
  // sort has to reproduce them.
  auto rank_first = [](uint8_t a, uint8_t b) { return CardRank(a) < CardRank(b); };
  auto face = [](uint8_t c) { return CardFace(c); };
  auto rank = [](uint8_t c) { return CardRank(c); };
  const SamAnalyser analyser;
  // A fixed seed, so a failing round comes up again when the same build is run again.
  std::mt19937 engine(99);
  std::vector<uint8_t> deck(52);
  std::iota(deck.begin(), deck.end(), 0);
  for (int round = 0; round < 40000; ++round) {
    std::shuffle(deck.begin(), deck.end(), engine);
    // Short lists, and lists from few ranks so that runs repeat ranks and groups form.
    const int size = static_cast<int>(engine() % 14);
    CardList input;
    for (uint8_t card : deck) {
      if (input.size() == size) break;
      // Odd rounds keep only faces below 6, which crowds the list with repeated ranks.
      if (round % 2 == 0 || CardFace(card) < 6) input.push_back(card);
    }
    if (round % 3 == 0) SortCard(input);  // hands come in hand order
    SCOPED_TRACE(Text(input));

    CardList plain = input, fast = input;
    PlainExchangeSort(plain, CardComesFirstInHand);
    SortCard(fast);
    ASSERT_EQ(fast, plain);

    plain = input;
    fast = input;
    PlainExchangeSort(plain, face_first);
    // This call also sorts fast, so the array comparison has to come after it.
    ASSERT_EQ(analyser.extractSpecialStraightStartFromAce(fast), PlainRun(plain, face));
    ASSERT_EQ(fast, plain);

    plain = input;
    fast = input;
    PlainExchangeSort(plain, rank_first);
    ASSERT_EQ(analyser.extractSpecialStraightContainCardTwo(fast), PlainRun(plain, rank));
    ASSERT_EQ(fast, plain);

    // The classification: the first routine, in its order, whose set holds every card.
    std::optional<SamCardSet> plain_set;
    // One array passes through the routines in turn, each starting from the order the last one
    // left. Giving each a fresh copy could change which card comes first among equal ranks.
    CardList work = input;
    if (input.size() >= 2) {
      for (int routine = 0; routine < 3 && !plain_set; ++routine) {
        std::optional<SamCardSet> set =
            routine == 0   ? analyser.extractSpecialStraightStartFromAce(work)
            : routine == 1 ? analyser.extractSpecialStraightNotContainDeu(work)
                           : analyser.extractSpecialPair(work);
        // A set that leaves a card out does not count. For Js Qd Kc Ah the first routine finds
        // only J-Q-K, three cards of four, and the second finds all four.
        if (set && set->GetSetSize() == input.size()) plain_set = set;
      }
    }
    ASSERT_EQ(ClassifyFightCards(input), plain_set);

    // The same flat form as PlainAllPairCards: each group's size, then its cards.
    CardList grouped;
    for (const SamCardSet& group : analyser.extractAllPair(input)) {
      grouped.push_back(static_cast<uint8_t>(group.GetSetSize()));
      for (uint8_t card : group.GetListCards()) grouped.push_back(card);
    }
    ASSERT_EQ(grouped, PlainAllPairCards(input));
  }
}

TEST(SamAnalyserTest, EmptyArraysAndOddPairSizesFindNothing) {
  const SamAnalyser analyser;
  CardList none;
  EXPECT_FALSE(analyser.extractSpecialStraightStartFromAce(none));
  EXPECT_FALSE(analyser.extractSpecialStraightNotContainDeu(none));
  EXPECT_FALSE(analyser.extractSpecialStraightContainCardTwo(none));
  EXPECT_FALSE(analyser.extractSpecialPair(none));
  EXPECT_EQ(analyser.extractAllPair(none).size(), 0);
  // Size 2 finds nothing although the hand holds five pairs, and 6 asks for more pairs than there
  // are.
  for (int pairSize : {-3, 0, 1, 2, 6, 1000000}) {
    CardList cards = Hand("3h 3d 4h 4d 5h 5d 6h 6d 7h 7d");
    EXPECT_FALSE(analyser.extractSpecialPairs(cards, pairSize)) << pairSize;
  }
  CardList cards = Cards("3h 4h");
  SamAnalyser::swap(0, 5, cards);  // outside: nothing
  SamAnalyser::swap(0, 1, cards);
  // One comparison covers both calls: the first must leave the two cards alone and the second must
  // exchange them.
  EXPECT_EQ(Text(cards), "4h 3h");
}

TEST(SamCardSetTest, SizesTopRankAndComparison) {
  const SamCardSet low(Cards("3h 4h 5h"), SamCardSet::STRAIGHT);
  const SamCardSet high(Cards("4d 5d 6d"), SamCardSet::STRAIGHT);
  EXPECT_EQ(low.GetSetSize(), 3);
  EXPECT_EQ(low.GetCardId(2), Card("5h"));
  // An index past the last card gives NO_CARD.
  EXPECT_EQ(low.GetCardId(3), NO_CARD);
  EXPECT_EQ(low.getRankMax(), 2);
  EXPECT_TRUE(high.isBiggerSpecial(low));
  EXPECT_FALSE(low.isBiggerSpecial(high));
  // Bigger is strict, so a set does not beat one of equal strength.
  EXPECT_FALSE(low.isBiggerSpecial(low));
  // An empty set ranks below every card, since the lowest rank is 0.
  EXPECT_EQ(SamCardSet(SamCardSet::PAIR).getRankMax(), -1);
}

}  // namespace
