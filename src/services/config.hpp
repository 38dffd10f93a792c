#pragma once

#include "engine/color.hpp"

// The game-wide constants. Everything is fixed at start except the two volumes, the ad cool-down
// limit and the unlock levels, which Init sets.
class Config {
 public:
  static inline float SOUND = 0.f;  // effects volume, 0..1 ("sound")
  static inline float MUSIC = 0.f;  // music volume, 0..1 ("music")

  static constexpr int GAME_ID_SAM = 1;
  static constexpr int GAME_ID_SAM_CLIMBING_TOWER = 2;
  static constexpr int GAME_ID_SAM_LEAGUE = 3;

  static constexpr int DAILY_BONUS = 10000;
  static constexpr int MAX_AID_NUM = 1;
  static constexpr int MAX_SHOW_REVIEW_NUM = 2;
  static constexpr int BONUS_AID = 20000;

  static constexpr engine::Color FRAME_ITEM_1 = engine::Color::White(0.6f);
  static constexpr engine::Color FRAME_ITEM_2 = engine::Color::White(0.88f);
  static constexpr engine::Color FRAME_ITEM_3 = engine::Color::White(0.68f);
  static constexpr engine::Color FRAME_ITEM_4 = engine::Color::White(0.25f);

  // Seconds left before another rewarded video may be requested (counted down by the frame).
  static inline float WAITTING_TIME_FOR_ADS = 0.f;
  static inline float MAX_WAITTING_TIME_FOR_ADS = 0.f;

  static inline int LEVEL_UNLOCK_SAM_CLIMBING_TOWER = 0;
  static inline int LEVEL_UNLOCK_SAM_LEAGUE = 0;

  static constexpr int MODE_SOLO = 1;
  static constexpr int MODE_3PLAYER = 2;
  static constexpr int MODE_FULL = 3;

  static constexpr const char* KEY_SOUND = "sound";
  static constexpr const char* KEY_MUSIC = "music";

  // Reads the volumes and sets the cool-down limit and the unlock levels.
  void Init();
  // Back to the values before Init (a fresh application in tests).
  static void ResetStatics();
};
