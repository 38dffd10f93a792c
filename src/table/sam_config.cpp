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
  // The side seats keep their name plates inside a 16:9 screen; the top seat's status sits
  // beside its stack and its remaining cards under its plate, clear of its gold line; the
  // local seat's played cards stay above a raised hand card.
  l.seats[0] = {{0, -260}, {0, -260},    {-520, -204}, {0, -260},
                {0, -130}, {-520, -104}, {70, -376},   {-140, -70}};
  l.seats[1] = {{560, 20}, {1070, 20}, {560, 20}, {470, 20},
                {470, 20}, {560, 120}, {580, 20}, {110, 20}};
  l.seats[2] = {{0, 280}, {100, 780},  {100, 280}, {0, 280},
                {0, 130}, {-110, 280}, {70, 370},  {-140, 140}};
  l.seats[3] = {{-560, 20}, {-1070, 20}, {-560, 20}, {-470, 20},
                {-470, 20}, {-560, 120}, {-620, 20}, {-330, 20}};
  return l;
}

}  // namespace

const TableLayout& SamConfig::Layout(int mode) {
  static const TableLayout layout = ClassicLayout();
  static const TableLayout solo = [] {
    TableLayout l = ClassicLayout();
    l.fight_offset_y = {0.f, 0.f, -20.f, 0.f};
    return l;
  }();
  return mode == Config::MODE_SOLO ? solo : layout;
}
