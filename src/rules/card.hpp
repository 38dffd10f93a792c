#pragma once

// The card byte and what every rule reads from it. A card is one byte: 0..51 a card
// (suit = v / 13, face = v % 13), 255 no card, 52 the face-down picture of a card view.

#include <cstdint>
#include <span>
#include <string>

#include "rules/fixed_list.hpp"

inline constexpr uint8_t NO_CARD = 255;
inline constexpr uint8_t CARD_BACK = 52;
inline constexpr int NUMBER_CARDS = 52;

// Faces that name a card kind (face = v % 13).
inline constexpr int FACE_ACE = 0;
inline constexpr int FACE_TWO = 1;
inline constexpr int FACE_QUEEN = 11;
inline constexpr int FACE_KING = 12;

// Ranks in the order of play: 0 the three ... 10 the King, 11 the Ace, 12 the two.
inline constexpr int RANK_ACE = 11;
inline constexpr int RANK_TWO = 12;

// Any list of cards: a hand, a selection, a group, the cards on the table. 52 slots hold any
// subset of the deck, so no input can overflow it.
using CardList = FixedList<uint8_t, NUMBER_CARDS>;

constexpr int CardFace(uint8_t card) {
  return card % 13;
}
constexpr int CardSuit(uint8_t card) {
  return card / 13;
}
constexpr int CardRank(uint8_t card) {
  return (card + 11) % 13;
}
constexpr bool CardIsRed(uint8_t card) {
  return card < 26;
}
constexpr bool CardIsTwo(uint8_t card) {
  return card != NO_CARD && CardFace(card) == FACE_TWO;
}
// Rank of the first strictly greater than rank of the second.
constexpr bool CardIsHigher(uint8_t a, uint8_t b) {
  return CardRank(a) > CardRank(b);
}
constexpr bool CardSameRank(uint8_t a, uint8_t b) {
  return CardFace(a) == CardFace(b);
}
// Hand order: ascending rank, equal ranks by descending suit number.
constexpr bool CardComesFirstInHand(uint8_t a, uint8_t b) {
  return CardRank(a) < CardRank(b) || (CardRank(a) == CardRank(b) && CardSuit(a) > CardSuit(b));
}

// "card_id_<value>", the face picture of a card (card_id_52 is the back).
std::string CardSpriteName(uint8_t card);

// Puts a hand in hand order with the exchange sort every hand goes through.
void SortCard(std::span<uint8_t> hand);

// The largest card of a hand in hand order (its last card); NO_CARD for an empty hand.
inline uint8_t GetMaxCardInHand(std::span<const uint8_t> hand) {
  return hand.empty() ? NO_CARD : hand.back();
}
