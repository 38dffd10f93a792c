/*
 * Checks the field of 200 rivals behind the leaderboard: how it is made, stored as text, grown for
 * days away, shuffled, drifted, and used to place the player. Tests that start the board call
 * StartDay before Init, because Init uses the login state held by PlayerRole to decide on growth.
 * SingletonRegistry::Reset acts as a relaunch: it drops the board and the role but leaves the
 * preferences, so the next Init reads the stored field. Much of the checking rests on one rule,
 * that swaps and drifts move gold around without changing the total.
 */
#include "lobby/leader_board_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "services/player_role.hpp"
#include "support/fresh_app.hpp"

namespace {

using platform::Prefs;

class LeaderBoardTest : public test_support::FreshApp {
 protected:
  LeaderBoardManager& Board() { return Singleton<LeaderBoardManager>::Instance(); }
  PlayerRole& Role() { return Singleton<PlayerRole>::Instance(); }
  // Sets the two login values directly in place of a real login. They live in a singleton, so they
  // have to be set again after each registry reset.
  void StartDay(bool new_day, int days) {
    Role().m_bNewDay = new_day;
    Role().g_NumberDayLastLogin = days;
  }
  static int64_t Sum(const std::vector<int64_t>& golds) {
    int64_t s = 0;
    for (int64_t g : golds) s += g;
    return s;
  }
};

// A field whose position p holds (200 − p) million gold.
std::vector<LeaderPlayer> Ladder() {
  // Ids equal places and neighbours differ by exactly one million, so a moved fortune can be
  // traced from its amount. The names "P0" to "P199" are made up here and differ from those that
  // NameOf gives.
  std::vector<LeaderPlayer> field;
  for (int p = 0; p < LeaderBoardManager::SIZE_LEADERBOARD; ++p) {
    field.push_back({p, p, "P" + std::to_string(p), (200 - p) * int64_t{1000000}});
  }
  return field;
}

TEST_F(LeaderBoardTest, AFirstLaunchCreatesAndStoresTwoHundredPlayersRichestAbout5Point6Billion) {
  StartDay(true, 0);
  LeaderBoardManager& board = Board();
  board.Init();
  ASSERT_EQ(board.g_Players.size(), 200u);
  // The formula gives place 0 a base of 2240 × 2110 × 1080 + 500 million = 5,604,512,000. The
  // limits leave room for the start-up drift on either side.
  EXPECT_GT(board.g_Players.front().g_Gold, 5'400'000'000);
  EXPECT_LT(board.g_Players.front().g_Gold, 5'800'000'000);
  EXPECT_LT(board.g_Players.back().g_Gold, 510'000'000);
  std::set<int> ids;
  for (size_t i = 0; i < board.g_Players.size(); ++i) {
    const LeaderPlayer& p = board.g_Players[i];
    ids.insert(p.g_IDInfo);
    EXPECT_EQ(p.g_Name, TopPlayerName::NameOf(p.g_IDInfo));
    if (i > 0) {
      EXPECT_GE(board.g_Players[i - 1].g_Gold, p.g_Gold);
    }
  }
  // A set drops repeats, so 200 entries prove that no rival appears twice.
  EXPECT_EQ(ids.size(), 200u);
  const std::string stored = Prefs::GetString(LeaderBoardManager::KEY_TOP);
  // The stored text must match the field after the start-up drift, not the one before it.
  EXPECT_EQ(stored, LeaderBoardManager::FormatTop(board.g_Players));
  ASSERT_TRUE(LeaderBoardManager::ParseTop(stored).has_value());
  EXPECT_FLOAT_EQ(board.m_TimeUpdate, 0.f);
}

TEST_F(LeaderBoardTest, TheFreshGoldsFollowTheirFormula) {
  const std::vector<int64_t> golds = LeaderBoardManager::BaseGenerateTopGold();
  ASSERT_EQ(golds.size(), 200u);
  for (int64_t i : {0, 1, 99, 199}) {
    const int64_t base = (2240 - 10 * i) * (2110 - 10 * i) * (1080 - 5 * i) + 500000000;
    // What is left after the fixed part is the random part: whole thousands from 0 to 9000, so ten
    // possible values.
    const int64_t extra = golds[static_cast<size_t>(i)] - base;
    EXPECT_GE(extra, 0) << i;
    EXPECT_LE(extra, 9000) << i;
    EXPECT_EQ(extra % 1000, 0) << i;
  }
}

TEST_F(LeaderBoardTest, OneDayAwayAddsTwoBillionWithTheTopGaining24820000) {
  std::vector<int64_t> golds = LeaderBoardManager::BaseGenerateTopGold();
  const std::vector<int64_t> before = golds;
  LeaderBoardManager::AddGoldForDays(golds, 1);
  // Q ÷ N + U × 200² = 2500000 + 558 × 40000; fresh golds are whole thousands already.
  EXPECT_EQ(golds[0] - before[0], 24820000);
  // The last place has weight 1² and gains 2500000 + 558 = 2500558, which the cut to thousands
  // brings to 2500000.
  EXPECT_EQ(golds[199] - before[199], 2500000);  // 2500558 cut to whole thousands
  const int64_t added = Sum(golds) - Sum(before);
  EXPECT_LE(added, 2'000'000'000);
  // The shortfall has two sources. The squares 1² to 200² add up to 2,686,700, and 558 times that
  // is 1,499,178,600, which is 821,400 short of 1.5 billion. Cutting 200 results to thousands
  // loses less than 200,000 more, so the total stays within 1,100,000.
  EXPECT_GT(added, 2'000'000'000 - 1'100'000);  // U cut to 558, each result to thousands
  for (int64_t g : golds) EXPECT_EQ(g % 1000, 0);
}

TEST_F(LeaderBoardTest, ANewDayAfterALoginGapGrowsTheStoredFieldThroughInit) {
  StartDay(true, 0);
  Board().Init();
  const int64_t total = Board().TotalGold();
  SingletonRegistry::Reset();  // a relaunch one day later
  // The reset dropped the role along with the board, so the day state is given again before the
  // stored field is loaded.
  StartDay(true, 1);
  Board().Init();
  // Swaps and the start-up drift move gold around without creating any.
  const int64_t added = Board().TotalGold() - total;
  EXPECT_LE(added, 2'000'000'000);
  EXPECT_GT(added, 2'000'000'000 - 1'100'000);
}

TEST_F(LeaderBoardTest, NoNewDayOrABackwardClockAddsNothing) {
  struct Case {
    bool new_day;
    int days;
  };
  // The cases are no new day despite a gap of three, a new day with no gap, and a clock set back
  // by a day or by more than a year.
  for (const Case c : {Case{false, 3}, Case{true, 0}, Case{true, -1}, Case{true, -400}}) {
    SingletonRegistry::Reset();
    // Starts each case from an empty store, so the field of the case before cannot be loaded. The
    // first Init then creates the field whose total is compared.
    Prefs::Install(std::make_unique<platform::MemoryPreferenceStore>());
    StartDay(false, 0);
    Board().Init();
    const int64_t total = Board().TotalGold();
    SingletonRegistry::Reset();
    StartDay(c.new_day, c.days);
    Board().Init();
    EXPECT_EQ(Board().TotalGold(), total) << c.new_day << " " << c.days;
  }
}

TEST_F(LeaderBoardTest, AHugeDayCountSaturatesInsteadOfWrapping) {
  // These fortunes lie just under the int64 limit of about 9.22 × 10^18. A sum that wrapped round
  // would come out negative, so a positive result is what the check looks for.
  std::vector<int64_t> golds(200, 9'000'000'000'000'000'000);
  LeaderBoardManager::AddGoldForDays(golds, INT_MAX);
  for (int64_t g : golds) EXPECT_GT(g, 0);
}

TEST_F(LeaderBoardTest, ANightSwapsAboutOneAndAHalfMiddleFortunesAcrossTheFiftiethPlace) {
  int swaps = 0;
  const int nights = 400;
  for (int night = 0; night < nights; ++night) {
    std::vector<LeaderPlayer> field = Ladder();
    const int n = LeaderBoardManager::SwapMiddleFortunes(field);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 4);
    swaps += n;
    for (int p = 0; p < 200; ++p) {
      // The id at each place must stay put while the amounts move, so a swap trades the gold of
      // two players and leaves the players where they stand.
      EXPECT_EQ(field[static_cast<size_t>(p)].g_IDInfo, p) << "golds change places, not players";
      if (field[static_cast<size_t>(p)].g_Gold == (200 - p) * int64_t{1000000}) continue;
      // An amount that differs from the ladder may appear only at indexes 25 to 74, the middle
      // fifty around the fiftieth place.
      ASSERT_TRUE(p >= 25 && p < 75) << p;
    }
    std::vector<int64_t> golds;
    for (const LeaderPlayer& pl : field) golds.push_back(pl.g_Gold);
    std::sort(golds.begin(), golds.end(), std::greater<>());
    // Sorted again, the amounts must be the ladder exactly, which rules out gold being copied,
    // lost or split by a swap.
    for (int p = 0; p < 200; ++p) ASSERT_EQ(golds[static_cast<size_t>(p)], (200 - p) * 1000000);
  }
  // Four tries at 0.4 each: 1.6 a night.
  EXPECT_NEAR(static_cast<double>(swaps) / nights, 1.6, 0.2);
}

TEST_F(LeaderBoardTest, DriftKeepsTheTotalSortsAndStoresEveryStep) {
  StartDay(true, 0);
  LeaderBoardManager& board = Board();
  board.Init();
  const int64_t total = board.TotalGold();
  std::vector<int64_t> first;
  for (const LeaderPlayer& p : board.g_Players) first.push_back(p.g_Gold);
  for (int i = 0; i < 500; ++i) {
    board.UpdateTopPlayer();
    ASSERT_EQ(board.TotalGold(), total) << "after drift " << i;
    // Uses the board's own comparator, so the order checked here is the one the field is sorted
    // by.
    ASSERT_TRUE(std::is_sorted(board.g_Players.begin(), board.g_Players.end(), board.com));
  }
  std::vector<int64_t> now;
  for (const LeaderPlayer& p : board.g_Players) now.push_back(p.g_Gold);
  EXPECT_NE(now, first);
  EXPECT_EQ(Prefs::GetString(LeaderBoardManager::KEY_TOP),
            LeaderBoardManager::FormatTop(board.g_Players));
}

TEST_F(LeaderBoardTest, TheDriftBandsLeaveTheLastPlaceOfTheTopFiftyAndOfTheFieldAlone) {
  StartDay(false, 0);
  LeaderBoardManager& board = Board();
  board.Init();
  // Steps far wider than any drift, so that the sort keeps every player in its place.
  constexpr int64_t kStep = 100'000'000'000;
  for (int p = 0; p < 200; ++p) board.g_Players[static_cast<size_t>(p)].g_Gold = (200 - p) * kStep;
  for (int i = 0; i < 100; ++i) board.UpdateTopPlayer();
  int moved = 0;
  for (int p = 0; p < 200; ++p) {
    const bool same = board.g_Players[static_cast<size_t>(p)].g_Gold == (200 - p) * kStep;
    // Indexes 49 and 199 end the two bands and neither give nor receive. The other 198 places take
    // part.
    if (p == 49 || p == 199) {
      EXPECT_TRUE(same) << p;
    } else {
      moved += same ? 0 : 1;
    }
  }
  // Gains and losses can cancel out over 100 drifts, so a few of the 198 are allowed to end where
  // they began.
  EXPECT_GT(moved, 190);
}

TEST_F(LeaderBoardTest, ATransferNeverTakesAPlayerBelowZero) {
  StartDay(false, 0);
  LeaderBoardManager& board = Board();
  board.Init();
  for (LeaderPlayer& p : board.g_Players) p.g_Gold = 1000;  // less than any drift amount
  const int64_t total = board.TotalGold();
  board.UpdateTopPlayer();
  EXPECT_EQ(board.TotalGold(), total);
  // With 1000 gold nobody can pay, so the transfers are skipped whole: no part payment, and nobody
  // gains either.
  for (const LeaderPlayer& p : board.g_Players) EXPECT_EQ(p.g_Gold, 1000);
  EXPECT_TRUE(LeaderBoardManager::ParseTop(Prefs::GetString(LeaderBoardManager::KEY_TOP)));
}

TEST_F(LeaderBoardTest, TheFrameTimerDriftsOnceItReaches180Seconds) {
  StartDay(false, 0);
  LeaderBoardManager& board = Board();
  board.Init();
  const std::string start = Prefs::GetString(LeaderBoardManager::KEY_TOP);
  const float dt = 1.f / 60.f;
  int frames = 0;
  // The update that brings the timer to the limit does not drift yet. The loop ends there with the
  // stored text unchanged, and the next call drifts and sets the timer back to zero.
  while (board.m_TimeUpdate < LeaderBoardManager::MAX_TIME_UPDATE) {
    board.UpdateTimer(dt);
    ++frames;
  }
  EXPECT_EQ(Prefs::GetString(LeaderBoardManager::KEY_TOP), start);
  // 180 seconds at 60 frames a second is 10,800 frames. Adding a rounded step that often shifts
  // the end a little, so about six frames of error are allowed.
  EXPECT_NEAR(frames * dt, 180.f, 0.1f);
  board.UpdateTimer(dt);
  EXPECT_FLOAT_EQ(board.m_TimeUpdate, 0.f);
  EXPECT_NE(Prefs::GetString(LeaderBoardManager::KEY_TOP), start);
}

TEST_F(LeaderBoardTest, AStoredFieldIsReadBackInItsOrderWithItsNames) {
  std::vector<LeaderPlayer> field = Ladder();
  // Id 7 now leads with 200 million and id 0 holds 193 million, so a reader that took the place
  // for the id would be caught. Both ids are below 50, which leaves the per-id check further down
  // valid.
  std::swap(field[0].g_IDInfo, field[7].g_IDInfo);
  Prefs::SetString(LeaderBoardManager::KEY_TOP, LeaderBoardManager::FormatTop(field));
  StartDay(false, 0);
  Board().Init();
  // The start-up drift moves at most a few hundred million at the top; the ladder's steps of a
  // million reshuffle, but every id keeps its name and the field keeps its total.
  int64_t total = 0;
  for (const LeaderPlayer& p : field) total += p.g_Gold;
  EXPECT_EQ(Board().TotalGold(), total);
  for (const LeaderPlayer& p : Board().g_Players) {
    EXPECT_EQ(p.g_Name, TopPlayerName::NameOf(p.g_IDInfo));
    // Below the top fifty one drift moves at most 20 transfers of about a million.
    if (p.g_IDInfo >= 50) {
      EXPECT_NEAR(p.g_Gold, (200 - p.g_IDInfo) * 1e6, 21e6) << p.g_IDInfo;
    }
  }
}

TEST_F(LeaderBoardTest, AMalformedStoredFieldIsReplacedByAFreshOneWithALogLine) {
  std::vector<LeaderPlayer> field = Ladder();
  const std::string good = LeaderBoardManager::FormatTop(field);
  ASSERT_TRUE(LeaderBoardManager::ParseTop(good).has_value());
  std::vector<LeaderPlayer> short_field(field.begin(), field.end() - 1);
  std::vector<LeaderPlayer> twin = field;
  twin[5].g_IDInfo = 6;
  std::vector<LeaderPlayer> out_of_range = field;
  out_of_range[5].g_IDInfo = 200;
  // An entry is an id, a dash and the gold, joined by '#'. The list covers a field one short, one
  // too long, a stray separator, a repeated id, an id past 199, and gold that is negative, in
  // exponent form, led by a space or too large for int64. The last four replace the first entry
  // alone, so the rest of the text stays valid.
  const std::vector<std::string> bad = {
      "",
      "garbage",
      LeaderBoardManager::FormatTop(short_field),
      good + "#200-5",
      good + "#",
      LeaderBoardManager::FormatTop(twin),
      LeaderBoardManager::FormatTop(out_of_range),
      "0--5#" + good.substr(good.find('#') + 1),
      "0-1e5#" + good.substr(good.find('#') + 1),
      "0- 5#" + good.substr(good.find('#') + 1),
      "0-99999999999999999999#" + good.substr(good.find('#') + 1),
  };
  for (const std::string& text : bad) {
    SingletonRegistry::Reset();
    EXPECT_FALSE(LeaderBoardManager::ParseTop(text).has_value()) << text.substr(0, 40);
    Prefs::SetString(LeaderBoardManager::KEY_TOP, text);
    StartDay(false, 0);
    // The capture has to be in place before Init, which writes the line while loading.
    test_support::LogCapture log;
    Board().Init();
    EXPECT_TRUE(log.Contains("leader_board_gold")) << text.substr(0, 40);
    ASSERT_EQ(Board().g_Players.size(), 200u);
    // Tells a fresh field from a repaired one: the ladder's richest has 200 million, far below 5.4
    // billion.
    EXPECT_GT(Board().g_Players.front().g_Gold, 5'400'000'000);
    // The bad text must also have been overwritten, or the next launch would meet it again.
    EXPECT_TRUE(LeaderBoardManager::ParseTop(Prefs::GetString(LeaderBoardManager::KEY_TOP)));
  }
}

// The player's place against a field of 200, 199, …, 1 million.
TEST_F(LeaderBoardTest, ThePlayerIsPlacedByGoldWithTiesRankedAbove) {
  const std::vector<LeaderPlayer> field = Ladder();
  struct Case {
    int64_t gold;
    int rank;  // 0: below the field
    size_t top_rows;
    int you_row;  // index of "Bạn" in the top list, -1 when not there
    std::vector<int> second_ranks;
    int you_in_second;  // index of "Bạn" in the second list, -1 when not there
  };
  const std::vector<Case> cases = {
      {1000, 0, 50, -1, {198, 199, 200}, -1},  // poorer than everyone
      {500'000'000, 1, 50, 0, {}, -1},         // richer than everyone
      {200'000'000, 1, 50, 0, {}, -1},         // tied with the richest
      {190'000'000, 11, 50, 10, {}, -1},       // tied with P[10]
      {189'500'000, 12, 50, 11, {}, -1},
      {150'000'000, 51, 51, 50, {}, -1},              // tied with P[50]: 51st
      {80'000'000, 121, 50, -1, {120, 121, 122}, 1},  // tied with P[120]
      {1'000'000, 200, 50, -1, {199, 200}, 1},        // tied with the poorest
  };
  for (const Case& c : cases) {
    const LeaderBoardRanking r = LeaderBoardManager::Rank(c.gold, field);
    // Adds the gold amount to a failure message, since the checks below share their lines across
    // the cases.
    SCOPED_TRACE(c.gold);
    EXPECT_EQ(r.rank, c.rank);
    ASSERT_EQ(r.top.size(), c.top_rows);
    for (size_t i = 0; i < r.top.size(); ++i) {
      EXPECT_EQ(r.top[i].g_Rank, static_cast<int>(i) + 1);
      EXPECT_EQ(r.top[i].g_Name == "Bạn", static_cast<int>(i) == c.you_row) << i;
    }
    if (c.you_row >= 0) {
      EXPECT_EQ(r.top[static_cast<size_t>(c.you_row)].g_Gold, c.gold);
    }
    ASSERT_EQ(r.second.size(), c.second_ranks.size());
    for (size_t i = 0; i < r.second.size(); ++i) {
      EXPECT_EQ(r.second[i].g_Rank, c.second_ranks[i]);
      EXPECT_EQ(r.second[i].g_Name == "Bạn", static_cast<int>(i) == c.you_in_second) << i;
    }
  }
  // Names and golds come with their ranks: the 11th after a tie is P[10] itself.
  const LeaderBoardRanking tie = LeaderBoardManager::Rank(190'000'000, field);
  EXPECT_EQ(tie.top[11].g_Name, "P10");
  // The player takes one of the fifty rows, so the last row is P48 and P49 drops off. For the poor
  // player below, who is not in the list, it is P49.
  EXPECT_EQ(tie.top[49].g_Name, "P48");
  const LeaderBoardRanking poor = LeaderBoardManager::Rank(1000, field);
  EXPECT_EQ(poor.second[0].g_Name, "P197");
  EXPECT_EQ(poor.top[49].g_Name, "P49");
}

TEST(TopPlayerNameTest, TwoHundredDistinctShortNames) {
  std::set<std::string> names;
  int with_digits = 0;
  for (const char* n : TopPlayerName::g_Name) {
    const std::string s = n;
    EXPECT_FALSE(s.empty());
    // size() counts bytes, and an accented Vietnamese letter takes two or three in UTF-8, so the
    // limit of 24 can mean fewer letters.
    EXPECT_LE(s.size(), 24u) << s;
    names.insert(s);
    with_digits += s.find_first_of("0123456789") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(names.size(), 200u);
  EXPECT_GT(with_digits, 5);
  // Valid ids run from 0 to 199. The first id past them gets a name built from its number and does
  // not read beyond the table.
  EXPECT_EQ(TopPlayerName::NameOf(200), "Player 200");
}

}  // namespace
