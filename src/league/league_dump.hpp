#pragma once

class LeagueDataController;

// The "league" section of the headless dump: the season, the field in standings order, the
// zone or room shown and the end panel with its reward.
namespace league_dump {
void Register(LeagueDataController& data);
void Unregister();
}  // namespace league_dump
