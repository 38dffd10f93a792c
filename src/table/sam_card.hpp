#pragma once

#include <cstdint>

#include "table/card_view.hpp"
#include "table/sam_config.hpp"

// A card view of the classic table: its card template and its hand line.
class SamCard final : public CardView {
 public:
  SamCard(engine::Node* layer, uint8_t value, float scale, int index, SamCardType role)
      : CardView(layer, SamConfig::CARD_PREFAB, SamConfig::Layout().hand, value, scale, index,
                 role) {}
};
