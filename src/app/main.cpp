/*
 * Brings the game up and runs it as a state machine: LOADING until the sounds are ready, HALL in
 * the lobby, and a state of its own for each registered mode. Start sets up the managers, panels,
 * modes and script commands, and must come before the first Update. Update moves from loading to
 * the lobby and passes frames to the running mode. GoToGame and GoToLobby switch screens, and what
 * a mode does is reached through the callbacks in its registry entry.
 */
#include "app/main.hpp"

#include <nlohmann/json.hpp>

#include "app/application.hpp"
#include "app/mode_registry.hpp"
#include "engine/singleton.hpp"
#include "event/event_letter_collection_controller.hpp"
#include "event/global_event_letter_collection.hpp"
#include "league/league_data_controller.hpp"
#include "lobby/hall_controller.hpp"
#include "lobby/leader_board_manager.hpp"
#include "match/match_table.hpp"
#include "platform/log.hpp"
#include "profile/enter_nick_name_ui.hpp"
#include "profile/player_info_ui.hpp"
#include "rewards/daily_mission_ui.hpp"
#include "rewards/online_reward_panel_ui.hpp"
#include "rewards/time_bonus_ui.hpp"
#include "services/ads_controller.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/driver_commands.hpp"
#include "services/online_reward_controller.hpp"
#include "services/panel_commands.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/scene_object_manager.hpp"
#include "services/shop_controller.hpp"
#include "services/time_bonus_controller.hpp"
#include "services/time_util.hpp"

AppMain::~AppMain() {
  panel_commands::Unregister("profile");
  panel_commands::Unregister("nickname");
}

void AppMain::Start() {
  // Set before the managers start, so that code they run can already reach this object.
  Instance = this;
  m_GameState = GameState::LOADING;
  Init();
  InitSDK();
  AttachPanels();
  RegisterModes(modes_);
  for (const GameMode& mode : modes_.all()) {
    const int id = mode.game_id;
    // The callback keeps the id and not the mode, so GoToGame looks the mode up afresh each time.
    // A mode added to the registry after this loop gets no lobby entry from it.
    Singleton<HallController>::Instance().AttachMode(id, [this, id] { GoToGame(id); });
  }
  RegisterDriverCommands();
  // Comes last, so subscribers find the managers, modes and commands in place.
  if (OnNotifyInitComplete.HasSubscribers()) OnNotifyInitComplete.Invoke();
}

void AppMain::Init() {
  // The order matters: the wallet decides whether today is a new day before the missions,
  // bonuses and events read it.
  Singleton<Config>::Instance().Init();
  Singleton<AudioManager>::Instance().Init();
  Singleton<PlayerRole>::Instance().CheckNewDay();
  Singleton<SceneObjectManager>::Instance().Init();
  Singleton<LeaderBoardManager>::Instance().Init();
  Singleton<DailyMissionManager>::Instance().Init();
  Singleton<TimeBonusController>::Instance().Init();
  Singleton<PlayerInfoController>::Instance().Init();
  Singleton<OnlineRewardController>::Instance().Init();
  Singleton<EventLetterCollectionController>::Instance().Init();
  Singleton<LeagueDataController>::Instance().Init();
  Singleton<ShopController>::Instance().Init();
}

void AppMain::InitSDK() {
  // The ad service is the one part of start-up allowed to fail: the game runs without ads.
  try {
    Singleton<AdsController>::Instance().Init();
  } catch (const std::exception& e) {
    logger::Error(std::string("Ads: the ad service failed to start: ") + e.what());
  }
}

void AppMain::Update(float delta) {
  // Checked every frame, so a different rate set elsewhere lasts only until the next Update.
  if (target_frame_rate() != 60) set_target_frame_rate(60);
  // May end a little below zero: 0.01 left and a frame of 0.016 gives -0.006, after which it stays
  // put. Test it against zero with a comparison, not for equality.
  if (Config::WAITTING_TIME_FOR_ADS > 0.f) Config::WAITTING_TIME_FOR_ADS -= delta;
  switch (m_GameState) {
    case GameState::LOADING:
      // Polled each frame until the sounds are loaded. The change of state makes this block run
      // once. It does the same work as GoToLobby, so a change to one usually belongs in the other.
      if (Singleton<AudioManager>::Instance().mLoadSoundDone) {
        Singleton<HallController>::Instance().Init();
        m_GameState = GameState::HALL;
        UpdateEventButton(true, false);
        Singleton<SceneObjectManager>::Instance().SetActiveBackground(false, false);
        Singleton<AudioManager>::Instance().PlayBGMusic(AudioManager::kBackground);
      }
      break;
    case GameState::HALL:
      break;
    default:
      // A mode's Update is optional, and a state without a registered mode simply does nothing.
      if (const GameMode* mode = modes_.ByState(m_GameState); mode && mode->Update) {
        mode->Update(delta);
      }
      break;
  }
  // These run in every state, loading included, and after the mode's own step.
  Singleton<LeaderBoardManager>::Instance().UpdateTimer(delta);
  Singleton<TimeBonusController>::Instance().Update(delta);
  Singleton<PlayerInfoController>::Instance().Update(delta);
  Singleton<OnlineRewardController>::Instance().Update(delta);
  Singleton<EventLetterCollectionController>::Instance().Update(delta);
  Singleton<LeagueDataController>::Instance().Update(delta);
}

// Does nothing when the event's widget does not exist.
void AppMain::UpdateEventButton(bool bInLobby, bool bForceInvisible) {
  if (GlobalEventLetterCollection::instance) {
    GlobalEventLetterCollection::instance->UpdateEventLetterCollection(bInLobby, bForceInvisible);
  }
}

// Does not tear down the running mode: the caller must call its Destroy first, as the "goto"
// command does.
void AppMain::GoToLobby() {
  Singleton<SceneObjectManager>::Instance().SetActiveBackground(false, false);
  Singleton<HallController>::Instance().Init();
  m_GameState = GameState::HALL;
  UpdateEventButton(true, false);
  Singleton<AudioManager>::Instance().PlayBGMusic(AudioManager::kBackground);
}

bool AppMain::GoToGame(int gameId) {
  const GameMode* mode = modes_.ByGameId(gameId);
  // Returns before anything is touched, so an unknown id leaves the current screen as it was.
  if (!mode) return false;
  Singleton<SceneObjectManager>::Instance().SetActiveBackground(!mode->league_background,
                                                                mode->league_background);
  // The lobby is taken down without checking that it is the current screen, so callers should come
  // from there; "goto" tests this itself.
  Singleton<HallController>::Instance().Destroy();
  Singleton<AudioManager>::Instance().StopBGMusic();
  // A script's autoplay holds for every table it enters.
  if (mode->table) {
    // Applied before the mode's Init, so the setting is in place when the match is set up. A mode
    // may have no table function, and the function may return null.
    if (MatchTable* table = mode->table()) table->SetAutoplay(autoplay_);
  }
  mode->Init();
  // Set after Init, so while Init runs ActiveMode still answers for the state being left.
  m_GameState = mode->state;
  // The letter event shows at the classic table and the tower, never in the league.
  UpdateEventButton(false, mode->game_id == Config::GAME_ID_SAM_LEAGUE);
  return true;
}

const GameMode* AppMain::ActiveMode() const {
  // Null in the lobby and while loading, because the registry refuses modes with those two states.
  return modes_.ByState(m_GameState);
}

void AppMain::RegisterDriverCommands() {
  // Scripts may enter a mode directly, without the lobby's buttons, and leave it as its
  // back-to-lobby button does.
  DriverCommands::Register(
      "goto", {CommandArg::String("mode")}, [this](const nlohmann::json& cmd) -> std::string {
        const std::string name = cmd["mode"].get<std::string>();
        // Tested before the registry, so a mode named "lobby" could not be entered with this
        // command.
        if (name == "lobby") {
          const GameMode* active = ActiveMode();
          if (!active) return "goto \"lobby\" works from a mode";
          // Destroy needs no test, unlike the optional callbacks: the registry refuses a mode
          // without it.
          active->Destroy();
          GoToLobby();
          return "";
        }
        const GameMode* mode = modes_.ByName(name);
        // The name is checked before the state, so a misspelt one gets the list of modes even
        // outside the lobby.
        if (!mode) return "goto needs \"mode\": one of " + modes_.Names() + ", \"lobby\"";
        if (m_GameState != GameState::HALL) return "goto works from the lobby";
        GoToGame(mode->game_id);
        return "";
      });
  // The local player's turns of whichever mode runs (and of every table entered later).
  DriverCommands::Register("autoplay", {CommandArg::Boolean("on")},
                           [this](const nlohmann::json& cmd) {
                             // Stored first, so the choice also holds when no mode is running:
                             // GoToGame hands it to the next table.
                             autoplay_ = cmd["on"].get<bool>();
                             if (const GameMode* active = ActiveMode(); active && active->table) {
                               if (MatchTable* table = active->table())
                                 table->SetAutoplay(autoplay_);
                             }
                             return std::string();
                           });
}

void AppMain::OnApplicationPause(bool paused) {
  // The trusted clock makes good the time the application did not run; the match save does not
  // care which way the notification goes.
  if (TimeUtil::instance) TimeUtil::instance->OnApplicationPause(paused);
  SaveRunningMatch();
}

void AppMain::OnApplicationQuit() {
  SaveRunningMatch();
}

void AppMain::SaveRunningMatch() {
  // Does nothing in the lobby, while loading, or for a mode that has nothing to save.
  if (const GameMode* mode = ActiveMode(); mode && mode->SaveData) mode->SaveData();
}

void AppMain::Quit() {
  if (Application* app = Application::current()) app->Quit();
}

// Gives the lobby a factory for each panel, which builds it under the layer node it receives.
void AppMain::AttachPanels() {
  HallController& hall = Singleton<HallController>::Instance();
  hall.AttachPanel(HallController::kProfile,
                   [](engine::Node* layer) { return AsHallPanel(PlayerInfoUI::Create(layer)); });
  hall.AttachPanel(HallController::kEnterNickName,
                   [](engine::Node* layer) { return AsHallPanel(EnterNickNameUI::Create(layer)); });
  hall.AttachPanel(HallController::kDailyMission,
                   [](engine::Node* layer) { return AsHallPanel(DailyMissionUI::Create(layer)); });
  hall.AttachPanel(HallController::kTimeBonus,
                   [](engine::Node* layer) { return AsHallPanel(TimeBonusUI::Create(layer)); });
  hall.AttachPanel(HallController::kOnlineReward, [](engine::Node* layer) {
    return AsHallPanel(OnlineRewardPanelUI::Create(layer));
  });
  // The destructor removes these two by name, so a name changed here must change there too.
  panel_commands::Register("profile", [] { return PlayerInfoUI::Open(); });
  panel_commands::Register("nickname", [] { return EnterNickNameUI::Open(); });
  Singleton<PlayerInfoController>::Instance().SetPanelFrame([] {
    // Looks the panel up at each call, so the callback can be set before the panel exists and
    // stays valid after it is gone.
    if (PlayerInfoUI::instance) PlayerInfoUI::instance->OnFrame();
  });
}
