#include "services/config.hpp"

#include "platform/prefs.hpp"

void Config::Init() {
  SOUND = platform::Prefs::GetFloat(KEY_SOUND, 0.5f);
  MUSIC = platform::Prefs::GetFloat(KEY_MUSIC, 0.5f);
  MAX_WAITTING_TIME_FOR_ADS = 4.2f;
  LEVEL_UNLOCK_SAM_CLIMBING_TOWER = 1;
  LEVEL_UNLOCK_SAM_LEAGUE = 1;
}

void Config::ResetStatics() {
  SOUND = 0.f;
  MUSIC = 0.f;
  WAITTING_TIME_FOR_ADS = 0.f;
  MAX_WAITTING_TIME_FOR_ADS = 0.f;
  LEVEL_UNLOCK_SAM_CLIMBING_TOWER = 0;
  LEVEL_UNLOCK_SAM_LEAGUE = 0;
}
