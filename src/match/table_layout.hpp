#pragma once

#include <array>

#include "engine/color.hpp"
#include "engine/geometry.hpp"

// Where a match table puts things. Each mode (classic table, tower, league) fills one of these
// with its own constants; the match engine lays everything out from it.

// The local hand: card i sits at (pos_x + distance_x × i, pos_y).
struct CardLayout {
  float pos_x = -380.f;
  float pos_y = -206.f;
  float distance_x = 88.f;
  engine::Color remain = engine::Color::Gray(0.9f);  // colour of remaining cards shown at the end
};

// The places of one seat on the table.
struct SeatPlaces {
  engine::Vec2 waiting;     // between matches
  engine::Vec2 offscreen;   // where a leaving bot slides to
  engine::Vec2 playing;     // during a match
  engine::Vec2 stack;       // a bot's face-down stack and its card count
  engine::Vec2 shown;       // remaining cards shown at the end
  engine::Vec2 status;      // the status slot ("Bỏ lượt", "BÁO 1", "BÁO SÂM", "HỦY SÂM")
  engine::Vec2 gold_label;  // where the gold labels start
  engine::Vec2 fight;       // the first card the seat plays on the table

  // A seat the mode never fills: every place off the table, at `x` beside it.
  static SeatPlaces OffTable(float x) {
    const engine::Vec2 p{x, 20.f};
    return {p, p, p, p, p, p, p, p};
  }
};

struct TableLayout {
  CardLayout hand;
  std::array<SeatPlaces, 4> seats;
  engine::Vec2 deal_point{0.f, 20.f};
  float hand_scale = 1.2f;
  float deal_scale = 0.9f;
  std::array<float, 4> seat_scale{0.8f, 0.8f, 0.8f, 0.8f};
  std::array<float, 4> stack_scale{0.9f, 0.9f, 0.9f, 0.9f};
  std::array<float, 4> fight_scale{0.86f, 0.86f, 0.86f, 0.86f};
  std::array<float, 4> show_scale{0.86f, 0.86f, 0.86f, 0.86f};
  float board_scale = 0.78f;
  float fight_spacing = 48.f;  // between the cards a seat has on the table
  std::array<float, 4> fight_offset_y{0.f, 0.f, 0.f, 0.f};  // added to each seat's played cards
  float show_spacing = 40.f;  // between a seat's remaining cards at the end
};
