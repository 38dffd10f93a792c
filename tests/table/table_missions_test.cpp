// What the classic table reports to the daily missions, through the real controller.

#include <gtest/gtest.h>

#include "app/config.hpp"
#include "engine/singleton.hpp"
#include "rewards/daily_mission_manager.hpp"
#include "table/sam_controller.hpp"
#include "table_fixture.hpp"

namespace {

using M = DailyMissionManager;

class TableMissionsTest : public table_test::TableTest {
 protected:
  static M& Missions() { return Singleton<M>::Instance(); }
  static int64_t Progress(int id) { return Missions().FindMission(id)->g_CurValue; }
  // Every mission's progress, by id.
  static std::vector<int64_t> AllProgress() {
    std::vector<int64_t> all;
    for (int id = 0; id < M::MAX_DAILYMISSION; ++id) all.push_back(Progress(id));
    return all;
  }
};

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
  EXPECT_EQ(t.m_FightTurn, 0);
  EXPECT_TRUE(t.m_bMatchPlaying);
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
  EXPECT_EQ(table().m_FightTurn, 1);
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
    t.m_MatchMode = SamController::MATCH_NOTIFY_SAM;
    t.m_PlayerIdNotifySam = c.announcer;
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
