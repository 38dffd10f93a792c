/*
 * Checks the league's rules as plain functions, with no app or screen: who meets whom, promotion,
 * rewards, deadlines, favoured deals, simulated hands, and the text forms of the field and the
 * start ids. Randomness is passed in as a RandomSource, so a test either scripts the draws or
 * seeds the engine's generator. Throughout, the player has id 0, positions and hands count from 0,
 * and rounds count from 1.
 */
#include "league/league_season.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/random.hpp"

namespace {

using league::DealChoice;

// A source that gives the listed reals in turn (and integers from a fixed list).
class ScriptedRandom final : public RandomSource {
 public:
  // The list must not be empty, since the index is taken modulo its size. A single value is
  // repeated for every draw.
  explicit ScriptedRandom(std::vector<float> reals) : reals_(std::move(reals)) {}
  // Gives the lower bound each time; the requested range of a real is ignored as well.
  int RandomInt(int a, int) override { return a; }
  float RandomReal(float, float) override { return reals_[i_++ % reals_.size()]; }

 private:
  std::vector<float> reals_;
  size_t i_ = 0;
};

// Ids start at 40, well away from the player's 0, so round r should bring opponent 39 + r.
std::array<int, league::kOpponents> Opponents() {
  std::array<int, league::kOpponents> L{};
  for (int i = 0; i < league::kOpponents; ++i) L[static_cast<size_t>(i)] = 40 + i;
  return L;
}

TEST(LeagueSchedule, EveryRoundPairsAllThirtyAndEveryPairMeetsOnceOverTheSeason) {
  const auto L = Opponents();
  std::set<std::pair<int, int>> met;
  for (int round = 1; round <= league::kRounds; ++round) {
    const league::RoundPairs pairs = league::PairRound(L, round);
    // Starts with the player's own pair; the other pairs must add 28 new ids. A total of 30 shows
    // that nobody is left out or seated twice.
    std::set<int> seated{0, pairs.opponent};
    EXPECT_EQ(pairs.opponent, L[static_cast<size_t>(round - 1)]);
    EXPECT_TRUE(met.insert({0, pairs.opponent}).second) << "round " << round;
    for (const auto& [a, b] : pairs.pairs) {
      EXPECT_NE(a, b);
      seated.insert(a);
      seated.insert(b);
      // The smaller id goes first, so that 40 against 41 and 41 against 40 are one entry and a
      // repeated meeting is caught.
      EXPECT_TRUE(met.insert({std::min(a, b), std::max(a, b)}).second)
          << a << " and " << b << " meet again in round " << round;
    }
    EXPECT_EQ(seated.size(), 30u) << "round " << round;
  }
  // 435 pairs, the same as 29 rounds of 15, so no pair is missing either.
  EXPECT_EQ(met.size(), 30u * 29u / 2u);
}

// Rounds outside 1 to 29 give the opponent -1 and not an index beyond the array.
TEST(LeagueSchedule, NoRoundAfterTheLast) {
  EXPECT_EQ(league::PairRound(Opponents(), 30).opponent, -1);
  EXPECT_EQ(league::PairRound(Opponents(), 0).opponent, -1);
}

struct NextCase {
  int league, position;
  bool finished;
  int next;
};

// In a finished season places 0 to 4 go up, 5 to 24 stay and 25 to 29 go down. An unfinished one
// goes down from any place, even the first. Leagues 0 and 7 are the ends: a move beyond them
// leaves the league as it is.
TEST(LeaguePromotion, FollowsPositionAndWhetherTheSeasonWasFinished) {
  const NextCase cases[] = {
      {0, 0, true, 1},  {3, 4, true, 4},   {7, 0, true, 7},  {3, 5, true, 3},  {3, 24, true, 3},
      {3, 25, true, 2}, {3, 29, true, 2},  {0, 29, true, 0}, {3, 0, false, 2}, {3, 12, false, 2},
      {0, 0, false, 0}, {7, 29, false, 6}, {6, 4, true, 7},  {1, 25, true, 0},
  };
  for (const NextCase& c : cases) {
    EXPECT_EQ(league::NextLeagueId(c.league, c.position, c.finished), c.next)
        << "league " << c.league << " position " << c.position << " finished " << c.finished;
  }
}

// The cases sit on the edges of the reward steps: in league 0, place 4 still gets 5,000,000 and
// place 5 gets 200,000. Not finishing cuts even first place to 20,000 without diamonds, and a
// league outside 0 to 7 pays nothing.
TEST(LeagueReward, ByPositionInTheLeaguePlayed) {
  struct Case {
    int league, position;
    bool finished;
    int gold, diamonds;
  } const cases[] = {
      {0, 0, true, 20000000, 5}, {0, 1, true, 10000000, 3},   {0, 2, true, 5000000, 0},
      {0, 4, true, 5000000, 0},  {0, 5, true, 200000, 0},     {0, 29, true, 200000, 0},
      {0, 0, false, 20000, 0},   {7, 0, true, 500000000, 50}, {7, 3, true, 100000000, 15},
      {4, 2, true, 40000000, 5}, {5, 1, true, 150000000, 12}, {7, 10, false, 500000, 0},
      {8, 0, true, 0, 0},        {-1, 0, true, 0, 0},
  };
  for (const auto& c : cases) {
    const tagRIL r = league::SeasonReward(c.league, c.position, c.finished);
    EXPECT_EQ(r.g_Gold, c.gold) << c.league << "/" << c.position;
    EXPECT_EQ(r.g_Diamond, c.diamonds) << c.league << "/" << c.position;
  }
}

TEST(LeagueReward, EndMessageByChange) {
  EXPECT_STREQ(league::EndMessage(true, 2, 3), "Chúc mừng bạn được thăng hạng : ");
  EXPECT_STREQ(league::EndMessage(true, 2, 1), "Rất tiếc, bạn phải xuống hạng : ");
  // Staying in the top league has a message of its own, unlike staying in league 2.
  EXPECT_STREQ(league::EndMessage(true, 7, 7), "Rất tốt, bạn vẫn giữ nguyên hạng : ");
  EXPECT_STREQ(league::EndMessage(true, 2, 2), "Bạn vẫn giữ nguyên hạng : ");
  EXPECT_STREQ(league::EndMessage(false, 2, 1),
               "Rất tiếc, bạn chưa hoàn thành giải đấu và phải xuống hạng : ");
  EXPECT_STREQ(league::EndMessage(false, 0, 0),
               "Rất tiếc, bạn chưa hoàn thành giải đấu và vẫn giữ nguyên hạng : ");
}

TEST(LeagueDeadline, NextMondayMidnightFromEveryDay) {
  // 2026-03-09 is a Monday.
  for (int day = 0; day < 7; ++day) {
    // Runs from Monday the 9th to Sunday the 15th; all seven must land on the same midnight.
    const DateTime now = DateTime(2026, 3, 9 + day, 13, 30, 15);
    const DateTime deadline = now.AddSeconds(league::SecondsToNextMonday(now));
    EXPECT_EQ(deadline, DateTime(2026, 3, 16)) << "day " << day;
  }
  // Exactly at Monday midnight the answer is a full week, not zero.
  EXPECT_DOUBLE_EQ(league::SecondsToNextMonday(DateTime(2026, 3, 9)), 7 * 86400.0);
}

TEST(LeagueDeadline, OnePassedWhileRunningSetsTheMondayAfter) {
  // Passed at Monday 00:00:01: a week after that midnight.
  EXPECT_EQ(DateTime(2026, 3, 16, 0, 0, 1)
                .AddSeconds(league::SecondsToNextDeadline(DateTime(2026, 3, 16, 0, 0, 1))),
            DateTime(2026, 3, 23));
  // Reached by the frame count a moment early: still the Monday after.
  const DateTime early(2026, 3, 15, 23, 59, 59);
  // The nearest Monday is one second away here and must be passed over: the result is a week and
  // one second, 604,801 seconds.
  EXPECT_EQ(early.AddSeconds(league::SecondsToNextDeadline(early)), DateTime(2026, 3, 23));
  // A clock moved on to a Thursday: the coming Monday.
  const DateTime thursday(2026, 3, 19, 10, 0, 0);
  EXPECT_EQ(thursday.AddSeconds(league::SecondsToNextDeadline(thursday)), DateTime(2026, 3, 23));
}

// The first hand favours the player in every round tried, the second up to round 10 and no longer
// in round 11.
TEST(LeagueDeal, FirstHandAndSecondInEarlyRoundsFavourThePlayer) {
  // A draw of 0 would favour the opponent of any weight: these never draw.
  struct Case {
    int hand, round;
    DealChoice choice;
  } const cases[] = {
      {0, 1, DealChoice::kFavourPlayer},    {0, 29, DealChoice::kFavourPlayer},
      {1, 1, DealChoice::kFavourPlayer},    {1, 10, DealChoice::kFavourPlayer},
      {1, 11, DealChoice::kFavourOpponent}, {2, 1, DealChoice::kFavourOpponent},
      {6, 5, DealChoice::kFavourOpponent},
  };
  for (const auto& c : cases) {
    ScriptedRandom zero({0.f});
    EXPECT_EQ(league::ChooseDeal(c.hand, c.round, 72, zero), c.choice)
        << "hand " << c.hand << " round " << c.round;
  }
  // Weight 276 stands for a share of 0.552: a draw of 0.9 lies above it and leaves the deal plain,
  // while a draw equal to the share still favours the opponent.
  ScriptedRandom high({0.9f});
  EXPECT_EQ(league::ChooseDeal(3, 12, 276, high), DealChoice::kPlain);
  ScriptedRandom edge({0.552f});
  EXPECT_EQ(league::ChooseDeal(3, 12, 276, edge), DealChoice::kFavourOpponent);
}

TEST(LeagueDeal, FavouredOpponentFrequencyFollowsTheWeight) {
  // 200,000 draws: the standard error is at most 0.0012, so 0.006 is five of them.
  constexpr int kDraws = 200000;
  constexpr double kTolerance = 0.006;
  // A fixed seed repeats the same draws in each run, so the tolerance cannot fail by chance now
  // and then.
  engine::Random::Get().Seed(2026);
  for (const auto& [weight, expected] : {std::pair{72, 0.144}, std::pair{276, 0.552}}) {
    int favoured = 0;
    for (int i = 0; i < kDraws; ++i) {
      // Hands 0 and 1 are left out because they can favour the player without a draw, which would
      // pull the measured share below the weight's.
      const int hand = 2 + i % 5;  // hands 3..7 of a match
      if (league::ChooseDeal(hand, 1 + i % 29, weight, engine::Random::Get()) ==
          DealChoice::kFavourOpponent) {
        ++favoured;
      }
    }
    EXPECT_NEAR(static_cast<double>(favoured) / kDraws, expected, kTolerance)
        << "weight " << weight;
  }
}

TEST(LeagueSimulation, AHandGoesToAWhenTheDrawIsWithinItsShare) {
  // wA / (wA + wB) = 0.25: draws of 0.25 and below are A's.
  ScriptedRandom draws({0.1f, 0.25f, 0.26f, 0.9f, 1.f, 0.f, 0.5f});
  // Of the seven draws 0.1, 0.25 and 0 are within the share, hence 3 hands for A.
  EXPECT_EQ(league::SimulateHands(50, 150, draws), 3);
  ScriptedRandom any({0.3f});
  EXPECT_EQ(league::SimulateHands(0, 0, any), 7);  // no weights: an even share
}

TEST(LeagueField, CreatedWithWeightsRanksAndNoIdOfThePreviousField) {
  engine::Random::Get().Seed(5);
  // The previous field holds 0 and the multiples of 3 up to 87, which leaves 71 of the ids 1 to
  // 100 for 29 places.
  std::vector<int> previous{0};
  for (int id = 1; id <= 29; ++id) previous.push_back(id * 3);
  // The lowest and the highest league, as the weights from place 13 on depend on the league.
  for (const int leagueId : {0, 7}) {
    const auto field = league::CreateField(previous, leagueId, 9, engine::Random::Get());
    ASSERT_EQ(field.size(), 30u);
    EXPECT_EQ(field[0].g_IDInfo, 0);
    EXPECT_EQ(field[0].g_AvatarId, 9);
    EXPECT_EQ(field[0].g_WinPercent, 0);
    std::set<int> ids;
    for (int i = 1; i < 30; ++i) {
      const tagPlayerInLeague& p = field[static_cast<size_t>(i)];
      EXPECT_EQ(p.g_CurRank, i);
      EXPECT_EQ(p.g_Point, 0);
      EXPECT_GE(p.g_IDInfo, 1);
      EXPECT_LE(p.g_IDInfo, 100);
      EXPECT_EQ(std::count(previous.begin(), previous.end(), p.g_IDInfo), 0) << p.g_IDInfo;
      ids.insert(p.g_IDInfo);
    }
    // A set drops repeats, so 29 entries mean 29 different opponents.
    EXPECT_EQ(ids.size(), 29u);
    EXPECT_EQ(field[1].g_WinPercent, 50);
    EXPECT_EQ(field[12].g_WinPercent, 72);
    // Up to place 12 both leagues have the same weights; here league 0 gives 77 and league 7 gives
    // 84.
    EXPECT_EQ(field[13].g_WinPercent, 72 + leagueId + 5);
    EXPECT_EQ(field[29].g_WinPercent, leagueId == 0 ? 157 : 276);
  }
}

TEST(LeagueField, TextRoundTrips) {
  engine::Random::Get().Seed(8);
  auto field = league::CreateField({}, 3, 2, engine::Random::Get());
  // A new field has no points, so one record gets a non-zero value and a negative one to show that
  // both survive the text.
  field[4].g_Point = 12;
  field[4].g_OffsetRank = -3;
  const std::string text = league::FormatField(field);
  // The field was made with avatar 2, yet the player's record is six zeros: the avatar is not part
  // of the text.
  EXPECT_EQ(text.substr(0, 12), "0/0/0/0/0/0#");
  EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 29);
  std::vector<tagPlayerInLeague> back;
  std::string reason;
  ASSERT_TRUE(league::ParseLeagueField(text, back, reason)) << reason;
  ASSERT_EQ(back.size(), 30u);
  EXPECT_EQ(back[4].g_IDInfo, field[4].g_IDInfo);
  EXPECT_EQ(back[4].g_Point, 12);
  EXPECT_EQ(back[4].g_OffsetRank, -3);
  EXPECT_EQ(back[29].g_WinPercent, field[29].g_WinPercent);
}

// The smallest valid text: the player's record, then ids 1 to 29. The first record is 11
// characters long, which the cases below rely on when they swap it with substr(11).
std::string GoodField() {
  std::string text = "0/0/0/0/0/0";
  for (int id = 1; id <= 29; ++id)
    text += "#" + std::to_string(id) + "/0/50/0/" + std::to_string(id) + "/0";
  return text;
}

TEST(LeagueField, UnreadableTextsAreRejectedWithAReason) {
  const std::string good = GoodField();
  std::string repeated = good;
  // Turns id 2 into a second id 1, keeping the number of records right so that only the repeat can
  // be the reason.
  repeated.replace(repeated.find("#2/"), 3, "#1/");
  std::string noPlayer = good;
  // Gives the player's record the id 30: still 30 different ids in range, but none of them 0.
  noPlayer.replace(0, 1, "30");
  const struct {
    std::string text, reason;
  } cases[] = {
      {"", "1 records"},
      {good.substr(0, good.rfind('#')), "29 records"},
      {good + "#30/0/50/0/30/0", "31 records"},
      {good + "#", "31 records"},
      {"0/0/0/0/0" + good.substr(11), "not six integers"},
      {"0/0/0/0/0/0/0" + good.substr(11), "not six integers"},
      {"0/0/x/0/0/0" + good.substr(11), "not six integers"},
      {"0/0/ 1/0/0/0" + good.substr(11), "not six integers"},
      {"0/0/1.5/0/0/0" + good.substr(11), "not six integers"},
      {"0/0/99999999999/0/0/0" + good.substr(11), "not six integers"},
      {good.substr(0, good.rfind('#')) + "#101/0/50/0/29/0", "the id 101"},
      {good.substr(0, good.rfind('#')) + "#-4/0/50/0/29/0", "the id -4"},
      {repeated, "twice"},
      {noPlayer, "no record of the player"},
  };
  for (const auto& c : cases) {
    // Starts with one element, so the later check for an empty vector shows that a failed parse
    // clears what was there.
    std::vector<tagPlayerInLeague> out{tagPlayerInLeague{}};
    std::string reason;
    EXPECT_FALSE(league::ParseLeagueField(c.text, out, reason)) << c.text;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_TRUE(out.empty());
  }
  std::vector<tagPlayerInLeague> out;
  std::string reason;
  // The unchanged text must parse, otherwise the rejections above would prove nothing about the
  // edits.
  EXPECT_TRUE(league::ParseLeagueField(good, out, reason)) << reason;
}

TEST(LeagueField, StartIdsNeedThePlayerFirstAndTwentyNineOthers) {
  league::StartIds ids{};
  // The ids are 0 and then 71 to 99.
  for (int i = 0; i < 30; ++i) ids[static_cast<size_t>(i)] = i == 0 ? 0 : 70 + i;
  const std::string text = league::FormatStartIds(ids);
  league::StartIds back{};
  std::string reason;
  ASSERT_TRUE(league::ParseStartLeaguePlayerIds(text, back, reason)) << reason;
  EXPECT_EQ(back, ids);
  // Among these are an empty text, a 31st id, the player moved from first to last, the player
  // replaced by 7, and a final 99 changed to 71, which is already taken.
  for (const std::string& bad :
       {std::string(""), text + "#5", text.substr(2) + "#0", "7#" + text.substr(2),
        text.substr(0, text.size() - 2) + "71", text.substr(0, text.size() - 3) + "101"}) {
    EXPECT_FALSE(league::ParseStartLeaguePlayerIds(bad, back, reason)) << bad;
  }
}

}  // namespace
