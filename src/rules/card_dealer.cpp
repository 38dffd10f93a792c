/*
 * Shuffles and deals one deck: a shuffle permutes the running order in place and copies it to the
 * cards still to deal, which are then taken off the front one at a time.
 */
#include "rules/card_dealer.hpp"

#include <utility>

CardDealer::CardDealer(RandomSource& random) : random_(&random) {
  for (int i = 0; i < NUMBER_CARDS; ++i) m_ArrCardsId[i] = static_cast<uint8_t>(i);
}

void CardDealer::ShuffleCard() {
  m_ListCard.clear();
  for (int i = 0; i < 27; ++i) {
    // A source that strays outside [0, 25) must not write past the running order.
    const int draw = random_->RandomInt(0, 25);
    // The draw picks one of positions 27 to 51, so it never meets i; a draw of 24 reaches the last
    // card.
    const int j = 27 + (draw >= 0 && draw < 25 ? draw : 0);
    std::swap(m_ArrCardsId[i], m_ArrCardsId[j]);
  }
  for (uint8_t card : m_ArrCardsId) m_ListCard.push_back(card);
}

uint8_t CardDealer::NextCard() {
  if (m_ListCard.empty()) return NO_CARD;
  const uint8_t card = m_ListCard[0];
  m_ListCard.erase(0);
  return card;
}

std::array<CardList, CardDealer::SEATS> CardDealer::DealPlain(
    const std::array<bool, SEATS>& occupied) {
  std::array<CardList, SEATS> hands;
  ShuffleCard();
  for (int pass = 0; pass < CARDS_PER_HAND; ++pass) {
    for (int seat = 0; seat < SEATS; ++seat) {
      if (occupied[seat]) hands[seat].push_back(NextCard());
    }
  }
  for (CardList& hand : hands) SortCard(hand);
  return hands;
}
