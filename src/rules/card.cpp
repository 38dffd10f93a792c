#include "rules/card.hpp"

#include <utility>

std::string CardSpriteName(uint8_t card) {
  return "card_id_" + std::to_string(card);
}

void SortCard(std::span<uint8_t> hand) {
  const size_t n = hand.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (CardComesFirstInHand(hand[j], hand[i])) std::swap(hand[i], hand[j]);
    }
  }
}
