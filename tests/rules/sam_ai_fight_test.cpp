#include "rules/sam_ai_fight.hpp"

#include <gtest/gtest.h>

#include <string>

#include "card_notation.hpp"
#include "rules/sam_fight_check.hpp"

namespace {

std::string GroupsText(const CombinationList& groups) {
  std::string out;
  for (const SamCardCombination& group : groups) {
    if (!out.empty()) out += " | ";
    out += Text(group.cards);
  }
  return out;
}

class SamAIFightTest : public ::testing::Test {
 protected:
  SamAIFight ai;
};

TEST_F(SamAIFightTest, GroupingRoutines) {
  const CardList hand = Hand("3h 4d 5c 5s 6h 9h 9d 9c 9s Jh Jd Jc Qh Qs 2d 2s");
  EXPECT_EQ(GroupsText(ai.GetListFourKind(hand)), "9s 9c 9d 9h");
  EXPECT_EQ(GroupsText(ai.GetListThreeKinds(hand)), "Jc Jd Jh");
  EXPECT_EQ(GroupsText(ai.GetListThreeKindsIncludeFourKinds(hand)),
            "9s 9c 9d | 9c 9d 9h | Jc Jd Jh");
  EXPECT_EQ(GroupsText(ai.GetOnlyListPairs(hand)), "5s 5c | Qs Qh | 2s 2d");
  // Exact pairs first, then the first two cards of each three of a kind.
  EXPECT_EQ(GroupsText(ai.GetListPairs(hand)), "5s 5c | Qs Qh | 2s 2d | Jc Jd");
  ASSERT_TRUE(ai.GetCardTwos(hand));
  EXPECT_EQ(Text(ai.GetCardTwos(hand)->cards), "2s 2d");
  EXPECT_FALSE(ai.GetCardTwos(Hand("3h 4d")));
  EXPECT_EQ(GroupsText(ai.GetListCombineCardsNotSort(hand)), "3h 4d 5s 5c 6h");
}

TEST_F(SamAIFightTest, StraightCandidates) {
  struct Row {
    const char* hand;
    const char* unsorted;
    const char* sorted;
  };
  const Row rows[] = {
      {"5h 5d 6c 7s", "5d 5h 6c 7s", "5d 5h 6c 7s"},  // repeated ranks join
      {"Qh Kd Ac 2s", "Qh Kd Ac", "Qh Kd Ac"},        // a two always stands alone
      {"Kd Ac 2s", "", ""},
      {"5h 5d 6c", "", ""},  // three cards but a span of one
      {"3h 4d 5c 6s 9h 10d Jc", "3h 4d 5c 6s | 9h 10d Jc", "9h 10d Jc | 3h 4d 5c 6s"},
      {"3h 4d 5c 7h 8d 9c", "3h 4d 5c | 7h 8d 9c", "3h 4d 5c | 7h 8d 9c"},  // ties keep order
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hand);
    EXPECT_EQ(GroupsText(ai.GetListCombineCardsNotSort(Hand(row.hand))), row.unsorted);
    EXPECT_EQ(GroupsText(ai.GetListCombineCards(Hand(row.hand))), row.sorted);
  }
}

TEST_F(SamAIFightTest, SingleCardsAndReductions) {
  // Straights, then three of a kinds, then pairs go; a four of a kind stays as single cards.
  EXPECT_EQ(Text(ai.ReduceToListOneCard(Hand("3h 4d 5c 8h 8d 8c 10h 10d Qh Qd Qc Qs Ks 2h"))),
            "Qs Qc Qd Qh Ks 2h");
  EXPECT_EQ(Text(SamAIFight::EliminateCardSameRank(Cards("5s 5h 6c 7s 7h"))), "5s 6c 7h");
  EXPECT_EQ(Text(SamAIFight::EliminateHigherCardSameRank(Cards("5s 5h 6c 7s 7h"))), "5s 6c 7s");
  EXPECT_TRUE(SamAIFight::EliminateCardSameRank(Cards("5s 6c")).empty());
  EXPECT_TRUE(SamAIFight::EliminateHigherCardSameRank(Cards("5s 6c")).empty());
  EXPECT_EQ(SamAIFight::QuickSelectOneCard(Cards("5s 9c Kd"), Card("9h")), Card("Kd"));
  EXPECT_EQ(SamAIFight::QuickSelectOneCard(Cards("5s 9c"), Card("9h")), NO_CARD);
  EXPECT_EQ(SamAIFight::GetMaxCard(CardList{}), NO_CARD);
  EXPECT_EQ(SamAIFight::GetMinCard(CardList{}), NO_CARD);
  EXPECT_EQ(SamAIFight::GetDistance(CardList{}), 0);
  EXPECT_EQ(SamAIFight::GetDistance(Cards("Ah 2h 3h")), -11);
  EXPECT_EQ(SamAIFight::GetDistanceBaseOnId(Cards("Ah 2h 3h")), 2);
  EXPECT_TRUE(SamAIFight::IsContainArray(Cards("5s 6c"), CardList{}));
  EXPECT_FALSE(SamAIFight::IsContainArray(Cards("5s 6c"), Cards("5h")));
}

TEST_F(SamAIFightTest, LeadingANormalRound) {
  struct Row {
    const char* hand;
    const char* lead;
  };
  const Row rows[] = {
      {"2h", "2h"},  // only twos: all of them together
      {"2h 2s", "2s 2h"},
      {"2h 2d 2c 2s", "2s 2c 2d 2h"},
      {"2h 9h 9d", "2h"},     // twos and one other thing: the twos
      {"2h 3h 4d 5c", "2h"},  // ... also when that thing is a straight
      {"2h 3h 4d 5c Kd", "3h 4d 5c"},
      {"3h 4d 5c Jh Ks", "3h 4d 5c"},  // a straight from rank 4 or below
      {"3h 3d 4c 5s Ks", "3d 4c 5s"},  // reduced to one card per rank
      {"8h 9d 10c 4h 4d 4c", "4c 4d 4h"},
      {"8h 9d 10c 5h 5d Ks", "5d 5h"},
      {"8h 9d 10c 3h Ks", "3h"},        // two singles or more: the lowest single
      {"8h 9d 10c Ks", "8h 9d 10c"},    // else the straight
      {"8h 9d 10c Qh Qd Ks", "Qd Qh"},  // pair rank 9 < King's 10 + 4
      {"8h 9d 10c Jh Jd Jc Ks", "Jc Jd Jh"},
      {"3h 7d Ks", "3h"},
      {"4h 4d 4c 4s 2h", "2h"},
      {"4h 4d 4c 4s", "4s 4c 4d 4h"},
      {"6h 6d 6c Ks", "6c 6d 6h"},      // at most one single: the three of a kind
      {"3h 5d 9h 9d 9c", "3h"},         // 0 + 4 <= 6
      {"7h 10d Jh Jd Jc", "7h"},        // 4 + 4 <= 8
      {"8h 10d Jh Jd Jc", "Jc Jd Jh"},  // 5 + 4 > 8
      {"5h 5d", "5d 5h"},
      {"9h 9d 3c", "3c"},  // 6 >= 0 + 4
      {"5h 5d 3c", "5d 5h"},
      {"4h 4d 9h 9d 9c Kc", "4d 4h"},  // lowest of pair and three <= 6: the lower
      {"3h 9h 9d 9c 10h 10d", "9c 9d 9h"},
      {"10h 10d Qh Qd Qc 3s", "3s"},  // both above 6: the single
      {"10h 10d Qh Qd Qc", "10d 10h"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hand);
    EXPECT_EQ(Text(ai.GetFightWhenNewRound(Hand(row.hand))), row.lead);
  }
  EXPECT_TRUE(ai.GetFightWhenNewRound(CardList{}).empty());
}

TEST_F(SamAIFightTest, LeadingWhenAnOpponentHoldsOneCardAndAfterAnnouncing) {
  struct Row {
    const char* hand;
    const char* opp_one;
    const char* notify_sam;
  };
  const Row rows[] = {
      {"3h 4d 5c 2s", "2s", "2s"},
      {"7h 7d 7c 7s 3h", "7s 7c 7d 7h", "7s 7c 7d 7h"},
      // Shortest candidate first when another holds one card; the longest after announcing.
      {"3h 4d 5c 6s 9h 10d Jc", "9h 10d Jc", "3h 4d 5c 6s"},
      {"5h 5d 9h 9d 9c Qh Qd", "5d 5h", "9c 9d 9h"},
      {"Qh Qd 9h 9d 9c", "9c 9d 9h", "9c 9d 9h"},
      {"Qh Qd 5h 5d", "5d 5h", "Qd Qh"},
      {"3h 7d Ks", "Ks", "Ks"},  // the highest single
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hand);
    EXPECT_EQ(Text(ai.GetFightWhenNewRoundAndOppRemainOneCard(Hand(row.hand))), row.opp_one);
    EXPECT_EQ(Text(ai.GetFightWhenNotifySam(Hand(row.hand))), row.notify_sam);
  }
}

struct FollowRow {
  const char* hand;
  const char* table;
  bool opp1;
  const char* play;  // "" a pass
};

TEST_F(SamAIFightTest, AnsweringTheTable) {
  const FollowRow rows[] = {
      // Single cards: singles first, then a broken pair; straights are never broken.
      {"5h 6d 7c Ks", "Qh", false, "Ks"},
      {"5h 6d 7c", "Qh", false, ""},
      {"3c 9h 9d", "8h", false, "9d"},
      {"9h 9d 9c 9s 3h 5d", "2h", false, "9s 9c 9d 9h"},  // a four of a kind on a two
      {"9h 9d 9c 9s 2s", "2h", false, ""},                // it would leave only a two: pass
      {"Kh 2s", "Qd", false, "2s"},    // the King would leave only a two: the two now
      {"5h 9d Kd", "8h", true, "Kd"},  // one card left somewhere: the highest or nothing
      {"5h 9d Kd", "Kh", true, ""},
      // Pairs.
      {"Jh Jd 9h 9d 9c", "8h 8d", false, "Jd Jh"},  // exact pairs before a broken three
      {"5h 5d 9c", "10h 10d", false, ""},           // the table pair is above the highest card
      {"5h 5d Kc", "10h 10d", false, ""},
      {"9h 9d 2s", "7h 7d", false, ""},          // one two would be left: pass
      {"9h 9d 2s 2c", "7h 7d", false, "2s 2c"},  // two twos would be left: them as a pair
      // Three and four of a kind.
      {"Jh Jd Jc 3s", "9h 9d 9c", false, "Jc Jd Jh"},
      {"Jh Jd Jc Js", "9h 9d 9c", false, ""},  // a four of a kind is not broken
      {"Jh Jd", "9h 9d 9c", false, ""},
      {"Jh Jd Jc 2s 2c 2d", "9h 9d 9c", false, "2s 2c 2d"},
      {"Jh Jd Jc Js 3h", "9h 9d 9c 9s", false, "Js Jc Jd Jh"},
      {"Jh Jd Jc 3h", "9h 9d 9c 9s", false, ""},
      // Straights.
      {"5s 6s 7s 8s", "4h 5h 6h", false, "5s 6s 7s"},
      {"3s 4s 5s 6s 7s", "4h 5h 6h", false, "5s 6s 7s"},  // lowest straight ending above 6
      {"3s 4d 4s 5s 6s 7s", "4h 5h 6h", false, "5s 6s 7s"},
      {"4s 5s 6s 7s", "Ah 2h 3h", false, "4s 5s 6s"},
      {"3s 4s 5s", "Ah 2h 3h", false, "3s 4s 5s"},
      {"Qs Ks As", "2h 3h 4h", false, ""},  // ends with the Ace: its face span is negative
      {"5s 6s 8s 8h 8d 8c 9s", "4h 5h 6h", false, ""},  // fours of a kind are kept back
      {"5s 6s 7s 7h 7d 7c 8s", "4h 5h 6h", true, "5s 6s 7s"},
      {"5h 6d 7c 2s", "3d 4d 5d", false, ""},
      // Three twos would be left: they beat a three of a kind only, so on a straight, a pass.
      {"5h 6d 7c 2s 2c 2d", "3d 4d 5d", false, ""},
      {"Qs Ks As 2s 2c 2d", "Jh Qh Kh", false, ""},
      {"Qs Ks As 2s 2c 2d", "Jh Qh Kh", true, ""},
      {"5h 6d 7c 8s 2s", "3d 4d 5d 6d", false, ""},
  };
  for (const FollowRow& row : rows) {
    SCOPED_TRACE(std::string(row.hand) + " on " + row.table + (row.opp1 ? " opp1" : ""));
    EXPECT_EQ(Text(ai.GetFight(Hand(row.hand), Cards(row.table), row.opp1)), row.play);
  }
  EXPECT_TRUE(ai.GetFight(Hand("3h"), CardList{}, false).empty());
}

TEST_F(SamAIFightTest, CanTheLocalPlayerAnswer) {
  struct Row {
    const char* hand;
    const char* table;
    bool pass;
  };
  const Row rows[] = {
      {"5h 9d", "8h", false},
      {"5h 9d", "Kh", true},
      {"9h 9d 9c 9s", "2h", false},
      {"9h 9d 9c", "2h", true},
      {"9h 9d", "7h 7d", false},
      {"9h 9d", "10h 10d", true},
      {"9h 9d 9c 9s", "7h 7d 7c", false},  // a four of a kind may be broken here
      {"9h 9d", "7h 7d 7c", true},
      {"9h 9d 9c 9s", "7h 7d 7c 7s", false},
      {"9h 9d 9c 9s", "10h 10d 10c 10s", true},
      {"5s 6s 7s 8s", "4h 5h 6h", false},
      {"3s 4s 5s", "4h 5h 6h", true},
      {"4s 5s 6s", "Ah 2h 3h", false},  // compared by rank: the table's span is negative
      {"3s 4s 5s", "", false},          // nothing on the table: a lead is always possible
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.hand) + " on " + row.table);
    EXPECT_EQ(ai.CheckPass(Hand(row.hand), Cards(row.table)), row.pass);
  }
}

TEST_F(SamAIFightTest, EmptyHandsTablesAndSelectionsGiveTheEmptyAnswer) {
  const CardList none;
  const CardList hand = Hand("3h 4d 5c 9s 2h");
  EXPECT_TRUE(ai.GetFightWhenNewRound(none).empty());
  EXPECT_TRUE(ai.GetFightWhenNewRoundAndOppRemainOneCard(none).empty());
  EXPECT_TRUE(ai.GetFightWhenNotifySam(none).empty());
  for (bool opp1 : {false, true}) {
    EXPECT_TRUE(ai.GetFight(none, Cards("9h"), opp1).empty());
    EXPECT_TRUE(ai.GetFight(none, Cards("9h 9d"), opp1).empty());
    EXPECT_TRUE(ai.GetFight(none, Cards("3s 4s 5s"), opp1).empty());
    EXPECT_TRUE(ai.GetFight(hand, none, opp1).empty());
  }
  EXPECT_TRUE(ai.CheckPass(none, Cards("9h")));
  EXPECT_TRUE(ai.CheckPass(none, Cards("3s 4s 5s")));
  EXPECT_TRUE(ai.GetSuggest(hand, none, none).empty());
  EXPECT_TRUE(ai.GetSuggest(none, Cards("9s"), Cards("3s 4s 5s")).empty());
  EXPECT_TRUE(ai.GetSuggestWhenNewRound(none, none).empty());
  EXPECT_TRUE(ai.QuickFightCombineCard(hand, none).empty());
  EXPECT_TRUE(ai.QuickSuggestCombineCard(hand, none, none).empty());
  EXPECT_TRUE(SamAIFight::GetSubList(none, Cards("3s 4s 5s")).empty());
  EXPECT_TRUE(SamAIFight::GetSubListBaseOnId(hand, none).empty());
  EXPECT_TRUE(SamAIFight::GetSuggestSubList(hand, none, none).empty());
  EXPECT_TRUE(ai.ReduceToListOneCard(none).empty());
  EXPECT_FALSE(ai.CheckNotifySam(none));
}

}  // namespace
