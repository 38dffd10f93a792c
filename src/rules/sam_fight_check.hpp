#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "rules/sam_card_set.hpp"

// The check of a play against the table: its result code and the block it makes. The table
// controllers run it for every play, human or bot, and act only on these two values.
struct SamFightCheck {
  static constexpr int FAILED_SET_INVALID = 0;
  static constexpr int FAILED_NOT_SAME_TYPE = 1;
  static constexpr int FAILED_NOT_BIGGER = 2;
  static constexpr int FIGHT_GRANTED = 4;

  static constexpr int BLOCK_NONE = -1;
  static constexpr int BLOCK_TWO_BY_FOUR_KIND = 1;
  static constexpr int BLOCK_FOUR_KIND_BY_FOUR_KIND = 4;

  int result = FAILED_SET_INVALID;
  int blockState = BLOCK_NONE;  // what the table keeps in m_PenaltyBlockState
};

// The set a selection of two or more cards makes: a straight in face order (Ace lowest), else a
// straight in rank order without a two, else a group of one rank, each only when it holds every
// selected card. None for a single card (it is played as it is) and for an illegal selection.
// The selection may be in any order; it is not changed.
std::optional<SamCardSet> ClassifyFightCards(std::span<const uint8_t> selected);

// Checks `selected` (at least one card) against the table, which holds a single card
// (`singleCardOnTable`, NO_CARD when none), a set (`setOnTable`, null when none) or nothing.
// An empty selection, or one holding a byte that is no card, is refused as FAILED_SET_INVALID.
SamFightCheck DoCheckFightCard(std::span<const uint8_t> selected, uint8_t singleCardOnTable,
                               const SamCardSet* setOnTable);
