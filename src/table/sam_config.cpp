#include "table/sam_config.hpp"

#include "services/config.hpp"

namespace {

TableLayout ClassicLayout() {
  using C = SamConfig;
  TableLayout l;
  l.hand = {C::POS_X_INIT_CARDINHAND, C::POS_Y_INIT_CARDINHAND, C::DISTANCE_X_CARDINHAND,
            C::COLOR_SHOW_CARD_REMAIN};
  //           waiting       off-screen     playing        stack         shown
  //           status        gold labels    played cards
  l.seats[0] = {{0, -260}, {0, -260},    {-520, -204}, {0, -260},
                {0, -130}, {-520, -104}, {70, -376},   {-140, -100}};
  l.seats[1] = {{570, 20}, {1070, 20}, {570, 20}, {470, 20},
                {470, 20}, {570, 120}, {580, 20}, {110, 20}};
  l.seats[2] = {{0, 280}, {100, 780}, {100, 280}, {0, 280},
                {0, 150}, {100, 180}, {70, 370},  {-140, 140}};
  l.seats[3] = {{-570, 20}, {-1070, 20}, {-570, 20}, {-470, 20},
                {-470, 20}, {-570, 120}, {-620, 20}, {-330, 20}};
  return l;
}

}  // namespace

const TableLayout& SamConfig::Layout(int mode) {
  static const TableLayout layout = ClassicLayout();
  static const TableLayout solo = [] {
    TableLayout l = ClassicLayout();
    l.fight_offset_y = {30.f, 0.f, -20.f, 0.f};
    return l;
  }();
  return mode == Config::MODE_SOLO ? solo : layout;
}
