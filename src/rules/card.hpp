#pragma once

// The card byte and what every rule reads from it. A card is one byte: 0..51 a card
// (suit = v / 13, face = v % 13), 255 no card, 52 the face-down picture of a card view.

#include <array>
#include <bit>
#include <cstddef>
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

// Sort keys of the card bytes, lower first; 255 for bytes that are no card.
struct CardSortKeys {
  std::array<uint8_t, 256> hand{};  // hand order: rank, then higher suit first
  std::array<uint8_t, 256> face{};  // face order from the Ace, then higher suit first
  std::array<uint8_t, 256> rank{};  // rank alone
};
constexpr CardSortKeys MakeCardSortKeys() {
  CardSortKeys keys;
  for (int v = 0; v < 256; ++v) {
    const bool card = v < NUMBER_CARDS;
    const uint8_t byte = static_cast<uint8_t>(v);
    keys.hand[v] = card ? static_cast<uint8_t>(CardRank(byte) * 4 + 3 - CardSuit(byte)) : 255;
    keys.face[v] = card ? static_cast<uint8_t>(CardFace(byte) * 4 + 3 - CardSuit(byte)) : 255;
    keys.rank[v] = card ? static_cast<uint8_t>(CardRank(byte)) : 255;
  }
  return keys;
}
inline constexpr CardSortKeys kCardSortKeys = MakeCardSortKeys();

// The exchange sort the rules use: for each position i, for each later j in turn, the cards at i
// and j are exchanged when the key at j is lower. Where keys tie, the exchanges decide the order.
inline void ExchangeSort(std::span<uint8_t> cards, const std::array<uint8_t, 256>& key) {
  const size_t n = cards.size();
  // Already in key order (as every hand is in rank order): no pair is ever exchanged.
  size_t ordered = 1;
  while (ordered < n && key[cards[ordered - 1]] <= key[cards[ordered]]) ++ordered;
  if (ordered >= n) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    uint8_t at_i = cards[i];
    uint8_t key_i = key[at_i];
    for (size_t j = i + 1; j < n; ++j) {
      // Without branches: the exchanges follow the data, and mispredicting them would cost more
      // than the arithmetic. `exchange` is all ones when the cards trade places.
      const uint8_t at_j = cards[j];
      const uint8_t key_j = key[at_j];
      const uint8_t exchange = static_cast<uint8_t>(0u - static_cast<unsigned>(key_j < key_i));
      const uint8_t card_bits = static_cast<uint8_t>((at_i ^ at_j) & exchange);
      cards[j] = static_cast<uint8_t>(at_j ^ card_bits);
      at_i = static_cast<uint8_t>(at_i ^ card_bits);
      key_i = static_cast<uint8_t>(key_i ^ ((key_i ^ key_j) & exchange));
    }
    cards[i] = at_i;
  }
}

// The same exchange sort for a key that tells every card apart (hand order, face order): its
// result is then simply the ascending order, which this builds directly from the keys' bits. Lists
// with a repeated or unknown byte go through the exchanges themselves.
inline void ExchangeSortDistinct(std::span<uint8_t> cards, const std::array<uint8_t, 256>& key) {
  uint64_t keys = 0;
  uint8_t by_key[64];
  for (uint8_t card : cards) {
    const uint8_t k = key[card];
    if (k >= 64 || ((keys >> k) & 1u) != 0) {
      ExchangeSort(cards, key);
      return;
    }
    keys |= uint64_t{1} << k;
    by_key[k] = card;
  }
  for (size_t i = 0; keys != 0; ++i, keys &= keys - 1) {
    cards[i] = by_key[std::countr_zero(keys)];
  }
}

// "card_id_<value>", the face picture of a card (card_id_52 is the back).
std::string CardSpriteName(uint8_t card);

// Puts a hand in hand order with the exchange sort every hand goes through.
void SortCard(std::span<uint8_t> hand);

// The largest card of a hand in hand order (its last card); NO_CARD for an empty hand.
inline uint8_t GetMaxCardInHand(std::span<const uint8_t> hand) {
  return hand.empty() ? NO_CARD : hand.back();
}
