#pragma once

#include "services/game_mode.hpp"

// The climbing tower as a mode of the game ("tower").
GameMode ClimbingTowerMode();
