/*
 * Runs the free-pack sequence from two countdowns, one to the next pack and one to the daily
 * restart. Init must run before the first Update: it restores the pack index and turns the stored
 * end times back into seconds. Update then counts down and announces a pack once its wait is over,
 * while claiming, skipping and restarting change the state and write it back to the preferences.
 */
#include "services/time_bonus_controller.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/singleton.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/dump.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/player_role.hpp"
#include "services/time_util.hpp"

using platform::Prefs;

namespace {

constexpr std::array<int, TimeBonusController::MAX_PACK_TIME_BONUS> kGold = {10000, 20000, 25000,
                                                                             30000, 50000};
constexpr std::array<int, TimeBonusController::MAX_PACK_TIME_BONUS> kDiamonds = {0, 0, 0, 0, 5};

void ShowEffect(EItemType type, int amount) {
  // Without an effect instance the reward is still paid, just not shown.
  if (EffectClaimRewardUI::instance) EffectClaimRewardUI::instance->ShowEffect(type, amount);
}

}  // namespace

TimeBonusController::TimeBonusController() {
  // The section captures this, so the destructor has to remove it before the object goes away.
  DumpSections::Set("time_bonus", [this] {
    return nlohmann::json{{"current_pack", g_CurrentPack},
                          {"valid", g_bValidCurrentPack},
                          {"free", g_bFreePack},
                          {"wait", fTimerWaitPack},
                          {"refresh", fTimerWaitRefresh}};
  });
}

TimeBonusController::~TimeBonusController() {
  DumpSections::Remove("time_bonus");
  // The event is static and outlives the controller, so its listeners are dropped here.
  OnNotifyFreePack.Clear();
}

void TimeBonusController::Init() {
  g_GoldBonus = kGold;
  g_DiamondBonus = kDiamonds;
  // Starts false even if the wait is already over, so that the first Update raises the event for
  // listeners.
  g_bFreePack = false;
  const DateTime now = TimeUtil::Now();
  const int stored = Prefs::GetInt(KEY_CURRENT_PACK, 0);
  // Checked as an int before the cast: 256 would otherwise wrap to pack 0.
  if ((stored >= 0 && stored < MAX_PACK_TIME_BONUS) || stored == NO_PACK) {
    g_CurrentPack = static_cast<uint8_t>(stored);
  } else {
    // Damaged: no pack until the next restart rather than packs that were never earned.
    logger::Warn("TimeBonusController: the stored pack " + std::to_string(stored) +
                 " is not a pack; none until midnight");
    g_CurrentPack = NO_PACK;
  }
  bRefresh = false;
  g_bValidCurrentPack = g_CurrentPack < MAX_PACK_TIME_BONUS;
  // A deadline is never further than the wait that set it: one written from a wrong clock
  // heals by the next claim or midnight instead of blocking the packs for years.
  fTimerWaitPack = ClampedWait(TIMESTAMP_WAIT_PACK, now, g_CurrentPack * WAIT_PER_PACK);
  // If midnight passed while the game was closed, this is zero or negative and the first Update
  // restarts the sequence.
  fTimerWaitRefresh = ClampedWait(TIMESTAMP_REFRESH_TIME_BONUS, now, SECONDS_PER_DAY);
}

double TimeBonusController::ClampedWait(const char* key, const DateTime& now, double longest) {
  const double wait = (TimeUtil::ReadTimeStamp(key, TimeUtil::FirstTime()) - now).TotalSeconds();
  // A stamp in the past gives a negative wait, which is kept; Update treats it as elapsed.
  if (wait <= longest) return wait;
  logger::Warn(std::string("TimeBonusController: \"") + key + "\" is " + std::to_string(wait) +
               " s away, more than the longest wait of " + std::to_string(longest) + " s; " +
               "waiting that long instead");
  return longest;
}

void TimeBonusController::Update(float delta) {
  if (fTimerWaitPack > 0) {
    fTimerWaitPack -= delta;
  } else if (!g_bFreePack) {
    // The flag makes the event fire once per wait rather than on every frame.
    g_bFreePack = true;
    OnNotifyFreePack.Invoke(true);
  }
  if (fTimerWaitRefresh > 0) {
    fTimerWaitRefresh -= delta;
  } else if (!bRefresh) {
    Restart();
  }
}

void TimeBonusController::Restart() {
  // The first pack becomes free on the next frame, through the wait timer.
  g_CurrentPack = 0;
  bRefresh = true;
  g_bValidCurrentPack = true;
  Prefs::SetInt(KEY_CURRENT_PACK, 0);
  // Cleared without an event. The next Update sees the zero wait and announces the first pack,
  // even if another pack was free before.
  g_bFreePack = false;
  fTimerWaitPack = 0;
  TimeUtil::WriteTimeStamp(TIMESTAMP_WAIT_PACK, TimeUtil::Now());
  SetTimerWaitRefresh();
}

void TimeBonusController::SetTimerWaitRefresh() {
  bRefresh = false;
  const DateTime now = TimeUtil::Now();
  // A full day less the time since midnight: at 22:00 this leaves 7200 s.
  fTimerWaitRefresh = SECONDS_PER_DAY - now.TimeOfDay().TotalSeconds();
  TimeUtil::WriteTimeStamp(TIMESTAMP_REFRESH_TIME_BONUS, now.AddSeconds(fTimerWaitRefresh));
}

void TimeBonusController::ClaimFreePack() {
  // NO_PACK fails this test, so it pays nothing and never indexes the arrays. g_bFreePack is not
  // consulted; calling only while a pack is free is up to the caller.
  if (g_CurrentPack < MAX_PACK_TIME_BONUS) {
    PlayerRole& wallet = Singleton<PlayerRole>::Instance();
    const int gold = g_GoldBonus[g_CurrentPack];
    const int diamonds = g_DiamondBonus[g_CurrentPack];
    wallet.UpdateGold(gold, true);
    ShowEffect(EItemType::IT_Gold, gold);
    if (diamonds > 0) {
      wallet.UpdateDiamond(diamonds);
      ShowEffect(EItemType::IT_Diamond, diamonds);
    }
    ++g_CurrentPack;
    if (g_CurrentPack == MAX_PACK_TIME_BONUS) {
      g_bValidCurrentPack = false;
      g_CurrentPack = NO_PACK;
    } else {
      g_bValidCurrentPack = true;
    }
    // Must follow the increment, as the wait is computed from the new index: 1800 s after the
    // first pack, 7200 s after the fourth.
    SetTimerWaitFreePack();
  }
  Prefs::SetInt(KEY_CURRENT_PACK, g_CurrentPack);
}

void TimeBonusController::SetTimerWaitFreePack() {
  g_bFreePack = false;
  // After the fifth pack this is 255 × 1800 s: longer than any day, so only midnight ends it.
  fTimerWaitPack = static_cast<double>(g_CurrentPack) * WAIT_PER_PACK;
  TimeUtil::WriteTimeStamp(TIMESTAMP_WAIT_PACK, TimeUtil::Now().AddSeconds(fTimerWaitPack));
  OnNotifyFreePack.Invoke(false);
}

void TimeBonusController::SkipWaitFreePack() {
  // The running wait timer stays; the next claim replaces it.
  g_bFreePack = true;
  // Stamping the present moment lets a relaunch find the wait already over. In this session the
  // raised flag keeps Update from announcing the pack again when the old timer runs out.
  TimeUtil::WriteTimeStamp(TIMESTAMP_WAIT_PACK, TimeUtil::Now());
  OnNotifyFreePack.Invoke(true);
}
