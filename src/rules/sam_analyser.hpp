#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "rules/card.hpp"
#include "rules/fixed_list.hpp"
#include "rules/sam_card_set.hpp"

// Enough for any grouping of 52 cards: every group holds at least two.
using CardSetList = FixedList<SamCardSet, 26>;

// Classifies groups of cards. Holds no state. Every routine but extractAllPair first sorts the
// array it is given, in place, and later callers rely on the order it leaves; pass a copy to
// keep yours.
class SamAnalyser {
 public:
  // First straight of three or more consecutive faces, the Ace lowest and the King highest.
  std::optional<SamCardSet> extractSpecialStraightStartFromAce(std::span<uint8_t> cards) const;
  // First straight of consecutive ranks (three lowest, two highest); none if that run holds a two.
  std::optional<SamCardSet> extractSpecialStraightNotContainDeu(std::span<uint8_t> cards) const;
  // First straight of consecutive ranks, a two allowed at its top.
  std::optional<SamCardSet> extractSpecialStraightContainCardTwo(std::span<uint8_t> cards) const;
  // First group of two to four cards of one face, type PAIR.
  std::optional<SamCardSet> extractSpecialPair(std::span<uint8_t> cards) const;
  // Every group of equal faces of a hand in hand order, in ascending rank. Does not sort.
  CardSetList extractAllPair(std::span<const uint8_t> cards) const;
  // `pairSize` consecutive pairs (three, four or five) without a two, or none.
  std::optional<SamCardSet> extractSpecialPairs(std::span<uint8_t> cards, int pairSize) const;

  static int getCardRank(uint8_t card) { return CardRank(card); }
  static int getCardRankBasedOnId(uint8_t card) { return CardFace(card); }
  // Out-of-range positions: nothing.
  static void swap(int i, int j, std::span<uint8_t> cards);
};
