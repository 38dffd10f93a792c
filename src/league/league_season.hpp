#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/date_time.hpp"

class RandomSource;

// One member of a league's field.
struct tagPlayerInLeague {
  int g_IDInfo = 0;  // 0: the local player; 1..100: an opponent, its entry in the name pool
  std::string g_Name;
  int g_AvatarId = 0;
  int g_Point = 0;       // hands won this season
  int g_WinPercent = 0;  // simulation weight, fixed for the season (0 for the player)
  int g_OldRank = 0;     // 0-based position before the last round update
  int g_CurRank = 0;     // 0-based position after it
  int g_OffsetRank = 0;  // g_OldRank - g_CurRank: positive moved up
};

// One reward: gold and diamonds.
struct tagRIL {
  int g_Gold = 0;
  int g_Diamond = 0;
};

// Standings order: more points first. Equal points compare equal; sorts that use it are stable,
// so members level on points keep the order they had.
struct ComparatorLeague {
  bool operator()(const tagPlayerInLeague& a, const tagPlayerInLeague& b) const {
    return a.g_Point > b.g_Point;
  }
};

// The season's rules as plain functions: no store, no clock, no singletons.
namespace league {

inline constexpr int kLeagues = 8;
inline constexpr int kFieldSize = 30;
inline constexpr int kOpponents = kFieldSize - 1;
inline constexpr int kRounds = 29;
inline constexpr int kHandsPerMatch = 7;
inline constexpr int kPoolOpponents = 100;

using StartIds = std::array<int, kFieldSize>;

// "w/p/..." records of the field joined by "#": id, points, weight, old rank, current rank,
// offset. The parser accepts exactly 30 records of six decimal integers, ids 1..100 each at most
// once and the player's 0 exactly once; otherwise it returns false with `reason` set and leaves
// `out` empty. Names and avatars are not part of the text (the caller looks them up).
std::string FormatField(const std::vector<tagPlayerInLeague>& field);
bool ParseLeagueField(std::string_view text, std::vector<tagPlayerInLeague>& out,
                      std::string& reason);

// The 30 ids of the field in creation order joined by "#": 0 first, then 29 different ids
// 1..100. False with `reason` for anything else.
std::string FormatStartIds(const StartIds& ids);
bool ParseStartLeaguePlayerIds(std::string_view text, StartIds& out, std::string& reason);

// The pairs of round `round` (1..29) for the opponents in creation order `L` (the start ids
// without the player): the player's opponent, then the 14 pairs of the others. The circle
// method with the player fixed: over the 29 rounds every member meets every other once.
struct RoundPairs {
  int opponent = -1;  // an id of L, or -1 past the last round
  std::array<std::pair<int, int>, 14> pairs{};
};
RoundPairs PairRound(const std::array<int, kOpponents>& L, int round);

// Seven simulated hands between weights wA and wB: how many A wins. A hand goes to A when
// RandomReal(0, 1) <= wA / (wA + wB); two weights of 0 split evenly.
int SimulateHands(int wA, int wB, RandomSource& random);

// Weight of the i-th (0-based) opponent drawn for a new field of `leagueId`.
int OpponentWeight(int i, int leagueId);

// A new field for `leagueId`: the player first, then 29 opponents drawn (shuffled) from the pool
// leaving out every id in `previous`; creation ranks 1..29.
std::vector<tagPlayerInLeague> CreateField(const std::vector<int>& previous, int leagueId,
                                           int playerAvatar, RandomSource& random);

// The league of the next season for a player who ended at 0-based `position` of the standings.
int NextLeagueId(int leagueId, int position, bool finished);

// The end-of-season reward of the league played (none for a league outside 0..7).
tagRIL SeasonReward(int leagueId, int position, bool finished);
const tagRIL& Top1Reward(int leagueId);
const tagRIL& Top2Reward(int leagueId);
const tagRIL& Top3_5Reward(int leagueId);
const tagRIL& FinishReward(int leagueId);
const tagRIL& UnFinishReward(int leagueId);

// The end panel's message before the new league's name.
const char* EndMessage(bool finished, int leagueId, int nextLeagueId);

// Seconds from `now` to the next Monday 00:00 (a full week on a Monday at midnight).
double SecondsToNextMonday(const DateTime& now);
// The next deadline when one passes while running: on a Monday a week after its midnight;
// after a clock moved on, the next Monday; a deadline the frame count reached a little early
// (under an hour) is not set again a moment later but a week on.
double SecondsToNextDeadline(const DateTime& now);

// The deal of a league hand: favouring the player, favouring the opponent, or plain.
enum class DealChoice { kFavourPlayer, kFavourOpponent, kPlain };
// `handNum`: hands already played in this league match; `weight`: the opponent's g_WinPercent.
// The first hand, and the second in rounds 1..10, favour the player; any other favours the
// opponent with probability weight / 500.
DealChoice ChooseDeal(int handNum, int roundId, int weight, RandomSource& random);

}  // namespace league
