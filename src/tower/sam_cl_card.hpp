#pragma once

#include <cstdint>

#include "engine/singleton.hpp"
#include "match/card_view.hpp"
#include "services/resource_manager.hpp"
#include "tower/sam_cl_config.hpp"

// A card view of the tower table: its card template on the tower's hand line.
class Sam_CL_Card final : public CardView {
 public:
  Sam_CL_Card(engine::Node* layer, uint8_t value, float scale, int index, SamCardType role)
      : CardView(
            layer,
            Singleton<ResourceManager>::Instance().Instantiate(Sam_CL_Config::CARD_PREFAB, layer),
            Sam_CL_Config::Layout().hand, value, scale, index, role) {}
};
