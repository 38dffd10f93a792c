#include "league/sam_league_mode.hpp"

#include "engine/singleton.hpp"
#include "league/sam_league_controller.hpp"
#include "services/config.hpp"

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
  mode.table = []() -> MatchTable* { return &Singleton<SamLeagueController>::Instance(); };
  return mode;
}
