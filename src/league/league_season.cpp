/*
 * Holds the league's rules as functions that keep no state of their own: storing and reading the
 * field, pairing rounds, simulating matches, drawing opponents, judging a finished season and
 * timing its end. Randomness and the current time come in as arguments, so equal inputs and equal
 * draws give equal results. CreateField gives the opponents their weights, SimulateHands turns two
 * weights into hands won, and NextLeagueId and SeasonReward judge the final position. The parsers
 * accept what the matching format functions write and explain a refusal in `reason`.
 */
#include "league/league_season.hpp"

#include <algorithm>
#include <charconv>

#include "rules/random_source.hpp"
#include "rules/util.hpp"

namespace league {

namespace {

// Gold and diamonds by the league the season was played in.
constexpr tagRIL kTop1[kLeagues] = {{20000000, 5},   {50000000, 8},   {100000000, 10},
                                    {150000000, 15}, {200000000, 20}, {300000000, 25},
                                    {400000000, 30}, {500000000, 50}};
constexpr tagRIL kTop2[kLeagues] = {{10000000, 3},   {25000000, 5},   {50000000, 6},
                                    {75000000, 8},   {100000000, 10}, {150000000, 12},
                                    {200000000, 15}, {250000000, 25}};
// Diamonds start at league 4 here; the lower leagues pay gold alone.
constexpr tagRIL kTop3_5[kLeagues] = {{5000000, 0},   {10000000, 0},  {20000000, 0},
                                      {25000000, 0},  {40000000, 5},  {50000000, 8},
                                      {75000000, 10}, {100000000, 15}};
constexpr tagRIL kFinish[kLeagues] = {{200000, 0},  {500000, 0},  {1000000, 0}, {1500000, 0},
                                      {2000000, 0}, {3000000, 0}, {4000000, 0}, {5000000, 0}};
// Each amount is a tenth of the kFinish amount for the same league.
constexpr tagRIL kUnFinish[kLeagues] = {{20000, 0},  {50000, 0},  {100000, 0}, {150000, 0},
                                        {200000, 0}, {300000, 0}, {400000, 0}, {500000, 0}};
constexpr tagRIL kNone{};

// Returns a reference into static data, so it stays valid for the whole run. An id outside the
// table yields kNone instead of reading past the end.
const tagRIL& Lookup(const tagRIL (&table)[kLeagues], int leagueId) {
  return leagueId >= 0 && leagueId < kLeagues ? table[leagueId] : kNone;
}

// A whole decimal integer, optionally negative, nothing else around it.
bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The end check rejects trailing characters, as in "12a", and the error check rejects text
  // without digits and values too large for int.
  return ec == std::errc() && ptr == end;
}

// Splits on `sep`; an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    // The pieces are views into `text` and copy nothing, so the text must outlive them. Adjacent
    // or trailing separators give empty pieces, which ParseInt later refuses.
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

// Six numbers per record, in the order ParseLeagueField reads them: id 7 with 12 points, weight
// 50, old rank 3, rank 2 and offset 1 becomes "7/12/50/3/2/1". Name and avatar are not stored.
std::string FormatField(const std::vector<tagPlayerInLeague>& field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    const tagPlayerInLeague& p = field[i];
    if (i > 0) text += '#';
    text += std::to_string(p.g_IDInfo) + '/' + std::to_string(p.g_Point) + '/' +
            std::to_string(p.g_WinPercent) + '/' + std::to_string(p.g_OldRank) + '/' +
            std::to_string(p.g_CurRank) + '/' + std::to_string(p.g_OffsetRank);
  }
  return text;
}

bool ParseLeagueField(std::string_view text, std::vector<tagPlayerInLeague>& out,
                      std::string& reason) {
  // A refused text leaves `out` empty, since records are collected in a local list and moved over
  // only after every check has passed.
  out.clear();
  const std::vector<std::string_view> records = Split(text, '#');
  if (records.size() != kFieldSize) {
    reason = std::to_string(records.size()) + " records instead of 30";
    return false;
  }
  std::vector<tagPlayerInLeague> field;
  std::array<bool, kPoolOpponents + 1> seen{};
  for (size_t r = 0; r < records.size(); ++r) {
    const std::vector<std::string_view> values = Split(records[r], '/');
    int v[6] = {};
    bool ok = values.size() == 6;
    for (size_t i = 0; ok && i < 6; ++i) ok = ParseInt(values[i], v[i]);
    if (!ok) {
      reason = "record " + std::to_string(r + 1) + " is not six integers";
      return false;
    }
    // Must precede the `seen` lookup, which has room for ids 0 to 100 only.
    if (v[0] < 0 || v[0] > kPoolOpponents) {
      reason = "record " + std::to_string(r + 1) + " has the id " + std::to_string(v[0]);
      return false;
    }
    if (seen[static_cast<size_t>(v[0])]) {
      reason = "the id " + std::to_string(v[0]) + " is there twice";
      return false;
    }
    seen[static_cast<size_t>(v[0])] = true;
    tagPlayerInLeague p;
    p.g_IDInfo = v[0];
    p.g_Point = v[1];
    p.g_WinPercent = v[2];
    p.g_OldRank = v[3];
    p.g_CurRank = v[4];
    p.g_OffsetRank = v[5];
    field.push_back(std::move(p));
  }
  // Together with the count and the duplicate check, this guarantees the player plus 29 different
  // opponents.
  if (!seen[0]) {
    reason = "no record of the player";
    return false;
  }
  out = std::move(field);
  return true;
}

std::string FormatStartIds(const StartIds& ids) {
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += '#';
    text += std::to_string(ids[i]);
  }
  return text;
}

// Unlike ParseLeagueField, a failure here leaves `out` untouched.
bool ParseStartLeaguePlayerIds(std::string_view text, StartIds& out, std::string& reason) {
  const std::vector<std::string_view> parts = Split(text, '#');
  if (parts.size() != kFieldSize) {
    reason = std::to_string(parts.size()) + " ids instead of 30";
    return false;
  }
  StartIds ids{};
  std::array<bool, kPoolOpponents + 1> seen{};
  for (size_t i = 0; i < parts.size(); ++i) {
    int id = 0;
    if (!ParseInt(parts[i], id)) {
      reason = "entry " + std::to_string(i + 1) + " is not an integer";
      return false;
    }
    // The first entry must be the player, id 0, and the others pool ids from 1 up. An invalid id
    // ends the next condition early, so it never indexes `seen`.
    const bool valid = i == 0 ? id == 0 : id >= 1 && id <= kPoolOpponents;
    if (!valid || seen[static_cast<size_t>(id)]) {
      reason = "entry " + std::to_string(i + 1) + " is the id " + std::to_string(id);
      return false;
    }
    seen[static_cast<size_t>(id)] = true;
    ids[i] = id;
  }
  out = ids;
  return true;
}

// The player meets L[c], and the other 28 pair up at equal distances on both sides of it around
// the ring. Round 3 has c = 2: the player meets L[2], then L[3] plays L[1], and at k = 3 L[5]
// plays L[28]. As 29 is odd, each two opponents meet exactly once over the 29 rounds. A round
// outside 1 to 29 returns the default result.
RoundPairs PairRound(const std::array<int, kOpponents>& L, int round) {
  RoundPairs result;
  const int c = round - 1;
  if (c < 0 || c >= kOpponents) return result;
  result.opponent = L[static_cast<size_t>(c)];
  for (int k = 1; k <= 14; ++k) {
    result.pairs[static_cast<size_t>(k - 1)] = {
        L[static_cast<size_t>((c + k) % kOpponents)],
        L[static_cast<size_t>((c - k + kOpponents) % kOpponents)]};
  }
  return result;
}

// Returns the hands won by A; the rest belong to B. Weights 50 and 72 give A a chance of 50/122,
// about 0.41, per hand. Two zero weights count as even, which also avoids dividing by zero.
int SimulateHands(int wA, int wB, RandomSource& random) {
  const int total = wA + wB;
  const float chance = total > 0 ? static_cast<float>(wA) / static_cast<float>(total) : 0.5f;
  int won = 0;
  for (int h = 0; h < kHandsPerMatch; ++h) {
    if (random.RandomReal(0.f, 1.f) <= chance) ++won;
  }
  return won;
}

// Rises by 2 up to 72 at i = 11, then by leagueId + 5 per step, so higher leagues have stronger
// top opponents. The last one, i = 28, has 72 + 17 * 5 = 157 in league 0 and 276 in league 7.
int OpponentWeight(int i, int leagueId) {
  return i < 12 ? 50 + 2 * i : 72 + (i - 11) * (leagueId + 5);
}

std::vector<tagPlayerInLeague> CreateField(const std::vector<int>& previous, int leagueId,
                                           int playerAvatar, RandomSource& random) {
  std::vector<tagPlayerInLeague> field;
  tagPlayerInLeague player;
  player.g_AvatarId = playerAvatar;
  field.push_back(player);

  std::vector<int> candidates;
  for (int id = 1; id <= kPoolOpponents; ++id) {
    // Leaves out the ids passed in, so a new season brings new faces. The player's 0 in that list
    // has no effect, as candidates start at 1.
    if (std::find(previous.begin(), previous.end(), id) == previous.end()) candidates.push_back(id);
  }
  // The pool holds 100 names and a field leaves out at most 29 of them, so 71 remain; this
  // only tops up from the left-out ones if a caller passed more.
  for (int id = 1; id <= kPoolOpponents && candidates.size() < kOpponents; ++id) {
    if (std::find(candidates.begin(), candidates.end(), id) == candidates.end()) {
      candidates.push_back(id);
    }
  }
  Util::Shuffle(candidates, random);
  for (int i = 0; i < kOpponents; ++i) {
    tagPlayerInLeague p;
    p.g_IDInfo = candidates[static_cast<size_t>(i)];
    p.g_CurRank = i + 1;
    // Weight follows the shuffled position, not the id, so the same name can be weak in one season
    // and strong in another.
    p.g_WinPercent = OpponentWeight(i, leagueId);
    field.push_back(p);
  }
  return field;
}

// Position is 0-based. From league 3, a finished season leads to 4 for positions 0 to 4, stays at
// 3 for 5 to 24, and drops to 2 from 25 on. An unfinished season drops whatever the position.
// Leagues 0 and 7 are the limits.
int NextLeagueId(int leagueId, int position, bool finished) {
  const bool lastFive = position >= kFieldSize - 5;
  if (!lastFive && finished) {
    if (position < 5 && leagueId < kLeagues - 1) return leagueId + 1;
    return leagueId;
  }
  return leagueId > 0 ? leagueId - 1 : leagueId;
}

const tagRIL& Top1Reward(int leagueId) {
  return Lookup(kTop1, leagueId);
}
const tagRIL& Top2Reward(int leagueId) {
  return Lookup(kTop2, leagueId);
}
const tagRIL& Top3_5Reward(int leagueId) {
  return Lookup(kTop3_5, leagueId);
}
const tagRIL& FinishReward(int leagueId) {
  return Lookup(kFinish, leagueId);
}
const tagRIL& UnFinishReward(int leagueId) {
  return Lookup(kUnFinish, leagueId);
}

tagRIL SeasonReward(int leagueId, int position, bool finished) {
  // Tested before the position, so even first place earns just the small amount when the season
  // was not finished.
  if (!finished) return UnFinishReward(leagueId);
  if (position == 0) return Top1Reward(leagueId);
  if (position == 1) return Top2Reward(leagueId);
  if (position >= 2 && position <= 4) return Top3_5Reward(leagueId);
  return FinishReward(leagueId);
}

const char* EndMessage(bool finished, int leagueId, int nextLeagueId) {
  if (finished) {
    if (nextLeagueId > leagueId) return "Chúc mừng bạn được thăng hạng : ";
    if (nextLeagueId < leagueId) return "Rất tiếc, bạn phải xuống hạng : ";
    // Reached only when the league is unchanged; staying in the top league gets a warmer text.
    if (nextLeagueId == kLeagues - 1) return "Rất tốt, bạn vẫn giữ nguyên hạng : ";
    return "Bạn vẫn giữ nguyên hạng : ";
  }
  if (nextLeagueId < leagueId)
    return "Rất tiếc, bạn chưa hoàn thành giải đấu và phải xuống hạng : ";
  return "Rất tiếc, bạn chưa hoàn thành giải đấu và vẫn giữ nguyên hạng : ";
}

// Wednesday 06:00 gives (1 - 3 + 7) % 7 = 5 days, less 21600 seconds, so 410400. Adding 7 keeps
// the remainder from going negative. On a Monday the result is 0 and becomes 7, so the target lies
// ahead even at midnight.
double SecondsToNextMonday(const DateTime& now) {
  const int dow = static_cast<int>(now.DayOfWeek());  // Sunday 0 … Saturday 6
  int days = (1 - dow + 7) % 7;
  if (days == 0) days = 7;
  return days * 86400.0 - now.TimeOfDay().TotalSeconds();
}

double SecondsToNextDeadline(const DateTime& now) {
  constexpr double kWeek = 7 * 86400.0;
  if (now.DayOfWeek() == Weekday::Monday) return kWeek - now.TimeOfDay().TotalSeconds();
  const double s = SecondsToNextMonday(now);
  // A deadline less than an hour away moves on a week, so a season does not end almost as soon as
  // it starts. Sunday 23:30 gives 1800 + 604800 = 606600, while 23:00 exactly keeps its 3600.
  return s < 3600.0 ? s + kWeek : s;
}

DealChoice ChooseDeal(int handNum, int roundId, int weight, RandomSource& random) {
  // The first hand favours the player in every round, the second only before round 11. No random
  // number is drawn in these cases.
  if (handNum == 0 || (handNum == 1 && roundId < 11)) return DealChoice::kFavourPlayer;
  // A weight of 50 gives a 10% chance, and 157 about 31%.
  if (random.RandomReal(0.f, 1.f) <= static_cast<float>(weight) / 500.f) {
    return DealChoice::kFavourOpponent;
  }
  return DealChoice::kPlain;
}

}  // namespace league
