#pragma once

#include "engine/color.hpp"
#include "match/table_layout.hpp"

// The climbing tower's fixed constants: entry, the top floor, the hand line of its table and
// its templates.
class Sam_CL_Config {
 public:
  // Diamonds a start costs once the free ones are used, and the free starts of a lifetime.
  static constexpr int NUM_DIAMOND_PER_TOUR = 2;
  static constexpr int NUM_TOUR_FREE = 2;
  // Reaching the top floor ends the tournament.
  static constexpr int MAX_RANK_CLIMBING_TOWER = 18;

  static constexpr float POS_X_INIT_CARDINHAND = -310.f;
  static constexpr float POS_Y_INIT_CARDINHAND = -206.f;
  static constexpr float DISTANCE_X_CARDINHAND = 88.f;
  static constexpr engine::Color COLOR_SHOW_CARD_REMAIN = engine::Color::Gray(0.9f);

  static constexpr const char* PANEL_PREFAB = "Game/Prefab/Sam_ClimbingTower/Sam_CL_Panel";
  static constexpr const char* PLAYER_PREFAB = "Game/Prefab/Sam_ClimbingTower/Sam_CL_Player";
  static constexpr const char* CARD_PREFAB = "Game/Prefab/Sam_ClimbingTower/Sam_CL_Card";

  // Seats 0 and 2, hand and card placement of the tower table.
  static const TableLayout& Layout();
};
