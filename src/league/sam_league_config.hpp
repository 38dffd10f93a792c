#pragma once

#include "engine/color.hpp"
#include "match/table_layout.hpp"

// The league's table: the tower's hand line on a table of two (seats 0 and 2), its own scales
// and spacings, and its templates.
class SamLeagueConfig {
 public:
  static constexpr float POS_X_INIT_CARDINHAND = -310.f;
  static constexpr float POS_Y_INIT_CARDINHAND = -206.f;
  static constexpr float DISTANCE_X_CARDINHAND = 88.f;
  static constexpr engine::Color COLOR_SHOW_CARD_REMAIN{0.9f, 0.9f, 0.9f, 1.f};
  static constexpr const char* CARD_PREFAB = "Game/Prefab/Sam/SamCard";

  static const TableLayout& Layout();
};
