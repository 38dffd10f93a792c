/*
 * Supplies the tower's table layout: the shared two-seat layout with the tower's hand line, scales
 * and spacings put over it, built on the first call and returned by reference from then on.
 */
#include "tower/sam_cl_config.hpp"

const TableLayout& Sam_CL_Config::Layout() {
  static const TableLayout layout = [] {
    TableLayout l = TableLayout::TwoSeat({POS_X_INIT_CARDINHAND, POS_Y_INIT_CARDINHAND,
                                          DISTANCE_X_CARDINHAND, COLOR_SHOW_CARD_REMAIN},
                                         270.f);
    l.seat_scale = {0.94f, 0.94f, 0.94f, 0.94f};
    l.stack_scale = {0.86f, 0.86f, 0.86f, 0.86f};
    l.fight_scale = {0.9f, 0.9f, 0.9f, 0.9f};
    l.show_scale = {0.9f, 0.9f, 0.9f, 0.9f};
    l.fight_spacing = 54.f;
    l.show_spacing = 54.f;
    return l;
  }();
  return layout;
}
