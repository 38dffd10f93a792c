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

  // The two-seat table the tower and the league share: the local seat at the bottom, the one
  // opponent at the top with its status beside its avatar and its played cards below its plate,
  // the two side seats kept off the table. The modes set their own scales and spacing.
  static TableLayout TwoSeat(const CardLayout& hand, float top_waiting_y) {
    TableLayout l;
    l.hand = hand;
    //           waiting       off-screen     playing        stack         shown
    //           status        gold labels    played cards
    l.seats[0] = {{0, -228}, {0, -228},   {-520, -204}, {0, -228},
                  {0, -106}, {-520, -94}, {70, -376},   {-140, -90}};
    l.seats[2] = {{0, top_waiting_y}, {0, 780},    {-40, 262}, {110, 262},
                  {0, 150},           {-215, 258}, {70, 370},  {-140, 84}};
    l.seats[1] = SeatPlaces::OffTable(1070.f);
    l.seats[3] = SeatPlaces::OffTable(-1070.f);
    return l;
  }
};
