#pragma once

#include "services/game_mode.hpp"

// The classic table as a mode of the game ("sam").
GameMode ClassicTableMode();
