#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "rules/card.hpp"
#include "rules/sam_card_combination.hpp"

// The computer players' decisions and the local player's suggestions. Every decision is a pure
// function of the hand (in hand order) and the cards on the table (in the order the table holds
// them: the set's order, or the single card); nothing is remembered between calls and nothing
// passed in is changed. Plays come back as card lists; an empty list is a pass or no suggestion.
class SamAIFight {
 public:
  // --- Plays ---
  CardList GetFightWhenNewRound(std::span<const uint8_t> hand) const;
  // Lead when another seat holds a single card.
  CardList GetFightWhenNewRoundAndOppRemainOneCard(std::span<const uint8_t> hand) const;
  // Lead of the seat that announced Sâm.
  CardList GetFightWhenNotifySam(std::span<const uint8_t> hand) const;
  // Answer to the table; `oppRemainOneCard`: another seat holds a single card.
  CardList GetFight(std::span<const uint8_t> hand, std::span<const uint8_t> table,
                    bool oppRemainOneCard) const;
  // True when the bots' own search finds nothing in the hand that answers the table; false on an
  // empty table (a lead is always possible).
  bool CheckPass(std::span<const uint8_t> hand, std::span<const uint8_t> table) const;

  // --- Suggestions and the Sâm decision ---
  CardList GetSuggestWhenNewRound(std::span<const uint8_t> hand,
                                  std::span<const uint8_t> selected) const;
  CardList GetSuggest(std::span<const uint8_t> hand, std::span<const uint8_t> selected,
                      std::span<const uint8_t> table) const;
  bool CheckNotifySam(std::span<const uint8_t> hand) const;

  // --- Grouping routines (hand in hand order; groups in hand order) ---
  CombinationList GetListFourKind(std::span<const uint8_t> hand) const;
  CombinationList GetListThreeKinds(std::span<const uint8_t> hand) const;
  CombinationList GetListThreeKindsIncludeFourKinds(std::span<const uint8_t> hand) const;
  CombinationList GetOnlyListPairs(std::span<const uint8_t> hand) const;
  // The exact pairs, then the first two cards of each three of a kind.
  CombinationList GetListPairs(std::span<const uint8_t> hand) const;
  std::optional<SamCardCombination> GetCardTwos(std::span<const uint8_t> hand) const;
  // Straight candidates: runs of ranks one apart or equal, no two, at least three cards and a
  // rank span of at least two.
  CombinationList GetListCombineCardsNotSort(std::span<const uint8_t> hand) const;
  // The same, shortest span first, equal spans in hand order.
  CombinationList GetListCombineCards(std::span<const uint8_t> hand) const;
  // The hand without its straight candidates, then its three of a kinds, then its pairs.
  CardList ReduceToListOneCard(std::span<const uint8_t> hand) const;

  // --- Play pieces ---
  CardList SelectOneCard(std::span<const uint8_t> hand, uint8_t card, bool oppRemainOneCard) const;
  CardList QuickSelectPair(std::span<const uint8_t> hand, std::span<const uint8_t> table) const;
  CardList QuickSelectThreeKind(std::span<const uint8_t> hand,
                                std::span<const uint8_t> table) const;
  CardList QuickSelectFourKind(std::span<const uint8_t> hand, std::span<const uint8_t> table) const;
  CardList QuickFightCombineCard(std::span<const uint8_t> hand,
                                 std::span<const uint8_t> table) const;
  // `table` is a straight without a two (rank order) / with a two, sorted by face.
  static CardList GetSubList(std::span<const uint8_t> candidate, std::span<const uint8_t> table);
  static CardList GetSubListBaseOnId(std::span<const uint8_t> candidate,
                                     std::span<const uint8_t> table);
  CardList QuickSuggestCombineCard(std::span<const uint8_t> hand, std::span<const uint8_t> selected,
                                   std::span<const uint8_t> table) const;
  static CardList GetSuggestSubList(std::span<const uint8_t> candidate,
                                    std::span<const uint8_t> selected,
                                    std::span<const uint8_t> table);

  // --- Card helpers ---
  static CardList ReduceCards(std::span<const uint8_t> cards, const CombinationList& groups);
  static CardList ReduceCards(std::span<const uint8_t> cards, const SamCardCombination& group);
  static CardList ReduceCards(std::span<const uint8_t> cards, std::span<const uint8_t> other);
  // One card per rank: the first of each rank, the last card for the highest rank. Empty for
  // fewer than three cards.
  static CardList EliminateCardSameRank(std::span<const uint8_t> group);
  // The first card of each rank. Empty for fewer than three cards.
  static CardList EliminateHigherCardSameRank(std::span<const uint8_t> group);
  // First card ranked strictly above `card`, or NO_CARD.
  static uint8_t QuickSelectOneCard(std::span<const uint8_t> cards, uint8_t card);
  static uint8_t GetMaxCard(std::span<const uint8_t> cards) { return Last(cards); }
  static uint8_t GetMinCard(std::span<const uint8_t> cards) { return First(cards); }
  static int GetDistance(std::span<const uint8_t> cards);
  static int GetDistanceBaseOnId(std::span<const uint8_t> cards);
  static int GetRank(uint8_t card) { return CardRank(card); }
  static int GetRankBaseOnId(uint8_t card) { return CardFace(card); }
  static bool IsHigher(uint8_t a, uint8_t b) { return CardRank(a) > CardRank(b); }
  static bool IsHigherBaseOnId(uint8_t a, uint8_t b) { return CardFace(a) > CardFace(b); }
  static bool EqualRank(uint8_t a, uint8_t b) { return CardSameRank(a, b); }
  static int CountSameRank(std::span<const uint8_t> cards, int rank);
  static bool CheckContainCardTwo(std::span<const uint8_t> cards);
  // Every card of `part` is in `whole` (an empty part always is).
  static bool IsContainArray(std::span<const uint8_t> whole, std::span<const uint8_t> part);
  static CardList ConvertListToArray(std::span<const uint8_t> list) { return CardList(list); }

  SamComparatorDistanceCardCombination comp;

 private:
  static uint8_t First(std::span<const uint8_t> cards) {
    return cards.empty() ? NO_CARD : cards.front();
  }
  static uint8_t Last(std::span<const uint8_t> cards) {
    return cards.empty() ? NO_CARD : cards.back();
  }
  CardList KeepUnlessOnlyTwosLeft(std::span<const uint8_t> hand, std::span<const uint8_t> table,
                                  const CardList& choice) const;
};
