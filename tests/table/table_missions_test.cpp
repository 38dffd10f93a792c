// What the classic table reports to the daily missions, through the real controller.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/singleton.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/player_role.hpp"
#include "table/sam_controller.hpp"
#include "table_fixture.hpp"

namespace {

using M = DailyMissionManager;

class TableMissionsTest : public table_test::TableTest {
 protected:
  static M& Missions() { return Singleton<M>::Instance(); }
  static int64_t Progress(int id) { return Missions().FindMission(id)->g_CurValue; }
  // The missions of a new day, whatever earlier cases left.
  static void StartADay() {
    Singleton<PlayerRole>::Instance().m_bNewDay = true;
    Missions().Init();
  }
  // Every mission's progress, by id.
  static std::vector<int64_t> AllProgress() {
    std::vector<int64_t> all;
    for (int id = 0; id < M::MAX_DAILYMISSION; ++id) all.push_back(Progress(id));
    return all;
  }
};

TEST_F(TableMissionsTest, AMatchPlayedOutCountsAWinForSixMissionsALossForTwoAndBreaksStreaks) {
  Enter(Config::MODE_FULL);
  // The local player goes out first: a win.
  SetUpPlay({{{5}, {2, 16, 30}, {8, 21, 34}, {1, 3, 4}}}, 0);
  Play({5});
  EXPECT_FALSE(table().State().m_bMatchPlaying);
  ASSERT_GT(table().Player(0)->g_lGoldChange, 0);
  for (int id : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(Progress(id), 1) << id;
  for (int id : {6, 7, 8, 9, 10, 11}) EXPECT_EQ(Progress(id), 0) << id;

  // A bot goes out first: a loss counts as a match played and ends both streaks.
  Enter(Config::MODE_FULL);
  SetUpPlay({{{1, 3, 4}, {2, 16, 30}, {5}, {8, 21, 34}}}, 2);
  Play({5});
  EXPECT_FALSE(table().State().m_bMatchPlaying);
  ASSERT_LT(table().Player(0)->g_lGoldChange, 0);
  EXPECT_EQ(AllProgress(), (std::vector<int64_t>{0, 0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TableMissionsTest, AnInstantWinCountsForTheLocalPlayerOnlyWhenItIsTheirs) {
  // All four twos wins at once; the other hands hold no instant win.
  const std::vector<uint8_t> fourTwos = {1, 14, 27, 40, 3, 17, 32, 47, 10, 25};
  const std::vector<uint8_t> others[3] = {{0, 15, 29, 44, 6, 20, 35, 50, 12, 26},
                                          {2, 16, 30, 45, 7, 21, 36, 51, 13, 28},
                                          {4, 18, 33, 48, 9, 23, 38, 39, 41, 5}};
  for (int winner : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "instant winner " << winner);
    Enter(Config::MODE_FULL);
    StartADay();
    Missions().HandleGameSam(false, true, 1000, false, false);  // a streak in progress
    const std::vector<int64_t> before = AllProgress();
    std::array<std::vector<uint8_t>, 4> hands;
    for (int s = 0, other = 0; s < 4; ++s) hands[s] = s == winner ? fourTwos : others[other++];
    SamController& t = table();
    SetUpPlay(hands, 0);
    t.FinishDealCard();
    ASSERT_EQ(t.State().m_WinnerSpecial, winner);
    EXPECT_FALSE(t.State().m_bMatchPlaying);
    const bool won = winner == 0;
    ASSERT_EQ(t.Player(0)->g_lGoldChange > 0, won);
    EXPECT_EQ(Missions().FindMission(7)->g_Status,
              won ? M::STATUS_CLAIM_REWARD : M::STATUS_NOT_COMPLETE);
    for (int id : {2, 3}) EXPECT_EQ(Progress(id), before[id] + (won ? 1 : 0)) << id;
    for (int id : {0, 1}) EXPECT_EQ(Progress(id), won ? before[id] + 1 : 0) << id;
    for (int id : {4, 5}) EXPECT_EQ(Progress(id), before[id] + 1) << id;
    EXPECT_EQ(Progress(8), 0);
  }
}

TEST_F(TableMissionsTest, ABlockWonByTheLocalPlayerCountsAtOnceOneWonByABotDoesNot) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  // Seat 3 leads a two, the local player blocks it with four sevens, everyone passes: the round
  // ends at seat 0, which takes the block.
  SetUpPlay({{{6, 19, 32, 45, 10, 11}, {2, 16, 30}, {8, 21, 34}, {1, 3, 4}}}, 3);
  Play({1});
  Play({6, 19, 32, 45});
  Pass();
  Pass();
  EXPECT_EQ(Progress(6), 0);  // paid when the round ends
  Pass();
  EXPECT_EQ(t.State().m_FightTurn, 0);
  EXPECT_TRUE(t.State().m_bMatchPlaying);
  EXPECT_EQ(Missions().FindMission(6)->g_Status, M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(4), 0);  // the match goes on

  // The other way round: a bot blocks the local player's two.
  Enter(Config::MODE_FULL);
  const std::vector<int64_t> before = AllProgress();
  SetUpPlay({{{1, 3, 4}, {6, 19, 32, 45, 10}, {8, 21, 34}, {2, 16, 30}}}, 0);
  Play({1});
  Play({6, 19, 32, 45});
  Pass();
  Pass();
  Pass();
  EXPECT_EQ(table().State().m_FightTurn, 1);
  EXPECT_EQ(AllProgress(), before);
}

TEST_F(TableMissionsTest, OnlyASamKeptByTheLocalPlayerIsReported) {
  struct Case {
    int announcer;
    bool win;
    bool reported;
  };
  const Case cases[] = {{0, true, true}, {0, false, false}, {2, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "announcer " << c.announcer << ", win " << c.win);
    Enter(Config::MODE_FULL);
    // A streak in progress shows whether the report reset it.
    Missions().HandleGameSam(false, true, 1000, false, false);
    const std::vector<int64_t> before = AllProgress();
    SamController& t = table();
    SetUpPlay({{{}, {2, 16, 30}, {8, 21, 34}, {3, 4}}}, 0);
    EditState([&](match::MatchState& m) { m.m_MatchMode = SamController::MATCH_NOTIFY_SAM; });
    EditState([&](match::MatchState& m) { m.m_PlayerIdNotifySam = c.announcer; });
    t.DoFinishMatchByNotifySam(c.win);
    if (c.reported) {
      EXPECT_EQ(Missions().FindMission(8)->g_Status, M::STATUS_CLAIM_REWARD);
      for (int id : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(Progress(id), before[id] + 1) << id;
    } else {
      EXPECT_EQ(AllProgress(), before);
    }
  }
}

}  // namespace
