#pragma once

#include "services/game_mode.hpp"

// The league as the application's root runs it ("league", GAME_ID_SAM_LEAGUE, the league's
// background, the save of a hand in progress on pause, resume and quit).
GameMode LeagueMode();
