#include "tower/tower_mode.hpp"

#include "engine/singleton.hpp"
#include "match/match_art.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"
#include "tower/sam_climbing_tower_controller.hpp"

GameMode ClimbingTowerMode() {
  GameMode mode;
  mode.state = GameState::SAM_CT;
  mode.name = "tower";
  mode.game_id = Config::GAME_ID_SAM_CLIMBING_TOWER;
  mode.Init = [] { Singleton<SamClimbingTowerController>::Instance().Init(); };
  mode.Update = [](float delta) {
    Singleton<SamClimbingTowerController>::Instance().Update(delta);
  };
  mode.Destroy = [] { Singleton<SamClimbingTowerController>::Instance().Destroy(); };
  // Nothing of a tournament is saved: pausing or quitting leaves the store alone.
  mode.table = []() -> MatchTable* { return &Singleton<SamClimbingTowerController>::Instance(); };
  // The room behind the table is the scene's own background; the letter event's ticket bar
  // shows at the table.
  mode.Art = [] {
    return TableArt(
        {"Game/Prefab/Sam_ClimbingTower", "Game/Prefab/Event/EventLetterCollectionGetTicket"},
        {"bg_table"}, PlayerInfoController::TOTAL_AVATAR);
  };
  return mode;
}
