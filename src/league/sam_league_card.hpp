#pragma once

#include <cstdint>

#include "engine/singleton.hpp"
#include "league/sam_league_config.hpp"
#include "match/card_view.hpp"
#include "services/resource_manager.hpp"

// A card view of the league's table: the game's card template on the league's hand line.
class SamLeagueCard final : public CardView {
 public:
  SamLeagueCard(engine::Node* layer, uint8_t value, float scale, int index, SamCardType role)
      : CardView(
            layer,
            Singleton<ResourceManager>::Instance().Instantiate(SamLeagueConfig::CARD_PREFAB, layer),
            SamLeagueConfig::Layout().hand, value, scale, index, role) {}
};
