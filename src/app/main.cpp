#include "app/main.hpp"

#include <nlohmann/json.hpp>

#include "app/config.hpp"
#include "app/headless_driver.hpp"
#include "app/scene_object_manager.hpp"
#include "engine/singleton.hpp"
#include "league/league_data_controller.hpp"
#include "league/sam_league_controller.hpp"
#include "lobby/ads_controller.hpp"
#include "lobby/audio_manager.hpp"
#include "lobby/hall_controller.hpp"
#include "lobby/leader_board_manager.hpp"
#include "lobby/shop_controller.hpp"
#include "platform/log.hpp"
#include "profile/player_info_controller.hpp"
#include "profile/player_role.hpp"
#include "profile/time_util.hpp"
#include "rewards/daily_mission_manager.hpp"
#include "rewards/online_reward_controller.hpp"
#include "rewards/time_bonus_controller.hpp"
#include "table/sam_controller.hpp"

Main* Main::Instance = nullptr;

Main::Main() {
  Instance = this;
}

Main::~Main() {
  if (Instance == this) Instance = nullptr;
}

void Main::Start() {
  Instance = this;
  m_GameState = GameState::LOADING;
  Init();
  InitSDK();
  Singleton<HallController>::Instance().AttachMode(Config::GAME_ID_SAM, [this] { GoToGameSam(); });
  RegisterDriverCommands();
  if (OnNotifyInitComplete.HasSubscribers()) OnNotifyInitComplete.Invoke();
}

void Main::Init() {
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
  Singleton<LeagueDataController>::Instance().Init();
  Singleton<ShopController>::Instance().Init();
}

void Main::InitSDK() {
  // The ad service is the one part of start-up allowed to fail: the game runs without ads.
  try {
    Singleton<AdsController>::Instance().Init();
  } catch (const std::exception& e) {
    logger::Error(std::string("Ads: the ad service failed to start: ") + e.what());
  }
}

void Main::Update(float delta) {
  if (target_frame_rate_ != 60) target_frame_rate_ = 60;
  if (Config::WAITTING_TIME_FOR_ADS > 0.f) Config::WAITTING_TIME_FOR_ADS -= delta;
  switch (m_GameState) {
    case GameState::LOADING:
      if (Singleton<AudioManager>::Instance().mLoadSoundDone) {
        Singleton<HallController>::Instance().Init();
        m_GameState = GameState::HALL;
        Singleton<SceneObjectManager>::Instance().SetActiveBackground(false, false);
        Singleton<AudioManager>::Instance().PlayBGMusic(AudioManager::kBackground);
      }
      break;
    case GameState::HALL:
      break;
    case GameState::SAM:
      Singleton<SamController>::Instance().Update(delta);
      break;
    case GameState::SAM_LEAGUE:
      Singleton<SamLeagueController>::Instance().Update(delta);
      break;
    case GameState::SAM_CT:
      break;
  }
  Singleton<LeaderBoardManager>::Instance().UpdateTimer(delta);
  Singleton<TimeBonusController>::Instance().Update(delta);
  Singleton<PlayerInfoController>::Instance().Update(delta);
  Singleton<OnlineRewardController>::Instance().Update(delta);
  Singleton<LeagueDataController>::Instance().Update(delta);
}

void Main::GoToLobby() {
  Singleton<SceneObjectManager>::Instance().SetActiveBackground(false, false);
  Singleton<HallController>::Instance().Init();
  m_GameState = GameState::HALL;
  Singleton<AudioManager>::Instance().PlayBGMusic(AudioManager::kBackground);
}

void Main::GoToGameSam() {
  Singleton<SceneObjectManager>::Instance().SetActiveBackground(true, false);
  Singleton<HallController>::Instance().Destroy();
  Singleton<AudioManager>::Instance().StopBGMusic();
  Singleton<SamController>::Instance().Init();
  m_GameState = GameState::SAM;
}

void Main::GoToGameSamLeague() {
  Singleton<SceneObjectManager>::Instance().SetActiveBackground(false, true);
  Singleton<HallController>::Instance().Destroy();
  Singleton<AudioManager>::Instance().StopBGMusic();
  Singleton<SamLeagueController>::Instance().Init();
  m_GameState = GameState::SAM_LEAGUE;
}

void Main::RegisterDriverCommands() {
  // Scripts may enter a mode directly, without the lobby's buttons.
  HeadlessDriver::Register("goto", [this](const std::string& text) -> std::string {
    const nlohmann::json cmd = nlohmann::json::parse(text, nullptr, false);
    if (!cmd.is_object() || cmd.value("mode", "") != "sam") return "goto needs \"mode\": \"sam\"";
    if (m_GameState != GameState::HALL) return "goto works from the lobby";
    GoToGameSam();
    return "";
  });
  SamController::RegisterDriverCommands();
}

void Main::OnApplicationPause(bool paused) {
  // The trusted clock makes good the time the application did not run; the match save does not
  // care which way the notification goes.
  if (TimeUtil::instance) TimeUtil::instance->OnApplicationPause(paused);
  SaveRunningMatch();
}

void Main::OnApplicationQuit() {
  SaveRunningMatch();
}

void Main::SaveRunningMatch() {
  if (m_GameState == GameState::SAM) Singleton<SamController>::Instance().SaveData();
}

engine::ActionHandle Main::StartRoutine(engine::Routine routine) {
  return engine::Scheduler::Get().Start(std::move(routine));
}

engine::ActionHandle Main::DelayAction(float seconds, std::function<void()> callback) {
  return engine::Scheduler::Get().DelayAction(seconds, std::move(callback));
}
