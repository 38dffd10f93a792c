#pragma once

// Cards written the way a player reads them: "3h 10d Qs As 2c" (face, then h d c s).

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "rules/card.hpp"

inline uint8_t Card(const std::string& text) {
  const std::string face = text.substr(0, text.size() - 1);
  const char suit = text.back();
  const std::string faces[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  const std::string suits = "hdcs";
  int f = -1;
  for (int i = 0; i < 13; ++i) {
    if (faces[i] == face) f = i;
  }
  const size_t s = suits.find(suit);
  if (f < 0 || s == std::string::npos) {
    ADD_FAILURE() << "bad card text " << text;
    return NO_CARD;
  }
  return static_cast<uint8_t>(s * 13 + f);
}

inline CardList Cards(const std::string& text) {
  CardList cards;
  std::istringstream in(text);
  std::string word;
  while (in >> word) cards.push_back(Card(word));
  return cards;
}

// The same cards in hand order, as every hand is held.
inline CardList Hand(const std::string& text) {
  CardList cards = Cards(text);
  SortCard(cards);
  return cards;
}

inline std::string Text(std::span<const uint8_t> cards) {
  const char* faces[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  std::string out;
  for (uint8_t card : cards) {
    if (!out.empty()) out += ' ';
    if (card >= NUMBER_CARDS) {
      out += std::to_string(card);
      continue;
    }
    out += faces[CardFace(card)];
    out += "hdcs"[CardSuit(card)];
  }
  return out;
}

// Lets GoogleTest print card lists as cards.
inline void PrintTo(const CardList& cards, std::ostream* out) {
  *out << '[' << Text(cards) << ']';
}
