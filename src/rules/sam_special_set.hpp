#pragma once

#include <cstdint>
#include <span>

#include "rules/card.hpp"

// One single two or four of a kind granted during a round, kept by the table to settle blocks.
class SamSpecialSet {
 public:
  static constexpr int SPECIAL_SET_CARD_TWO = 0;
  static constexpr int SPECIAL_SET_FOUR_OF_KIND = 2;

  void setType(int value) { type = value; }
  int getType() const { return type; }
  void setSeat(int value) { seat = value; }
  int getSeat() const { return seat; }
  const CardList& getCards() const { return cards; }
  void setCards(std::span<const uint8_t> value) { cards = CardList(value); }
  void addSingleCard(uint8_t card) { cards = CardList{card}; }

  int type = SPECIAL_SET_CARD_TWO;
  CardList cards;
  int seat = -1;
};
