#pragma once

#include <string>
#include <vector>

#include "engine/multicast.hpp"
#include "league/league_data_name.hpp"
#include "league/league_season.hpp"

// The season data of the weekly league: the field of 30, the schedule, the round, the player's
// current league match, the deadline, the standings and the end of a season. Reached through
// Singleton; every change is stored at once.
class LeagueDataController {
 public:
  static constexpr int NUM_LEAGUE = league::kLeagues;
  static constexpr int NUM_PLAYER_PER_LEAGUE = league::kFieldSize;
  static constexpr int NUM_MATCH_PER_ROUND = 15;
  static constexpr int NUM_HAND_PER_MATCH = league::kHandsPerMatch;
  static constexpr int LEAGUE_STATUS_HAPPENNING = 1;
  static constexpr int LEAGUE_STATUS_DONE = 2;
  static constexpr int NUM_ROUND = league::kRounds;

  static constexpr const char* KEY_LEAGUE_PLAYER = "league_player";
  static constexpr const char* KEY_START_LEAGUE_PLAYER_ID = "start_league_player_id";
  static constexpr const char* KEY_LEAGUE_STATUS = "league_status";
  static constexpr const char* KEY_ROUND_ID = "round_id";
  static constexpr const char* KEY_LEAGUE_ID = "league_id";
  static constexpr const char* KEY_LEAGUE_NUM_ID = "league_nid";
  static constexpr const char* KEY_TIMESTAMP_RUNNING_LEAGUE = "ts_rlea";
  static constexpr const char* KEY_HAND_NUM = "hand_num";
  static constexpr const char* KEY_WIN_NUM = "whand_num";

  LeagueDataName m_DataName;
  std::vector<tagPlayerInLeague> g_Players;
  std::vector<int> g_StartLeaguePlayerIds;
  int g_LeagueId = 0;
  int g_RoundId = 1;
  int g_LeagueStatus = LEAGUE_STATUS_HAPPENNING;
  int g_HandNum = 0;
  int g_WinHandNum = 0;
  int g_LeagueNumId = 1;
  double fTimerRunningLeague = 0;
  bool bResetLeague = false;
  bool g_bNotifyResetLeague = false;
  std::vector<tagRIL> g_Top1Rewards, g_Top2Rewards, g_Top3_5Rewards, g_TopFinishLeagueRewards,
      g_TopUnFinishLeagueRewards;
  ComparatorLeague com;

  // leagueId, nextLeagueId, rankId, bFinished: once per ended season.
  static inline engine::Multicast<int, int, int, bool> OnNotifyEndLeague;
  static void ResetStatics();

  // Shows the season in headless dumps.
  LeagueDataController();
  ~LeagueDataController();
  LeagueDataController(const LeagueDataController&) = delete;
  LeagueDataController& operator=(const LeagueDataController&) = delete;

  // At start-up, after the profile: the tables, the counters, the deadline, the season.
  void Init();
  // Every frame in every state: counts the deadline down and ends the season when it passes.
  void Update(float delta);

  // The player's opponent of the current round (null past the last round).
  tagPlayerInLeague* GetOpponent();
  tagPlayerInLeague* GetRole();
  static std::string GetLeagueNameUpperCase(int leagueId);
  std::string GetLeagueNameUpperCase() const { return GetLeagueNameUpperCase(g_LeagueId); }
  // "league_" + id + 1.
  static std::string GetLeagueSprite(int leagueId);

  // Applies the current round: the player's match, the simulated others, the standings.
  void UpdateLeague();

  void SaveHandNum();
  // Stores the counters with the hand being played counted as played and lost, keeping the
  // counters themselves: a hand cut short by the application's end counts once, as lost, at
  // the next start; one that goes on stores its real result when it ends.
  void SaveHandInProgress();
  void SaveLeagueStatus();
  void SaveLeague();
  void SaveStartLeaguePlayerId();

  // Sets a deadline `seconds` from now and marks the season for reset.
  void SetTimerRunningLeague(double seconds);
  // At start-up: a passed deadline is moved to the next Monday 00:00.
  void CheckTimerLeague();
  void LoadLeague();
  // The deadline passed: judge the standings, notify, draw a new field, reset the counters.
  void EndLeague();
  void CreateDefaultPlayer(int leagueId);
  void ResetSeasonCounters();

  // When the current season ends.
  const DateTime& deadline() const { return m_Deadline; }
  // 0-based position of the player in the current list.
  int PlayerPosition() const;

 private:
  void SortField();
  void FillNames();
  bool LoadField();

  bool m_bInit = false;
  DateTime m_Deadline;
};
