#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "rules/sam_card_set.hpp"

// An instant win found in the dealt hands: what the table writes to m_WinnerSpecial / m_Winner,
// m_WinnerType and m_SetSpecial.
struct SamFinishSpecial {
  static constexpr int FINISH_SANH_RONG = 1;  // ten-card straight
  static constexpr int FINISH_NAM_THONG = 2;  // five consecutive pairs
  static constexpr int FINISH_BON_HAI = 3;    // all four twos
  static constexpr int FINISH_BA_XAM = 4;     // three three-of-a-kinds
  static constexpr int FINISH_DONG_HOA = 5;   // ten cards of one colour

  int m_Winner = -1;
  int m_WinnerType = 0;
  SamCardSet m_SetSpecial{0};
};

// Searches seats 0..3 in order (an empty hand is an empty seat; hands in hand order). A seat's
// first finish in the order colour, straight, pairs, groups ends the search, except four twos,
// which win only if no later seat holds a finish. None when no seat holds one.
std::optional<SamFinishSpecial> CheckFinishSpecial(
    const std::array<std::span<const uint8_t>, 4>& hands);

// The banner picture shown over the winner's cards; "" for an unknown code.
const char* SpecialFinishBanner(int finishType);
