#pragma once

#include <array>
#include <cstdint>

#include "engine/multicast.hpp"

// Five free packs a day, claimed one after another: the first at once, each later one after a
// wait half an hour longer than the one before. A rewarded video skips the current wait; at
// local midnight (trusted clock) the sequence starts again from the first pack. The timers run
// on frame time; the stamps of when they end are stored so that a relaunch picks them up.
class DateTime;

class TimeBonusController {
 public:
  static constexpr int MAX_PACK_TIME_BONUS = 5;
  // The current pack once all five are claimed.
  static constexpr uint8_t NO_PACK = 255;
  static constexpr double WAIT_PER_PACK = 1800.0;  // seconds of wait per pack already claimed
  static constexpr double SECONDS_PER_DAY = 86400.0;

  static constexpr const char* KEY_CURRENT_PACK = "cur_pack_time_bonus";
  static constexpr const char* TIMESTAMP_WAIT_PACK = "ts_wait_pack";
  static constexpr const char* TIMESTAMP_REFRESH_TIME_BONUS = "ts_refresh_time_bonus";

  std::array<int, MAX_PACK_TIME_BONUS> g_GoldBonus{};
  std::array<int, MAX_PACK_TIME_BONUS> g_DiamondBonus{};
  uint8_t g_CurrentPack = 0;        // the next pack to claim; NO_PACK once all are claimed
  bool g_bValidCurrentPack = true;  // g_CurrentPack < 5
  bool g_bFreePack = false;         // the current pack may be claimed now
  double fTimerWaitPack = 0;        // seconds before the current pack becomes free
  double fTimerWaitRefresh = 0;     // seconds before the daily restart
  bool bRefresh = false;            // the restart for an elapsed refresh timer has been done

  // True when the current pack becomes free, false when it stops being free.
  static inline engine::Multicast<bool> OnNotifyFreePack;

  TimeBonusController();
  ~TimeBonusController();
  TimeBonusController(const TimeBonusController&) = delete;
  TimeBonusController& operator=(const TimeBonusController&) = delete;

  // At start-up, after the trusted clock: the packs, the stored pack and both timers.
  void Init();
  // Each frame, in every game state.
  void Update(float delta);

  // Pays the current pack (with the reward effects) and starts the wait for the next one.
  void ClaimFreePack();
  // The current pack becomes free at once (after a rewarded video).
  void SkipWaitFreePack();
  void SetTimerWaitFreePack();
  // The timer to the coming local midnight, and its stamp.
  void SetTimerWaitRefresh();

 private:
  void Restart();
  // Seconds until the stamp under `key`, at most `longest` (logged when cut).
  static double ClampedWait(const char* key, const DateTime& now, double longest);
};
