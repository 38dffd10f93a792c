#include "app/mode_registry.hpp"
#include "league/sam_league_mode.hpp"
#include "table/sam_mode.hpp"

// The match modes of the game. A new mode is its folder (which describes itself as a GameMode,
// see table/sam_mode.cpp) and one line here; the lobby's button, the missions' play buttons,
// "goto" and "autoplay" find it through the registry.
void RegisterModes(ModeRegistry& modes) {
  modes.Add(ClassicTableMode());  // "sam": the classic table
  modes.Add(LeagueMode());        // "league": the weekly league
}
