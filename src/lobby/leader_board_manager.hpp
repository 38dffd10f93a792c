#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/top_player_name.hpp"

// A simulated player of the gold leaderboard.
struct LeaderPlayer {
  int g_IDInfo = 0;  // 0 … 199, selects the name
  int g_Rank = 0;    // position when the field was loaded; not kept up to date
  std::string g_Name;
  int64_t g_Gold = 0;
};

// One displayed row.
struct TopPlayer {
  int g_Rank = 0;
  std::string g_Name;
  int64_t g_Gold = 0;
};

// Richer first; equal gold compares equal.
struct ComparatorTop {
  bool operator()(const LeaderPlayer& a, const LeaderPlayer& b) const {
    return a.g_Gold > b.g_Gold;
  }
};

// Where the local player stands against the field.
struct LeaderBoardRanking {
  std::vector<TopPlayer> top;     // the top list (50 rows, 51 when the player is 51st)
  std::vector<TopPlayer> second;  // the player's neighbours below the top list, if any
  int rank = 0;                   // the player's rank, 0 when below the whole field
};

// A gold leaderboard of 200 simulated players kept on the device: their fortunes drift by
// zero-sum transfers every three minutes of play and grow on every new day by the days away.
// The local player never enters the stored field; it is ranked against it when shown.
class LeaderBoardManager {
 public:
  static constexpr int SIZE_LEADERBOARD = 200;
  static constexpr int SIZE_TOP_UI = 50;
  static constexpr int64_t GOLD_PER_DAY = 2000000000;
  static constexpr float MAX_TIME_UPDATE = 180.f;
  static constexpr const char* KEY_TOP = "leader_board_gold";
  static constexpr const char* kPlayerName = "Bạn";

  std::vector<LeaderPlayer> g_Players;  // sorted by gold, richest first
  std::vector<std::string> m_Names;     // name of each simulated player id
  float m_TimeUpdate = 0.f;
  ComparatorTop com;
  TopPlayerName m_LeaderPlayerInfo;

  LeaderBoardManager();
  ~LeaderBoardManager();
  LeaderBoardManager(const LeaderBoardManager&) = delete;
  LeaderBoardManager& operator=(const LeaderBoardManager&) = delete;

  // Loads (or creates) the field, credits the days away on a new day and runs one drift.
  // Runs at start-up after the wallet's new-day test.
  void Init();
  // One drift step, then sort and store.
  void UpdateTopPlayer();
  // The frame's leaderboard timer: a drift about every MAX_TIME_UPDATE seconds.
  void UpdateTimer(float delta);
  // Golds of a fresh field, richest first.
  static std::vector<int64_t> BaseGenerateTopGold();
  void SaveTop() const;

  // The growth of a new day for a field in position order after `days` days away: a quarter
  // shared evenly, three quarters by the square of the distance from the bottom, each result
  // cut to whole thousands. A negative day count (the clock moved back) grows nothing.
  static void AddGoldForDays(std::vector<int64_t>& golds, int64_t days);
  // The night's reshuffle in the middle of the board: four times, with probability 0.4, the
  // golds of a position in 25 … 49 and one in 50 … 74 change places. Gives how many did.
  static int SwapMiddleFortunes(std::vector<LeaderPlayer>& players);
  // The stored field as ids and golds in stored order, or nothing when it is not exactly
  // SIZE_LEADERBOARD entries of two decimal numbers with every id 0 … 199 once and no negative
  // gold.
  struct StoredField {
    std::vector<int> ids;
    std::vector<int64_t> golds;
  };
  static std::optional<StoredField> ParseTop(std::string_view text);
  static std::string FormatTop(const std::vector<LeaderPlayer>& players);
  // The player's place for `gold` in a sorted field of SIZE_LEADERBOARD players.
  static LeaderBoardRanking Rank(int64_t gold, const std::vector<LeaderPlayer>& field);

  int64_t TotalGold() const;

 private:
  // Moves `amount` from position y to position x; a transfer onto itself or one that would take
  // a player below zero moves nothing.
  void Transfer(int x, int y, int64_t amount);
};
