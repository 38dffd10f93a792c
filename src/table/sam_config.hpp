#pragma once

#include <array>

#include "engine/color.hpp"
#include "match/table_layout.hpp"

// The classic table's fixed constants: stakes and the layout of its screen.
class SamConfig {
 public:
  static constexpr std::array<int, 7> BETS{1000, 5000, 10000, 50000, 100000, 500000, 1000000};
  static constexpr int NUMBER_BET_LEVEL = 7;
  // The wallet must hold at least stake × MIN_RATIO gold to play at a stake.
  static constexpr int MIN_RATIO = 15;

  static constexpr float POS_X_INIT_CARDINHAND = -380.f;
  static constexpr float POS_Y_INIT_CARDINHAND = -206.f;
  static constexpr float DISTANCE_X_CARDINHAND = 88.f;
  static constexpr engine::Color COLOR_SHOW_CARD_REMAIN = engine::Color::Gray(0.9f);

  static constexpr const char* PANEL_PREFAB = "Game/Prefab/Sam/SamPanel";
  static constexpr const char* PLAYER_PREFAB = "Game/Prefab/Sam/SamPlayer";
  static constexpr const char* CARD_PREFAB = "Game/Prefab/Sam/SamCard";

  // Block-payment labels start this far from a seat's gold-label place. The local seat's rise
  // beside its avatar, over the gap between the hand and its played cards, clear of both and of
  // the left seat's plate.
  static constexpr engine::Vec2 BLOCK_WIN_SHIFT_SEAT0{-510.f, 256.f};
  static constexpr engine::Vec2 BLOCK_LOSS_SHIFT_SEAT0{-510.f, 256.f};
  static constexpr float BLOCK_RISE_SEAT0 = 60.f;
  static constexpr engine::Vec2 BLOCK_SHIFT_SEAT2{100.f, 0.f};
  static constexpr float GOLD_LABEL_RISE = 116.f;
  static constexpr float GOLD_LABEL_DROP_SEAT2 = 76.f;

  // Seats, hand and card placement of the classic table in a table mode (with one bot the
  // played cards sit nearer the middle).
  static const TableLayout& Layout(int mode = 0);
};
