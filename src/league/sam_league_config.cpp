/*
 * Builds the league table's layout once, on the first call, by taking the two-seat preset and
 * replacing its scales and spacings; later calls return a reference to that same object.
 */
#include "league/sam_league_config.hpp"

const TableLayout& SamLeagueConfig::Layout() {
  static const TableLayout layout = [] {
    TableLayout l = TableLayout::TwoSeat({POS_X_INIT_CARDINHAND, POS_Y_INIT_CARDINHAND,
                                          DISTANCE_X_CARDINHAND, COLOR_SHOW_CARD_REMAIN},
                                         266.f);
    l.seat_scale = {0.92f, 1.f, 0.828f, 1.f};
    l.stack_scale = {0.78f, 0.78f, 0.78f, 0.78f};
    l.fight_scale = {0.9f, 1.f, 0.8f, 1.f};
    l.show_scale = {0.9f, 1.f, 0.8f, 1.f};
    l.fight_spacing = 50.f;
    l.show_spacing = 50.f;
    return l;
  }();
  return layout;
}
