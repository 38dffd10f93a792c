#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/multicast.hpp"

// One daily mission as the manager keeps it (the last field is its star reward).
struct DailyMissionItem {
  int g_Id = 0;
  int g_GameId = 0;
  int g_Type = 0;
  float g_Factor = 0.f;
  std::string g_Content;
  int64_t g_MaxValue = 0;
  int64_t g_CurValue = 0;
  int g_Status = 1;
  int g_GoldReward = 0;
  int g_StarReward = 0;
};

// The display order of the missions, ascending: claimable first, then in progress, then
// claimed; among missions in progress, less weighted work left (factor × what is left, in single
// precision) first, where weights less than 1 apart compare equal.
struct ComparatorDailyMission {
  // Below 0 when `a` goes first, above 0 when `b` does, 0 when they compare equal.
  int Compare(const DailyMissionItem& a, const DailyMissionItem& b) const;
};

// The twelve daily missions: progress reported by the classic table and the climbing tower,
// gold and stars paid on a claim, and the daily star goal paid in diamonds. Everything is stored
// the moment it changes and starts again on the first launch of a calendar day.
class DailyMissionManager {
 public:
  static constexpr int MAX_DAILYMISSION = 12;
  static constexpr int MAX_STAR_POINT = 60;

  static constexpr int STATUS_CLAIM_REWARD = 0;
  static constexpr int STATUS_NOT_COMPLETE = 1;
  static constexpr int STATUS_DONE = 2;

  static constexpr int TYPE_WIN_NUMBER_MATCH = 0;
  static constexpr int TYPE_WIN_CONSECUTIVE = 1;
  static constexpr int TYPE_NUMBER_MATCH = 2;
  static constexpr int TYPE_BLOCK_CARD_TWO = 3;
  static constexpr int TYPE_WIN_SPECIAL = 4;
  static constexpr int TYPE_WIN_NOTIFY_SAM = 5;
  static constexpr int TYPE_NUMBER_TOUR = 6;
  static constexpr int TYPE_WIN_CLIMBING_TOWER_TOUR = 7;

  // A tower tour that reaches a floor above this one counts for "Leo Tháp 1 lần lên Tầng >= 12".
  static constexpr int TOWER_TOUR_FLOOR_COUNTED = 11;

  static constexpr const char* KEY_DAILY_MISSION = "Daily_Mission";
  static constexpr const char* KEY_DAILY_MISSION_NUMBER_STAR = "DM_Num_Star";
  static constexpr const char* KEY_DAILY_MISSION_STATUS_COLLECT_STAR = "DM_SCS";
  // The claim and play controls of a row are named this + the mission id.
  static constexpr const char* CONTROL_PREFIX = "Mission_";

  // The mission table, indexed by id.
  std::array<int, MAX_DAILYMISSION> g_GameId{};
  std::array<int, MAX_DAILYMISSION> g_Type{};
  std::array<float, MAX_DAILYMISSION> g_Factor{};
  std::array<std::string, MAX_DAILYMISSION> g_Content{};
  std::array<int64_t, MAX_DAILYMISSION> g_MaxValue{};
  std::array<int, MAX_DAILYMISSION> g_GoldReward{};
  std::array<int, MAX_DAILYMISSION> g_EXPReward{};  // the stars of each mission

  // In display order (see Sort); find an item by its id, never by its place.
  std::vector<DailyMissionItem> m_ListDailyMissions;
  int g_NumberClaimReward = 0;  // missions waiting to be claimed
  int g_NumberStar = 0;         // stars collected today, 0 … 60
  int g_StatusCollectStar = STATUS_NOT_COMPLETE;
  int g_CollectStarRewardDiamond = 3;

  // The number of claimable rewards (GetTotalNumClaimReward) whenever it may have changed.
  static inline engine::Multicast<int> OnDailyMissionNotifyClaimReward;

  DailyMissionManager();
  ~DailyMissionManager();
  DailyMissionManager(const DailyMissionManager&) = delete;
  DailyMissionManager& operator=(const DailyMissionManager&) = delete;

  // Builds the table and loads today's state, or starts a new day's (after the wallet's
  // new-day test).
  void Init();

  // A report of the classic table, always about seat 0 and the match just settled:
  //  - a match finished normally:              (false, true, gold change, false, false)
  //  - finished by an instant win:             (seat 0 is the winner, true, gold change, false,
  //  false)
  //  - finished by seat 0's successful Sâm:    (false, true, gold change, false, true)
  //  - a block won by seat 0 that moved gold:  (false, false, 0, true, false)
  void HandleGameSam(bool bFinishSpecial, bool bFinishMatch, int64_t lGoldChange,
                     bool bBlockOverrideCardTwo, bool bFinishWinNotify);
  // A report of the climbing tower when a tour ends; `finishRank` is the floor reached.
  void HandleGameSamClimbingTower(int finishRank);
  // Adds stars towards the goal (from a mission claim); capped at 60, which makes it claimable.
  void HandleAddStar(int amount);

  // Claimable missions, plus one while the star goal is claimable: the lobby dot's count.
  int GetTotalNumClaimReward() const;
  void NotifyClaimReward() const;
  void Save() const;
  void SaveNumberStar() const;
  void Sort();

  DailyMissionItem* FindMission(int id);
  const DailyMissionItem* FindMission(int id) const;
  // Pays a claimable mission (its gold with the wallet's notification, its stars) and marks it
  // claimed. The gold paid, or nothing when the mission is not claimable.
  std::optional<int> ClaimMission(int id);
  // Pays the star goal when it is claimable; the diamonds paid, or nothing.
  std::optional<int> ClaimCollectStar();

  // The mission id in a control name "Mission_<id>": exactly two parts around "_", the second a
  // decimal id 0 … 11.
  static std::optional<int> MissionIdFromName(std::string_view name);

 private:
  // One step of a mission in progress; true when it moved.
  bool Advance(DailyMissionItem& item);
  // Advances every mission of a game and type; true when any moved.
  bool AdvanceAll(int gameId, int type);
  // Notifies when the claimable count moved since `before`, and stores a changed state.
  void FinishReport(int before, bool changed);
  void LoadStoredMissions(std::array<int64_t, MAX_DAILYMISSION>& progress,
                          std::array<int, MAX_DAILYMISSION>& status) const;
};
