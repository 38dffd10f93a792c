#include "services/config.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace {

// A volume from 0 to 1; anything else (a NaN, a huge number) is the default, with a log line.
float ReadVolume(const char* key) {
  const float v = platform::Prefs::GetFloat(key, 0.5f);
  if (v >= 0.f && v <= 1.f) return v;
  logger::Warn(std::string("Config: \"") + key + "\" holds " + std::to_string(v) +
               ", not a volume; using 0.5");
  return 0.5f;
}

}  // namespace

void Config::Init() {
  SOUND = ReadVolume(KEY_SOUND);
  MUSIC = ReadVolume(KEY_MUSIC);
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
