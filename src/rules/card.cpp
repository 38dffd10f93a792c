/*
 * Names a card's picture and sorts hands by the hand-order keys.
 */
#include "rules/card.hpp"

std::string CardSpriteName(uint8_t card) {
  return "card_id_" + std::to_string(card);
}

void SortCard(std::span<uint8_t> hand) {
  ExchangeSortDistinct(hand, kCardSortKeys.hand);
}
