#pragma once

#include <array>
#include <cstdint>

#include "rules/card.hpp"
#include "rules/random_source.hpp"

// The deck of one match controller. Its running order carries over from shuffle to shuffle for
// as long as the dealer lives.
class CardDealer {
 public:
  static constexpr int SEATS = 4;
  static constexpr int CARDS_PER_HAND = 10;

  // The random source must outlive the dealer (the engine's generator lives forever).
  explicit CardDealer(RandomSource& random);

  // Exchanges each of the first 27 positions of the running order once with one of the last
  // 25, then refills the cards to deal with the whole running order.
  void ShuffleCard();
  // Takes the first card still to deal; NO_CARD when there is none.
  uint8_t NextCard();

  // The plain deal: shuffle, then ten passes over seats 0..3 where each occupied seat takes the
  // next card; every hand ends in hand order. Empty seats get an empty hand.
  std::array<CardList, SEATS> DealPlain(const std::array<bool, SEATS>& occupied);

  CardList m_ListCard;                             // still to deal, in deal order
  uint8_t m_NumberCards = NUMBER_CARDS;            // cards in the deck
  std::array<uint8_t, NUMBER_CARDS> m_ArrCardsId;  // running order, only ever permuted

 private:
  RandomSource* random_;
};
