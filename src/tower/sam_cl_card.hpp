#pragma once

#include <cstdint>

#include "table/card_view.hpp"
#include "tower/sam_cl_config.hpp"

// A card view of the tower table: its card template on the tower's hand line.
class Sam_CL_Card final : public CardView {
 public:
  Sam_CL_Card(engine::Node* layer, uint8_t value, float scale, int index, SamCardType role)
      : CardView(layer, Sam_CL_Config::CARD_PREFAB, Sam_CL_Config::Layout().hand, value, scale,
                 index, role) {}
};
