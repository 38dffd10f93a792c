#include "table/sam_mode.hpp"

#include "engine/singleton.hpp"
#include "match/match_art.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"
#include "table/sam_controller.hpp"

GameMode ClassicTableMode() {
  GameMode mode;
  mode.state = GameState::SAM;
  mode.name = "sam";
  mode.game_id = Config::GAME_ID_SAM;
  mode.Init = [] { Singleton<SamController>::Instance().Init(); };
  mode.Update = [](float delta) { Singleton<SamController>::Instance().Update(delta); };
  mode.Destroy = [] { Singleton<SamController>::Instance().Destroy(); };
  mode.SaveData = [] { Singleton<SamController>::Instance().SaveData(); };
  mode.table = []() -> MatchTable* { return &Singleton<SamController>::Instance(); };
  // The room behind the table is the scene's own background; the letter event's ticket bar
  // shows at the table.
  mode.Art = [] {
    return TableArt({"Game/Prefab/Sam", "Game/Prefab/Event/EventLetterCollectionGetTicket"},
                    {"bg_table"}, PlayerInfoController::TOTAL_AVATAR);
  };
  return mode;
}
