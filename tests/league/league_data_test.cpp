/*
 * Plays league seasons in a booted game and checks the controller's values, the stored ones and
 * the end panel against each other. Values written to Prefs are loaded at the next Relaunch, while
 * values set on the controller act on the next UpdateLeague() or frame, and the tests use one way
 * or the other to reach a state quickly. A round is seven hands; after round 29 the season is done
 * and waits for its deadline. Passing the deadline, with the game closed or running, settles the
 * league, draws a new field of 30 and may show the end panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/singleton.hpp"
#include "league/league_data_controller.hpp"
#include "league/league_end_panel.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/player_role.hpp"
#include "services/time_util.hpp"
#include "support/headless_app.hpp"

namespace {

using L = LeagueDataController;
using platform::Prefs;

class LeagueDataTest : public test_support::HeadlessApp {
 protected:
  // The base class is set up first, then every test boots, so each begins in a newly created
  // league 0.
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
  }
  static L& Data() { return Singleton<L>::Instance(); }

  // A stored field of ids 0..29 in standings order with the player at `position`.
  static void StoreField(int position) {
    // The points fall by 3 a place, from 200 to 113, so no two members are level and the list is
    // already in standings order. At position 4 the ids read 1, 2, 3, 4, 0, 5 and so on, the
    // player being 0.
    std::vector<tagPlayerInLeague> field;
    int next = 1;
    for (int i = 0; i < 30; ++i) {
      tagPlayerInLeague p;
      p.g_IDInfo = i == position ? 0 : next++;
      p.g_Point = 200 - i * 3;
      p.g_WinPercent = p.g_IDInfo == 0 ? 0 : 50 + i;
      p.g_CurRank = i;
      field.push_back(p);
    }
    Prefs::SetString(L::KEY_LEAGUE_PLAYER, league::FormatField(field));
    league::StartIds ids{};
    // The creation order is stored with the same thirty ids. The two values are loaded together,
    // and one that cannot be used makes the game start a new field.
    for (int i = 0; i < 30; ++i) ids[static_cast<size_t>(i)] = i;
    Prefs::SetString(L::KEY_START_LEAGUE_PLAYER_ID, league::FormatStartIds(ids));
  }
  // The season's deadline `seconds` from now (negative: passed).
  static void StoreDeadline(double seconds) {
    // Changes only the stored deadline; the countdown of the running game is not touched, so a
    // Relaunch has to follow.
    TimeUtil::WriteTimeStamp(L::KEY_TIMESTAMP_RUNNING_LEAGUE, TimeUtil::Now().AddSeconds(seconds));
  }
  std::set<int> Opponents() const {
    // A set, so a size of 29 also proves that no opponent appears twice.
    std::set<int> ids;
    for (const tagPlayerInLeague& p : Data().g_Players) {
      if (p.g_IDInfo != 0) ids.insert(p.g_IDInfo);
    }
    return ids;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Advance(1.0 / 60.0);
  }
};

TEST_F(LeagueDataTest, FirstStartIsLeagueZeroRoundOneWithCreationRanksAndMondayDeadline) {
  EXPECT_EQ(Data().g_LeagueId, 0);
  EXPECT_EQ(Data().g_RoundId, 1);
  EXPECT_EQ(Data().g_LeagueStatus, L::LEAGUE_STATUS_HAPPENNING);
  EXPECT_EQ(Data().g_HandNum, 0);
  EXPECT_EQ(Data().g_WinHandNum, 0);
  EXPECT_EQ(Data().g_LeagueNumId, 2);  // the first deadline set
  ASSERT_EQ(Data().g_Players.size(), 30u);
  EXPECT_EQ(Data().g_Players[0].g_IDInfo, 0);
  EXPECT_EQ(Data().g_Players[0].g_Name, "Bạn");
  for (int i = 1; i < 30; ++i) EXPECT_EQ(Data().g_Players[static_cast<size_t>(i)].g_CurRank, i);
  EXPECT_EQ(Opponents().size(), 29u);
  // The fake clock starts on Tuesday 2026-03-10 09:00 local time.
  const DateTime deadline = TimeUtil::ReadTimeStamp(L::KEY_TIMESTAMP_RUNNING_LEAGUE, {});
  EXPECT_EQ(deadline.ToLocalTime(), DateTime(2026, 3, 16));
  // From Tuesday 09:00 to Sunday 09:00 are 5 days, and 15 more hours lead to Monday 00:00.
  EXPECT_NEAR(Data().fTimerRunningLeague, 5 * 86400.0 + 15 * 3600.0, 1.0);
  EXPECT_EQ(Prefs::GetInt(L::KEY_LEAGUE_ID, -1), 0);
  EXPECT_EQ(Prefs::GetInt(L::KEY_ROUND_ID, -1), 1);
  EXPECT_EQ(Prefs::GetString(L::KEY_START_LEAGUE_PLAYER_ID, "").substr(0, 2), "0#");
  // No season ended: no panel on the first start.
  ASSERT_NE(LeagueEndPanel::instance, nullptr);
  EXPECT_FALSE(LeagueEndPanel::instance->Showing());
}

// `position` is the player's place in the final standings counted from 0, and `next` the league
// expected after the season is settled.
struct ClosedCase {
  int league, position, status, next;
};

TEST_F(LeagueDataTest, ADeadlinePassedWhileClosedIsJudgedAtStartUp) {
  // In a finished season places 0 to 4 go up, 5 to 24 stay and 25 to 29 go down. League 7 is the
  // highest, so its winner stays. An unfinished season costs one league even from first place, but
  // league 0 has none below it.
  const ClosedCase cases[] = {
      {3, 0, L::LEAGUE_STATUS_DONE, 4},       {3, 4, L::LEAGUE_STATUS_DONE, 4},
      {7, 0, L::LEAGUE_STATUS_DONE, 7},       {3, 5, L::LEAGUE_STATUS_DONE, 3},
      {3, 24, L::LEAGUE_STATUS_DONE, 3},      {3, 25, L::LEAGUE_STATUS_DONE, 2},
      {3, 29, L::LEAGUE_STATUS_DONE, 2},      {3, 0, L::LEAGUE_STATUS_HAPPENNING, 2},
      {0, 0, L::LEAGUE_STATUS_HAPPENNING, 0},
  };
  for (const ClosedCase& c : cases) {
    SCOPED_TRACE("league " + std::to_string(c.league) + " position " + std::to_string(c.position) +
                 " status " + std::to_string(c.status));
    // The start-up of the previous case stored a new season, so the field, league, status, round
    // and deadline are all written again.
    StoreField(c.position);
    Prefs::SetInt(L::KEY_LEAGUE_ID, c.league);
    Prefs::SetInt(L::KEY_LEAGUE_STATUS, c.status);
    Prefs::SetInt(L::KEY_ROUND_ID, c.status == L::LEAGUE_STATUS_DONE ? 30 : 12);
    StoreDeadline(-60);
    const std::set<int> before = Opponents();
    Relaunch(0);
    EXPECT_EQ(Data().g_LeagueId, c.next);
    EXPECT_EQ(Prefs::GetInt(L::KEY_LEAGUE_ID, -1), c.next);
    EXPECT_EQ(Data().g_RoundId, 1);
    EXPECT_EQ(Data().g_LeagueStatus, L::LEAGUE_STATUS_HAPPENNING);
    // The new field leaves out every id of the stored one (ids 1..29).
    for (const int id : Opponents()) EXPECT_GT(id, 29);
    const double week = 7 * 86400.0;
    EXPECT_GT(Data().fTimerRunningLeague, 0);
    EXPECT_LE(Data().fTimerRunningLeague, week);
    LeagueEndPanel& panel = *LeagueEndPanel::instance;
    ASSERT_TRUE(panel.Showing());
    // The reward goes by the league and place of the season that ended, while the message names
    // the league the player is in afterwards.
    const tagRIL expected =
        league::SeasonReward(c.league, c.position, c.status == L::LEAGUE_STATUS_DONE);
    EXPECT_EQ(panel.reward().g_Gold, expected.g_Gold);
    EXPECT_EQ(panel.reward().g_Diamond, expected.g_Diamond);
    EXPECT_NE(panel.message().find(L::GetLeagueNameUpperCase(c.next)), std::string::npos);
    (void)before;
  }
}

TEST_F(LeagueDataTest, TwoConsecutiveSeasonsShareNoOpponent) {
  for (int season = 0; season < 3; ++season) {
    const std::set<int> before = Opponents();
    // Each pass ends the season drawn by the one before, so the real fields follow one another
    // here, without a hand-made one.
    StoreDeadline(-1);
    Relaunch(0);
    const std::set<int> after = Opponents();
    EXPECT_EQ(after.size(), 29u);
    for (const int id : after)
      EXPECT_EQ(before.count(id), 0u) << "season " << season << " id " << id;
  }
}

TEST_F(LeagueDataTest, FourOfSevenHandsGiveFourAndThreeAndTheStandingsAddUp) {
  for (int round = 1; round <= 3; ++round) {
    // The id and points are copied out before the round is applied: UpdateLeague sorts the list,
    // so a position or pointer taken now may refer to another member afterwards.
    const int opponentId = Data().GetOpponent()->g_IDInfo;
    const int youBefore = Data().GetRole()->g_Point;
    int opponentBefore = 0;
    for (const auto& p : Data().g_Players) {
      if (p.g_IDInfo == opponentId) opponentBefore = p.g_Point;
    }
    // Of seven hands the player wins 4, so the opponent gets the other 3. Both counters go back to
    // 0 once the round is booked, or its hands would count towards the next one.
    Data().g_HandNum = 7;
    Data().g_WinHandNum = 4;
    Data().UpdateLeague();
    EXPECT_EQ(Data().GetRole()->g_Point, youBefore + 4);
    for (const auto& p : Data().g_Players) {
      if (p.g_IDInfo == opponentId) {
        EXPECT_EQ(p.g_Point, opponentBefore + 3);
      }
    }
    EXPECT_EQ(Data().g_RoundId, round + 1);
    EXPECT_EQ(Data().g_HandNum, 0);
    EXPECT_EQ(Data().g_WinHandNum, 0);
    EXPECT_EQ(Prefs::GetInt(L::KEY_HAND_NUM, -1), 0);
    int total = 0;
    for (size_t i = 0; i < Data().g_Players.size(); ++i) {
      const tagPlayerInLeague& p = Data().g_Players[i];
      total += p.g_Point;
      EXPECT_GE(round * 7 - p.g_Point, 0) << "hands lost of " << p.g_Name;
      EXPECT_EQ(p.g_CurRank, static_cast<int>(i));
      // A positive offset means the member climbed: from rank 5 to rank 3 gives 2. Ranks count
      // from 0 and equal the index in the sorted list.
      EXPECT_EQ(p.g_OffsetRank, p.g_OldRank - p.g_CurRank);
      if (i > 0) {
        EXPECT_GE(Data().g_Players[i - 1].g_Point, p.g_Point);
      }
    }
    // Thirty members play 15 matches of 7 hands, and each hand gives one point to one side. That
    // makes 105 points after the first round and 315 after the third.
    EXPECT_EQ(total, round * 15 * 7);
  }
  // What was stored is what is shown after a restart.
  const std::string stored = Prefs::GetString(L::KEY_LEAGUE_PLAYER, "");
  Relaunch(60);
  EXPECT_EQ(league::FormatField(Data().g_Players), stored);
  EXPECT_EQ(Data().g_RoundId, 4);
}

TEST_F(LeagueDataTest, EqualPointsKeepTheirOrderThroughTheSort) {
  // Round 1 of a fresh field: everyone at 0 points before; the stable sort keeps creation order
  // among equals, so the ranks of members level on points stay increasing in creation order.
  std::vector<int> creation = Data().g_StartLeaguePlayerIds;
  Data().g_HandNum = 7;
  Data().g_WinHandNum = 0;
  Data().UpdateLeague();
  // Members level on points stand next to each other after the sort, so comparing neighbours is
  // enough to prove the order of a whole group.
  for (size_t i = 1; i < Data().g_Players.size(); ++i) {
    const auto& a = Data().g_Players[i - 1];
    const auto& b = Data().g_Players[i];
    if (a.g_Point != b.g_Point) continue;
    const auto ia = std::find(creation.begin(), creation.end(), a.g_IDInfo);
    const auto ib = std::find(creation.begin(), creation.end(), b.g_IDInfo);
    EXPECT_LT(ia, ib) << a.g_Name << " and " << b.g_Name;
  }
}

TEST_F(LeagueDataTest, RoundTwentyNineSetsDoneAndTheRoundStaysThirty) {
  // Jumps to the last playable round through the store instead of playing 28 rounds first.
  Prefs::SetInt(L::KEY_ROUND_ID, 29);
  Relaunch(0);
  ASSERT_EQ(Data().g_RoundId, 29);
  Data().g_HandNum = 7;
  Data().g_WinHandNum = 7;
  Data().UpdateLeague();
  EXPECT_EQ(Data().g_RoundId, 30);
  EXPECT_EQ(Data().g_LeagueStatus, L::LEAGUE_STATUS_DONE);
  EXPECT_EQ(Prefs::GetInt(L::KEY_LEAGUE_STATUS, 0), L::LEAGUE_STATUS_DONE);
  // Round 30 has no match, so callers of GetOpponent() have to expect null once the season is
  // done.
  EXPECT_EQ(Data().GetOpponent(), nullptr);
  const std::string field = Prefs::GetString(L::KEY_LEAGUE_PLAYER, "");
  // Another seven hands after the end must leave the round and the stored standings as they are,
  // so the result judged at the deadline is the one of round 29.
  Data().g_HandNum = 7;
  Data().UpdateLeague();  // nothing more until the deadline
  EXPECT_EQ(Data().g_RoundId, 30);
  EXPECT_EQ(Prefs::GetString(L::KEY_LEAGUE_PLAYER, ""), field);
  Relaunch(3600);
  EXPECT_EQ(Data().g_RoundId, 30);
  EXPECT_EQ(Data().g_LeagueStatus, L::LEAGUE_STATUS_DONE);
}

TEST_F(LeagueDataTest, SevenHandsCountedWhileAwayApplyTheRoundAtStartUp) {
  // Stands for a run that ended after the seventh hand was counted but before the round was
  // applied. Start-up must apply it: 2 points for the player and 7 - 2 = 5 for the opponent.
  Prefs::SetInt(L::KEY_HAND_NUM, 7);
  Prefs::SetInt(L::KEY_WIN_NUM, 2);
  const int opponentId = Data().GetOpponent()->g_IDInfo;
  Relaunch(60);
  EXPECT_EQ(Data().g_RoundId, 2);
  EXPECT_EQ(Data().g_HandNum, 0);
  EXPECT_EQ(Data().GetRole()->g_Point, 2);
  for (const auto& p : Data().g_Players) {
    if (p.g_IDInfo == opponentId) {
      EXPECT_GE(p.g_Point, 5);
    }
  }
}

TEST_F(LeagueDataTest, AHandInProgressIsStoredAsLostAndCountsOnceAtTheNextStart) {
  Data().g_HandNum = 2;
  Data().g_WinHandNum = 1;
  Data().SaveHandNum();
  // Stores one hand more than played and the wins unchanged: with 2 hands and 1 win in memory, 3
  // and 1 are written. It counts from memory and not from the store, so repeated calls do not add
  // up.
  Data().SaveHandInProgress();
  Data().SaveHandInProgress();  // a pause, a resume and a quit store the same
  Data().SaveHandInProgress();
  EXPECT_EQ(Data().g_HandNum, 2);  // the hand goes on with the counters it had
  EXPECT_EQ(Prefs::GetInt(L::KEY_HAND_NUM, -1), 3);
  EXPECT_EQ(Prefs::GetInt(L::KEY_WIN_NUM, -1), 1);
  Relaunch(30);
  EXPECT_EQ(Data().g_HandNum, 3);
  EXPECT_EQ(Data().g_WinHandNum, 1);
}

struct DamagedCase {
  const char* key;
  std::string text;
};

TEST_F(LeagueDataTest, AnUnreadableFieldStartsANewOneInTheStoredLeagueWithALogLine) {
  const std::string good = Prefs::GetString(L::KEY_LEAGUE_PLAYER, "");
  const std::string ids = Prefs::GetString(L::KEY_START_LEAGUE_PLAYER_ID, "");
  // The damage is cut from valid text so that one thing is wrong at a time: a member missing, no
  // list at all, a first entry that begins with 1 and not the player's 0, a creation id missing,
  // and the last creation id replaced by 100.
  const DamagedCase cases[] = {
      {L::KEY_LEAGUE_PLAYER, good.substr(0, good.rfind('#'))},
      {L::KEY_LEAGUE_PLAYER, "garbage"},
      {L::KEY_LEAGUE_PLAYER, "1/0/0/0/0/0" + good.substr(good.find('#'))},
      {L::KEY_START_LEAGUE_PLAYER_ID, ids.substr(0, ids.rfind('#'))},
      {L::KEY_START_LEAGUE_PLAYER_ID,
       "0" + ids.substr(ids.find('#'), ids.rfind('#') - ids.find('#')) + "#100"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.text);
    Prefs::SetString(L::KEY_LEAGUE_PLAYER, good);
    Prefs::SetString(L::KEY_START_LEAGUE_PLAYER_ID, ids);
    Prefs::SetInt(L::KEY_LEAGUE_ID, 5);
    Prefs::SetInt(L::KEY_ROUND_ID, 9);
    // Written after the valid values, so it replaces one of them and the other stays good.
    Prefs::SetString(c.key, c.text);
    test_support::LogCapture log;
    Relaunch(0);
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
    EXPECT_EQ(Data().g_LeagueId, 5);
    EXPECT_EQ(Prefs::GetInt(L::KEY_LEAGUE_ID, -1), 5);
    ASSERT_EQ(Data().g_Players.size(), 30u);
    EXPECT_EQ(Data().g_RoundId, 1);
    // The store is parsed again to prove that a readable field took the place of the damaged one;
    // otherwise each start would drop it anew.
    std::vector<tagPlayerInLeague> reread;
    std::string reason;
    EXPECT_TRUE(
        league::ParseLeagueField(Prefs::GetString(L::KEY_LEAGUE_PLAYER, ""), reread, reason));
    // The last member's figure depends on the league: 72 + 17 * 10 = 242 for league 5. A field
    // created for league 0 by mistake would not have it.
    EXPECT_EQ(Data().g_Players.back().g_WinPercent, 72 + 17 * (5 + 5));
  }
}

TEST_F(LeagueDataTest, OutOfRangeNumbersTakeTheirDefaultsWithALogLine) {
  // Rounds run from 1 to 30, leagues from 0 to 7 and hands from 0 to 7. The last case is in range
  // by itself, but 5 wins do not fit the 3 hands stored beside it.
  const struct {
    const char* key;
    int value;
  } cases[] = {{L::KEY_ROUND_ID, 0},  {L::KEY_ROUND_ID, 31},  {L::KEY_LEAGUE_STATUS, 3},
               {L::KEY_LEAGUE_ID, 8}, {L::KEY_LEAGUE_ID, -1}, {L::KEY_HAND_NUM, 8},
               {L::KEY_HAND_NUM, -1}, {L::KEY_WIN_NUM, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
    // A valid value for every key first, so that the single bad one written afterwards is the only
    // reason for a default.
    Prefs::SetInt(L::KEY_ROUND_ID, 4);
    Prefs::SetInt(L::KEY_LEAGUE_STATUS, L::LEAGUE_STATUS_HAPPENNING);
    Prefs::SetInt(L::KEY_LEAGUE_ID, 2);
    Prefs::SetInt(L::KEY_HAND_NUM, 3);
    Prefs::SetInt(L::KEY_WIN_NUM, 2);
    Prefs::SetInt(c.key, c.value);
    test_support::LogCapture log;
    Relaunch(0);
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
    // Copied into a std::string so that the comparisons below compare the text and not the
    // addresses.
    const std::string key = c.key;
    EXPECT_EQ(Data().g_RoundId, key == L::KEY_ROUND_ID ? 1 : 4);
    EXPECT_EQ(Data().g_LeagueStatus, L::LEAGUE_STATUS_HAPPENNING);
    EXPECT_EQ(Data().g_LeagueId, key == L::KEY_LEAGUE_ID ? 0 : 2);
    // Hands and wins fall back together: when either is out of range both become 0, as one of them
    // means nothing without the other. The round and league fall back alone.
    const bool hands = key == L::KEY_HAND_NUM || key == L::KEY_WIN_NUM;
    EXPECT_EQ(Data().g_HandNum, hands ? 0 : 3);
    EXPECT_EQ(Data().g_WinHandNum, hands ? 0 : 2);
  }
}

TEST_F(LeagueDataTest, ADeadlinePassingWhileRunningEndsTheSeasonOnce) {
  int ends = 0;
  engine::Subscription sub(L::OnNotifyEndLeague, std::function<void(int, int, int, bool)>(
                                                     [&](int id, int next, int, bool finished) {
                                                       ++ends;
                                                       EXPECT_EQ(id, 0);
                                                       EXPECT_EQ(next, 0);
                                                       EXPECT_FALSE(finished);
                                                     }));
  const std::set<int> before = Opponents();
  // Shortens only the countdown in memory; the stored deadline stays days away. It runs out after
  // about three frames, and the rest of the ten show that the season does not end a second time.
  Data().fTimerRunningLeague = 0.05;
  const int season = Data().g_LeagueNumId;
  Frames(10);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(Data().g_bNotifyResetLeague);
  EXPECT_EQ(Data().g_LeagueNumId, season + 1);
  for (const int id : Opponents()) EXPECT_EQ(before.count(id), 0u);
  EXPECT_GT(Data().fTimerRunningLeague, 86400.0);
}

TEST_F(LeagueDataTest, TheClockMovedPastTheDeadlineEndsTheSeasonWhileRunning) {
  int ends = 0;
  engine::Subscription sub(L::OnNotifyEndLeague, std::function<void(int, int, int, bool)>(
                                                     [&](int, int, int, bool) { ++ends; }));
  // Five seconds past Monday's deadline. The new season then ends a week after that deadline and
  // not a week from now, so 604800 - 5 s are left.
  Run(R"({"cmd":"clock","set":"2026-03-16T00:00:05"})");
  Frames(2);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(Data().fTimerRunningLeague, 7 * 86400.0 - 5, 2.0);
  Frames(60);
  EXPECT_EQ(ends, 1);
}

TEST_F(LeagueDataTest, TheEndPanelPaysExactlyItsRewardOnce) {
  // First place in a finished season of league 2: the player moves up to league 3, whose name the
  // message gives.
  StoreField(0);
  Prefs::SetInt(L::KEY_LEAGUE_ID, 2);
  Prefs::SetInt(L::KEY_LEAGUE_STATUS, L::LEAGUE_STATUS_DONE);
  Prefs::SetInt(L::KEY_ROUND_ID, 30);
  StoreDeadline(-5);
  Relaunch(0);
  LeagueEndPanel& panel = *LeagueEndPanel::instance;
  ASSERT_TRUE(panel.Showing());
  EXPECT_EQ(panel.message(), "Chúc mừng bạn được thăng hạng : [b]TINH ANH[/b]");
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // Read just before the claim, so the differences below are the reward alone; they must equal the
  // amounts the dump reports for the panel.
  const int64_t gold = wallet.GetGold();
  const int32_t diamonds = wallet.m_Diamond;
  const nlohmann::json dump = Dump();
  EXPECT_EQ(dump["league"]["end_panel"]["gold"], 100000000);
  EXPECT_EQ(dump["league"]["end_panel"]["diamonds"], 10);
  Run(R"({"cmd":"click","node":"UIRoot/Overlay/LeagueEndPanel/Base/BtnClaim"})");
  EXPECT_FALSE(panel.Showing());
  EXPECT_EQ(wallet.GetGold(), gold + 100000000);
  EXPECT_EQ(wallet.m_Diamond, diamonds + 10);
  // A second claim on the closed panel must pay nothing, as a repeated click could otherwise
  // collect twice.
  panel.OnClaim();
  EXPECT_EQ(wallet.GetGold(), gold + 100000000);
  // The reward is not stored: a restart has no panel.
  Relaunch(10);
  EXPECT_FALSE(LeagueEndPanel::instance->Showing());
}

TEST_F(LeagueDataTest, BelowTheUnlockLevelTheLeagueChangesButNoPanelShows) {
  // Puts the unlock level above the player's own. The season is still settled and stored, and only
  // the panel is held back.
  Config::LEVEL_UNLOCK_SAM_LEAGUE = 5;
  Data().g_LeagueId = 2;
  // Less than one frame of 1/60 s, so the first frame already ends the season.
  Data().fTimerRunningLeague = 0.01;
  Frames(3);
  EXPECT_EQ(Data().g_LeagueId, 1);  // not finished: one down
  EXPECT_EQ(Prefs::GetInt(L::KEY_LEAGUE_ID, -1), 1);
  EXPECT_FALSE(LeagueEndPanel::instance->Showing());
  EXPECT_TRUE(Dump()["league"]["end_panel"].is_null());
}

TEST_F(LeagueDataTest, TheEndPanelPlacesItsItemsAndNamesTheNewLeague) {
  // One row for each wording: moved up, moved down, kept with a top place, kept in mid-table, and
  // moved down for not finishing. Gold stands at -150 when a diamond item shares the panel and in
  // the middle, at 0, when it is alone.
  const struct {
    int league, position, status;
    const char* message;
    float goldX;
    bool diamond;
  } cases[] = {
      {1, 0, L::LEAGUE_STATUS_DONE, "Chúc mừng bạn được thăng hạng : [b]CHUYÊN NGHIỆP[/b]", -150,
       true},
      {1, 27, L::LEAGUE_STATUS_DONE, "Rất tiếc, bạn phải xuống hạng : [b]GÀ[/b]", 0, false},
      {7, 3, L::LEAGUE_STATUS_DONE, "Rất tốt, bạn vẫn giữ nguyên hạng : [b]HUYỀN THOẠI[/b]", -150,
       true},
      {4, 10, L::LEAGUE_STATUS_DONE, "Bạn vẫn giữ nguyên hạng : [b]CAO THỦ[/b]", 0, false},
      {4, 10, L::LEAGUE_STATUS_HAPPENNING,
       "Rất tiếc, bạn chưa hoàn thành giải đấu và phải xuống hạng : [b]TINH ANH[/b]", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    StoreField(c.position);
    Prefs::SetInt(L::KEY_LEAGUE_ID, c.league);
    // The round is not stored here: whether the season counts as finished goes by the status.
    Prefs::SetInt(L::KEY_LEAGUE_STATUS, c.status);
    StoreDeadline(-5);
    Relaunch(0);
    LeagueEndPanel& panel = *LeagueEndPanel::instance;
    ASSERT_TRUE(panel.Showing());
    EXPECT_EQ(panel.message(), c.message);
    EXPECT_FLOAT_EQ(panel.m_GoldItem->position.x, c.goldX);
    EXPECT_EQ(panel.m_DiamondItem->active(), c.diamond);
    // The label is read after the restart and shows the league the player has moved to, in line
    // with the message.
    EXPECT_EQ(panel.m_LeagueLB->text(), "RANK " + L::GetLeagueNameUpperCase(Data().g_LeagueId));
    panel.OnClaim();
  }
}

}  // namespace
