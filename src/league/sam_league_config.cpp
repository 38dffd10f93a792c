#include "league/sam_league_config.hpp"

const TableLayout& SamLeagueConfig::Layout() {
  static const TableLayout layout = [] {
    TableLayout l;
    l.hand = {POS_X_INIT_CARDINHAND, POS_Y_INIT_CARDINHAND, DISTANCE_X_CARDINHAND,
              COLOR_SHOW_CARD_REMAIN};
    //           waiting       off-screen     playing        stack         shown
    //           status        gold labels    played cards
    l.seats[0] = {{0, -228}, {0, -228},   {-520, -204}, {0, -228},
                  {0, -106}, {-520, -94}, {70, -376},   {-140, -90}};
    l.seats[2] = {{0, 266}, {0, 780},    {-40, 262}, {110, 262},
                  {0, 150}, {-215, 258}, {70, 370},  {-140, 84}};
    // The top seat's status beside its avatar, clear of its plate and rank.
    // The two seats a league hand never fills keep places off the table.
    l.seats[1] = SeatPlaces::OffTable(1070.f);
    l.seats[3] = SeatPlaces::OffTable(-1070.f);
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
