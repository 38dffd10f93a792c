#pragma once

#include <array>
#include <cstdint>

#include "engine/multicast.hpp"

// One reward for time spent in the running application.
struct tagOnlineReward {
  uint8_t g_Id = 0;
  int g_TimeOnlineInMinute = 0;
  int g_GoldNum = 0;
  int g_DiamondNum = 0;
};

// Four rewards reached after 10, 25, 40 and 60 minutes of running time, each claimed by hand.
// Nothing is stored: every launch starts the rewards and the time again.
class OnlineRewardController {
 public:
  static constexpr int STATUS_WAITING = 0;
  static constexpr int STATUS_CLAIM_REWARD = 1;  // claimable (unlike the missions' 0)
  static constexpr int STATUS_CLAIMED = 2;
  static constexpr uint8_t MAX_REWARD = 4;
  static constexpr int MAX_TIME_IN_SECOND = 3600;
  // The reward whose claim offers the rate-app prompt (the 25-minute one).
  static constexpr int RATE_APP_REWARD = 1;

  std::array<tagOnlineReward, MAX_REWARD> g_Rewards{};
  std::array<int, MAX_REWARD> g_StatusRewards{};
  uint8_t g_CurId = 0;          // the reward being counted towards; 4 when all are reached
  double g_CountdownTimer = 0;  // seconds until reward g_CurId is reached
  double g_CurTimer = 0;        // seconds online so far, at most 3600
  int g_RewardNum = 0;          // rewards waiting to be claimed
  bool g_bFinished = false;     // all four reached

  // A reward was reached or claimed.
  static inline engine::Multicast<> OnNotifyChangeStatus;

  OnlineRewardController();
  ~OnlineRewardController();
  OnlineRewardController(const OnlineRewardController&) = delete;
  OnlineRewardController& operator=(const OnlineRewardController&) = delete;

  void Init();
  // Each frame, in every game state.
  void Update(float delta);
  // Pays a claimable reward (with the reward effects); the 25-minute one also offers the
  // rate-app prompt. Other ids and rewards not claimable are ignored.
  void ClaimReward(int rewardId);
};
