#pragma once

#include <cstdint>
#include <span>

#include "rules/card.hpp"

// One classified group of cards. Its cards are in the order the classifier produced, so the
// last card is the set's top card. Nothing changes a set once it is built.
class SamCardSet {
 public:
  static constexpr int STRAIGHT = 1;
  static constexpr int PAIR = 2;  // two, three or four cards of one rank
  static constexpr int FLUSH = 3;
  static constexpr int BA_XAM = 4;
  static constexpr int THREE_PAIR = 5;
  static constexpr int FOUR_PAIR = 6;
  static constexpr int FIVE_PAIR = 7;
  static constexpr int SIZE_THREE_PAIR = 3;
  static constexpr int SIZE_FOUR_PAIR = 4;
  static constexpr int SIZE_FIVE_PAIR = 5;
  static constexpr int SIZE_SIX_PAIR = 6;

  SamCardSet(std::span<const uint8_t> cards, int type) : m_ListCards(cards), m_Type(type) {}
  explicit SamCardSet(int type) : m_Type(type) {}
  SamCardSet() = default;

  const CardList& GetListCards() const { return m_ListCards; }
  int GetSetSize() const { return m_ListCards.size(); }
  // NO_CARD outside the set.
  uint8_t GetCardId(int index) const {
    return index >= 0 && index < m_ListCards.size() ? m_ListCards[index] : NO_CARD;
  }
  int GetType() const { return m_Type; }
  // Rank of the top (last) card; -1 for an empty set, below every card.
  int getRankMax() const { return m_ListCards.empty() ? -1 : CardRank(m_ListCards.back()); }
  bool isBiggerSpecial(const SamCardSet& other) const { return getRankMax() > other.getRankMax(); }

  friend bool operator==(const SamCardSet&, const SamCardSet&) = default;

  CardList m_ListCards;
  int m_Type = 0;
};
