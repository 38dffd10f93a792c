/*
 * Fills in the descriptor through which the application runs the league: its state, name, id and
 * background, plus callbacks that forward to the one SamLeagueController. They capture nothing and
 * look the controller up at each call.
 */
#include "league/sam_league_mode.hpp"

#include "engine/singleton.hpp"
#include "league/sam_league_controller.hpp"
#include "match/match_art.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"

GameMode LeagueMode() {
  GameMode mode;
  mode.state = GameState::SAM_LEAGUE;
  mode.name = "league";
  mode.game_id = Config::GAME_ID_SAM_LEAGUE;
  mode.league_background = true;
  mode.Init = [] { Singleton<SamLeagueController>::Instance().Init(); };
  mode.Update = [](float delta) { Singleton<SamLeagueController>::Instance().Update(delta); };
  mode.Destroy = [] { Singleton<SamLeagueController>::Instance().Destroy(); };
  mode.SaveData = [] { Singleton<SamLeagueController>::Instance().SaveData(); };
  // The controller is itself the table, so the caller gets a pointer to the singleton and must not
  // delete it.
  mode.table = []() -> MatchTable* { return &Singleton<SamLeagueController>::Instance(); };
  // The room behind the table is the scene's own background.
  mode.Art = [] {
    return TableArt({"Game/Prefab/SamLeague"}, {"bg_league"}, PlayerInfoController::TOTAL_AVATAR);
  };
  return mode;
}
