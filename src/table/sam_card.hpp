#pragma once

#include <cstdint>

#include "engine/singleton.hpp"
#include "match/card_view.hpp"
#include "services/resource_manager.hpp"
#include "table/sam_config.hpp"

// A card view of the classic table: its card template and its hand line.
class SamCard final : public CardView {
 public:
  SamCard(engine::Node* layer, uint8_t value, float scale, int index, SamCardType role)
      : CardView(layer,
                 Singleton<ResourceManager>::Instance().Instantiate(SamConfig::CARD_PREFAB, layer),
                 SamConfig::Layout().hand, value, scale, index, role) {}
};
