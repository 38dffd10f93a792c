#pragma once

#include <cstdint>
#include <span>

#include "rules/card.hpp"
#include "rules/fixed_list.hpp"

// The bots' plain group of cards. Its card count is the list's size.
struct SamCardCombination {
  SamCardCombination() = default;
  explicit SamCardCombination(std::span<const uint8_t> group) : cards(group) {}

  int size() const { return cards.size(); }
  // Rank span from the first to the last card: negative for descending orders, 0 when empty.
  int Distance() const {
    return cards.empty() ? 0 : CardRank(cards.back()) - CardRank(cards.front());
  }
  static int GetRank(uint8_t card) { return CardRank(card); }

  friend bool operator==(const SamCardCombination&, const SamCardCombination&) = default;

  CardList cards;
};

// Enough for any grouping of 52 distinct cards: at most 26 groups of two or more cards.
using CombinationList = FixedList<SamCardCombination, 26>;

// Shorter rank spans first.
class SamComparatorDistanceCardCombination {
 public:
  int Compare(const SamCardCombination& c1, const SamCardCombination& c2) const {
    return c1.Distance() - c2.Distance();
  }
  // Sorts in place by Compare; equal distances keep their order (insertion sort: stable and
  // without the buffer std::stable_sort would allocate).
  void Sort(CombinationList& list) const {
    for (int i = 1; i < list.size(); ++i) {
      SamCardCombination moving = list[i];
      int j = i - 1;
      while (j >= 0 && Compare(list[j], moving) > 0) {
        list[j + 1] = list[j];
        --j;
      }
      list[j + 1] = moving;
    }
  }
};
