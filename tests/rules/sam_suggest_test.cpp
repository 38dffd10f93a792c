#include <gtest/gtest.h>

#include <string>

#include "card_notation.hpp"
#include "rules/sam_ai_fight.hpp"

namespace {

// Suggestions are compared in hand order: the table raises them by value.
std::string Sorted(CardList cards) {
  SortCard(cards);
  return Text(cards);
}

struct SuggestRow {
  const char* hand;
  const char* selected;
  const char* table;  // "" at a lead
  const char* suggestion;
};

TEST(SamSuggestTest, CompletingTheSelection) {
  const SuggestRow rows[] = {
      // Leading: the rest of a straight, through ranks the candidate holds once.
      {"3h 4d 5c 6s 7h", "5c", "", "3h 4d 5c 6s 7h"},
      {"3h 4d 5c 6s 7h", "4d 5c", "", "3h 4d 5c 6s 7h"},
      {"3h 4d 5c 6s 7h", "3h 5c", "", ""},    // selected cards must be one rank apart
      {"3h 4d 5c 5s 6h", "5c", "", ""},       // the five belongs to a pair
      {"3h 4d 5c 5s 6h", "3h", "", "3h 4d"},  // the repeated five stops the extension
      {"3h 4d 4s 5c 6s 7h", "6s", "", "5c 6s 7h"},
      {"2h 2d 5c 9s", "2h", "", ""},  // never a pair of twos
      {"9h 9d 3c Kd", "9h", "", "9d 9h"},
      {"8h 9h 9d 10c", "9h", "", ""},  // the nines sit inside a candidate
      {"9h 9d 9c Kd", "9c", "", "9c 9d 9h"},
      {"2h 2d 2c 5s", "2c", "", ""},
      {"7h 7d 7c 7s 3h", "7h", "", ""},  // a four of a kind is not suggested at a lead
      // Answering a single card: only a four of a kind on a two.
      {"8h 8d 8c 8s 3h", "8h", "2h", "8s 8c 8d 8h"},
      {"8h 8d 8c 8s 3h", "8h", "Kh", ""},
      // Pairs, three and four of a kind above the table.
      {"9h 9d 6c Ks", "9h", "7h 7d", "9d 9h"},
      {"9h 9d 6c Ks", "6c", "7h 7d", ""},
      {"Jh Jd Jc 3s", "Jd", "9h 9d 9c", "Jc Jd Jh"},
      {"Jh Jd Jc Js 3h", "Jh", "9h 9d 9c 9s", "Js Jc Jd Jh"},
      // Straights: the lowest straight of the table's length that holds the selection.
      {"5s 6s 7s 8s", "8s", "4h 5h 6h", "6s 7s 8s"},
      {"5s 6s 7s 8s", "5s", "4h 5h 6h", "5s 6s 7s"},
      {"5s 6s 7s 8s", "5s 7s", "4h 5h 6h", "5s 6s 7s"},
      {"3s 4s 5s 6s 7s", "7s", "4h 5h 6h", "5s 6s 7s"},
      {"3s 4s 5s 6s 7s", "3s", "4h 5h 6h", ""},
      {"5s 5h 6c 7d 8s", "5s 5h", "4h 5h 6h", ""},       // two selected cards of one rank
      {"5s 5c 6c 7d 8s", "5c", "4h 5h 6h", "5c 6c 7d"},  // the selected five takes the place
      // In rank order only: above a table straight holding a two the window is empty.
      {"4s 5s 6s 7s", "4s", "Ah 2h 3h", ""},
      {"4s 5s 6s 7s", "", "Ah 2h 3h", ""},
  };
  const SamAIFight ai;
  for (const SuggestRow& row : rows) {
    SCOPED_TRACE(std::string(row.hand) + " / " + row.selected + " / " + row.table);
    const CardList hand = Hand(row.hand);
    const CardList selected = Hand(row.selected);
    const CardList table = Cards(row.table);
    const CardList suggestion = table.empty() ? ai.GetSuggestWhenNewRound(hand, selected)
                                              : ai.GetSuggest(hand, selected, table);
    EXPECT_EQ(Sorted(suggestion), row.suggestion);
  }
}

TEST(SamSuggestTest, BotSamDecision) {
  struct Row {
    const char* hand;
    bool announce;
  };
  const Row rows[] = {
      {"3h 4d 5c 6s 7h 8d 9c 10s Kh Kd", true},   // distance 7, a pair left
      {"3h 4d 5c 6s 7h 9h 9d 2h 2d 2c", false},   // ends with a seven: too weak
      {"3h 4d 5c 6s 7h 8d 9c 10s 2h 2d", true},   // nothing left beside the twos
      {"9h 9d 9c 9s 3h 4d 5c 6s 7h 8d", true},    // nor beside a four of a kind
      {"10h Jd Qc Ks Ah 3h 4d 5c 6s 7h", true},   // two straights, one ends with the Ace
      {"3h 4d 5c 6s 7h 9h 10d Jc Qs Kh", false},  // two straights, no Ace
      {"10h Jd Qc Ks Ah 3h 4d 5c 6s 8d", false},  // two straights and a card left
      {"3h 4d 5c 7h 8d 9c Jh Qd Kc As", false},   // three straights
      {"3h 5d 7c 9s Jh Kd Ah 4s 6h 8d", false},   // no straight at all
      {"3h 4d 5c 6s 7h Kd", false},
      {"7h 8d 9c 10s Jh Qd Kc 3s", true},         // ends with a King, distance 6
      {"7h 8d 9c 10s Jh Qd 3s", false},           // ends with a Queen, distance 5
      {"6h 7h 8d 9c 10s Jh Qd 3s", true},         // ends with a Queen, distance 6
      {"3h 4d 5c 6s 7h 8d 9c 10s Kh Ad", false},  // two cards left, not a pair
      {"3h 4d 5c 6s 7h 8d 9c 10s Kh", true},
      {"10h Jd Qc Ks Ah 5h 5d 5c", true},         // three of a kind left
      {"Qh Qd Kh Kd Ah Ad", true},                // a straight of three left
      {"10h 10d Jh Jd Qh Qd Kh Kd Ah Ad", true},  // a straight of five left
      {"Jh Jd Qh Qd Kh Kd Ah Ad 5s 7s", false},
  };
  const SamAIFight ai;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hand);
    EXPECT_EQ(ai.CheckNotifySam(Hand(row.hand)), row.announce);
  }
}

}  // namespace
