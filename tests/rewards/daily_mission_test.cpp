/*
 * Drives the daily mission manager through match results, tower tours, star gains and claims, and
 * checks the progress, statuses, rewards, list order and stored preferences that follow. Launch
 * starts the manager afresh, so a second Launch within a test stands for restarting the program,
 * with only the preferences carried over. Missions are looked up by id because sorting moves them
 * within the list. The stored text holds statuses as numbers: 0 is claimable, 1 is not complete
 * and 2 is done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/player_role.hpp"
#include "support/fresh_app.hpp"

namespace {

using M = DailyMissionManager;
using platform::Prefs;

class DailyMissionTest : public test_support::FreshApp {
 protected:
  // A launch: the wallet's new-day decision, then the missions' start-up.
  M& Launch(bool newDay) {
    // The order matters: the flag goes on the PlayerRole obtained after the reset and before Init,
    // since it decides whether the stored progress is read back or thrown away.
    SingletonRegistry::Reset();
    Singleton<PlayerRole>::Instance().m_bNewDay = newDay;
    M& m = Singleton<M>::Instance();
    m.Init();
    return m;
  }
  // The id must belong to a mission in the list, because the pointer found is dereferenced as it
  // is.
  static int64_t Progress(const M& m, int id) { return m.FindMission(id)->g_CurValue; }
  static int Status(const M& m, int id) { return m.FindMission(id)->g_Status; }
  // The order is read from the list as it stands, without sorting it first, so a test sees the
  // result of the last sort.
  static std::vector<int> Order(const M& m) {
    std::vector<int> ids;
    for (const auto& item : m.m_ListDailyMissions) ids.push_back(item.g_Id);
    return ids;
  }
  // Judging by their effects in these tests, the arguments are an instant win, a finished match,
  // the gold won or lost, a block and a won announcement. Win and Lose differ only in the sign of
  // the gold.
  static void Win(M& m) { m.HandleGameSam(false, true, 5000, false, false); }
  static void Lose(M& m) { m.HandleGameSam(false, true, -5000, false, false); }
};

TEST_F(DailyMissionTest, TheTwelveMissionsWithTheirTextsTargetsAndRewards) {
  M& m = Launch(true);
  struct Row {
    int game;
    const char* text;
    int64_t target;
    int gold;
    int stars;
  };
  // The row index is the mission id, which the other tests use as a bare number.
  const Row rows[M::MAX_DAILYMISSION] = {
      {1, "Thắng 3 ván Sâm liên tiếp", 3, 10000, 5},
      {1, "Thắng 5 ván Sâm liên tiếp", 5, 20000, 10},
      {1, "Về nhất 3 ván Sâm", 3, 5000, 3},
      {1, "Về nhất 10 ván Sâm", 10, 15000, 6},
      {1, "Chơi 3 ván Sâm", 3, 5000, 3},
      {1, "Chơi 20 ván Sâm", 20, 15000, 6},
      {1, "Chặt 1 con Heo Sâm", 1, 20000, 10},
      {1, "Tới trắng 1 ván Sâm", 1, 20000, 10},
      {1, "Báo Sâm thắng 1 ván", 1, 20000, 10},
      {2, "Chơi 2 trận đấu Leo Tháp", 2, 10000, 5},
      {2, "Chơi 5 trận đấu Leo Tháp", 5, 15000, 10},
      {2, "Leo Tháp 1 lần lên Tầng >= 12", 1, 25000, 10},
  };
  int stars = 0;
  ASSERT_EQ(m.m_ListDailyMissions.size(), 12u);
  for (int id = 0; id < M::MAX_DAILYMISSION; ++id) {
    const DailyMissionItem* item = m.FindMission(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->g_GameId, rows[id].game) << id;
    EXPECT_EQ(item->g_Content, rows[id].text) << id;
    EXPECT_EQ(item->g_MaxValue, rows[id].target) << id;
    EXPECT_EQ(item->g_GoldReward, rows[id].gold) << id;
    EXPECT_EQ(item->g_StarReward, rows[id].stars) << id;
    EXPECT_EQ(item->g_CurValue, 0) << id;
    EXPECT_EQ(item->g_Status, M::STATUS_NOT_COMPLETE) << id;
    stars += item->g_StarReward;
  }
  // 5+10+3+6+3+6+10+10+10+5+10+10 = 88, so the star goal of 60 can be reached without claiming
  // every mission.
  EXPECT_EQ(stars, 88);
  EXPECT_EQ(m.g_NumberStar, 0);
  EXPECT_EQ(m.g_StatusCollectStar, M::STATUS_NOT_COMPLETE);
  EXPECT_EQ(m.g_CollectStarRewardDiamond, 3);
}

TEST_F(DailyMissionTest, AWinAdvancesTheSixClassicCountsALossOnlyTheTwoPlayCountsAndBreaksStreaks) {
  M& m = Launch(true);
  // Ids 0 and 1 count wins in a row, 2 and 3 count wins in total, and 4 and 5 count matches
  // played, so one plain win moves all six.
  Win(m);
  for (int id : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(Progress(m, id), 1) << id;
  for (int id : {6, 7, 8, 9, 10, 11}) EXPECT_EQ(Progress(m, id), 0) << id;
  Win(m);
  // After two wins the loss puts the streaks back to 0 and leaves the win totals at 2. As the
  // third match played, it also brings id 4 to its target of 3.
  Lose(m);
  EXPECT_EQ(Progress(m, 0), 0);
  EXPECT_EQ(Progress(m, 1), 0);
  EXPECT_EQ(Progress(m, 2), 2);
  EXPECT_EQ(Progress(m, 3), 2);
  EXPECT_EQ(Progress(m, 4), 3);
  EXPECT_EQ(Status(m, 4), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(m, 5), 3);
  // A match without gold counts as a loss for the streaks.
  m.HandleGameSam(false, true, 0, false, false);
  EXPECT_EQ(Progress(m, 5), 4);
  EXPECT_EQ(Progress(m, 0), 0);
}

TEST_F(DailyMissionTest, ACompletedStreakKeepsItsFullProgressThroughALoss) {
  M& m = Launch(true);
  for (int i = 0; i < 3; ++i) Win(m);
  EXPECT_EQ(Status(m, 0), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(m, 1), 3);
  // Id 0 has reached 3 of 3 and waits to be claimed, so the loss must not take it back. Id 1
  // stands at 3 of 5, still in progress, and falls to 0.
  Lose(m);
  EXPECT_EQ(Status(m, 0), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(m, 0), 3);
  EXPECT_EQ(Status(m, 1), M::STATUS_NOT_COMPLETE);
  EXPECT_EQ(Progress(m, 1), 0);
}

TEST_F(DailyMissionTest, ProgressNeverPassesTheTarget) {
  M& m = Launch(true);
  // Three wins reach the target of id 2; the other three must leave its progress at 3.
  for (int i = 0; i < 6; ++i) Win(m);
  const DailyMissionItem& top3 = *m.FindMission(2);
  EXPECT_EQ(top3.g_Content, "Về nhất 3 ván Sâm");
  EXPECT_EQ(top3.g_CurValue, 3);
  EXPECT_EQ(top3.g_Status, M::STATUS_CLAIM_REWARD);
  ASSERT_TRUE(m.ClaimMission(2));
  // A win after the claim must not reopen the mission, or its reward could be collected again.
  Win(m);
  EXPECT_EQ(Progress(m, 2), 3);
  EXPECT_EQ(Status(m, 2), M::STATUS_DONE);
  EXPECT_FALSE(m.ClaimMission(2));
}

TEST_F(DailyMissionTest, InstantWinsSamAnnouncementsBlocksAndTowerToursCountForTheirOwnMissions) {
  M& m = Launch(true);
  // The match is not finished here, so the block counts for id 6 while the play count of id 4
  // stays at 0.
  m.HandleGameSam(false, false, 0, true, false);  // a block in the middle of a match
  EXPECT_EQ(Status(m, 6), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(m, 4), 0);
  m.HandleGameSam(true, true, 30000, false, false);
  EXPECT_EQ(Status(m, 7), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(m, 8), 0);
  // This is the second finished win, hence 2 for id 2. Ids 6, 7 and 8 are now claimable, which
  // makes the count of 3 below.
  m.HandleGameSam(false, true, 30000, false, true);
  EXPECT_EQ(Status(m, 8), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(m, 2), 2);
  EXPECT_EQ(m.g_NumberClaimReward, 3);

  m.HandleGameSamClimbingTower(11);
  EXPECT_EQ(Progress(m, 9), 1);
  EXPECT_EQ(Progress(m, 10), 1);
  EXPECT_EQ(Progress(m, 11), 0);
  // The second tour completes id 9, whose target is 2, and level 12 is the lowest that satisfies
  // id 11; the tour at 11 above did not count for it.
  m.HandleGameSamClimbingTower(12);
  EXPECT_EQ(Status(m, 9), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Progress(m, 10), 2);
  EXPECT_EQ(Status(m, 11), M::STATUS_CLAIM_REWARD);
  // The tower touches no classic mission, the table no tower mission.
  EXPECT_EQ(Progress(m, 4), 2);
}

TEST_F(DailyMissionTest, TheDotCountFollowsClaimableMissionsAndTheStarGoal) {
  M& m = Launch(true);
  std::vector<int> published;
  // The callback keeps a reference to published, so the vector is declared first and outlives the
  // subscription.
  engine::Subscription sub(M::OnDailyMissionNotifyClaimReward,
                           std::function<void(int)>([&](int n) { published.push_back(n); }));
  Win(m);  // nothing reached: no notification
  EXPECT_TRUE(published.empty());
  m.HandleGameSam(false, false, 0, true, false);
  EXPECT_EQ(published, std::vector<int>{1});
  EXPECT_EQ(m.GetTotalNumClaimReward(), 1);
  // The star goal counts as one more reward beside the mission already claimable: 1 + 1 = 2 at 60
  // stars, and back to 1 once the goal is claimed.
  m.HandleAddStar(60);
  EXPECT_EQ(m.GetTotalNumClaimReward(), 2);
  ASSERT_EQ(m.ClaimCollectStar(), 3);
  EXPECT_EQ(m.GetTotalNumClaimReward(), 1);
  EXPECT_EQ(published.back(), 1);
}

TEST_F(DailyMissionTest, TheClaimThatTakesStarsFrom55To65Stores60AndTurnsTheGoalClaimable) {
  M& m = Launch(true);
  m.HandleAddStar(55);
  m.HandleGameSam(true, true, 1000, false, false);  // "Tới trắng 1 ván Sâm": 10 stars
  // The balance is read after the match and just before the claim, so the difference checked below
  // is the claim's reward alone.
  const int64_t gold = Singleton<PlayerRole>::Instance().m_lGold;
  const int before = m.GetTotalNumClaimReward();
  std::vector<int> published;
  engine::Subscription sub(M::OnDailyMissionNotifyClaimReward,
                           std::function<void(int)>([&](int n) { published.push_back(n); }));

  // One claim pays the gold and adds the stars: 55 + 10 = 65 is held at 60, which makes the goal
  // claimable. The count is published once, after both changes; publishing between them would put
  // a second value in the vector.
  ASSERT_EQ(m.ClaimMission(7), 20000);
  EXPECT_EQ(Singleton<PlayerRole>::Instance().m_lGold, gold + 20000);
  EXPECT_EQ(m.g_NumberStar, 60);
  EXPECT_EQ(m.g_StatusCollectStar, M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Prefs::GetInt(M::KEY_DAILY_MISSION_NUMBER_STAR, -1), 60);
  EXPECT_EQ(Prefs::GetInt(M::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, -1), 0);
  // One mission less to claim, the goal more: the dot count stays.
  EXPECT_EQ(published, std::vector<int>{before});
  EXPECT_EQ(Status(m, 7), M::STATUS_DONE);

  // More stars once the goal is reached are ignored; the goal pays 3 diamonds once.
  m.HandleAddStar(5);
  EXPECT_EQ(m.g_NumberStar, 60);
  const int diamonds = Singleton<PlayerRole>::Instance().m_Diamond;
  EXPECT_EQ(m.ClaimCollectStar(), 3);
  EXPECT_EQ(m.ClaimCollectStar(), std::nullopt);
  EXPECT_EQ(Singleton<PlayerRole>::Instance().m_Diamond, diamonds + 3);
  EXPECT_EQ(Prefs::GetInt(M::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, -1), 2);
  // Stars arriving after the goal was paid must not make it claimable again, or the diamonds could
  // be collected twice.
  m.HandleAddStar(10);
  EXPECT_EQ(m.g_StatusCollectStar, M::STATUS_DONE);
  EXPECT_EQ(m.g_NumberStar, 60);
}

TEST_F(DailyMissionTest, AReportIsStoredInListOrderAndReadBackTheSameDay) {
  M& m = Launch(true);
  Win(m);
  Win(m);
  m.HandleGameSamClimbingTower(3);
  ASSERT_TRUE(m.ClaimMission(4) == std::nullopt);  // not there yet
  Win(m);
  ASSERT_EQ(m.ClaimMission(4), 5000);
  // The list is in the order of the last sort (start-up): entries follow it.
  std::string expected;
  // The expected text is built from the live list, as id-progress-status entries joined by #, so
  // it holds whatever order the sort gave.
  for (const auto& item : m.m_ListDailyMissions) {
    if (!expected.empty()) expected += "#";
    expected += std::to_string(item.g_Id) + "-" + std::to_string(item.g_CurValue) + "-" +
                std::to_string(item.g_Status);
  }
  EXPECT_EQ(Prefs::GetString(M::KEY_DAILY_MISSION, ""), expected);
  // Id 4 was claimed at 3 of 3, which gives 4-3-2; id 0 has its three wins in a row but is
  // unclaimed, which gives 0-3-0.
  EXPECT_NE(expected.find("4-3-2"), std::string::npos);
  EXPECT_NE(expected.find("0-3-0"), std::string::npos);

  // The same day goes on, so everything comes from the preferences: three matches for id 5, one
  // tour for id 9 and the 3 stars paid by id 4. The claimable count is not reported as such but
  // follows from the statuses.
  M& again = Launch(false);
  EXPECT_EQ(Status(again, 0), M::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Status(again, 4), M::STATUS_DONE);
  EXPECT_EQ(Progress(again, 5), 3);
  EXPECT_EQ(Progress(again, 9), 1);
  EXPECT_EQ(again.g_NumberStar, 3);
  EXPECT_EQ(again.g_NumberClaimReward, 2);  // ids 0 and 2
}

TEST_F(DailyMissionTest, ANewDayStartsAgainAndRewritesTheKeysAtOnce) {
  // Progress, a claimable mission, a claimed one and stars are all left from the day before; none
  // of them may survive the new-day launch.
  Prefs::SetString(M::KEY_DAILY_MISSION, "0-2-1#4-3-0#7-1-2");
  Prefs::SetInt(M::KEY_DAILY_MISSION_NUMBER_STAR, 42);
  Prefs::SetInt(M::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, 1);
  M& m = Launch(true);
  for (int id = 0; id < M::MAX_DAILYMISSION; ++id) {
    EXPECT_EQ(Progress(m, id), 0) << id;
    EXPECT_EQ(Status(m, id), M::STATUS_NOT_COMPLETE) << id;
  }
  EXPECT_EQ(m.g_NumberStar, 0);
  EXPECT_EQ(m.GetTotalNumClaimReward(), 0);
  // The list is sorted before it is stored, so the ids stand in order of weight and not from 0 to
  // 11. A change to a factor or target can therefore change this text.
  EXPECT_EQ(Prefs::GetString(M::KEY_DAILY_MISSION, ""),
            "4-0-1#2-0-1#9-0-1#0-0-1#3-0-1#10-0-1#5-0-1#8-0-1#6-0-1#7-0-1#11-0-1#1-0-1");
  EXPECT_EQ(Prefs::GetInt(M::KEY_DAILY_MISSION_NUMBER_STAR, -1), 0);
  EXPECT_EQ(Prefs::GetInt(M::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, -1), 1);
}

TEST_F(DailyMissionTest, DamagedStoredEntriesAreSkippedAndTheRestIsKept) {
  struct Case {
    const char* entry;
    bool kept;
  };
  // An entry needs exactly three parts between dashes, written in plain digits: a plus sign, a
  // space, a decimal point or a number too large for 64 bits drops it, as do id 12 and status 7. A
  // minus sign adds a dash, so 3--1-1 splits into four parts. The last case is valid, as 4 lies
  // below the target of 10.
  const Case cases[] = {
      {"12-1-0", false}, {"-1-1-0", false}, {"3-1", false},    {"3-1-0-0", false},
      {"3-x-0", false},  {"3-1-0 ", false}, {"3-+1-0", false}, {"3-1.5-0", false},
      {"3-1-7", false},  {"3--1-1", false}, {"", false},       {"3-99999999999999999999-1", false},
      {"3-4-1", true},
  };
  for (const Case& c : cases) {
    // Good entries stand on both sides of the tested one, so a damaged entry must neither end the
    // reading nor disturb its neighbours.
    Prefs::SetString(M::KEY_DAILY_MISSION, std::string("5-7-1#") + c.entry + "#8-1-0");
    // The capture starts before Launch because the entries are read there, and a new one per case
    // keeps an earlier message from counting.
    test_support::LogCapture log;
    M& m = Launch(false);
    EXPECT_EQ(Progress(m, 5), 7) << c.entry;
    EXPECT_EQ(Status(m, 8), M::STATUS_CLAIM_REWARD) << c.entry;
    EXPECT_EQ(Progress(m, 3), c.kept ? 4 : 0) << c.entry;
    EXPECT_EQ(log.Contains("skipped the stored mission entry"), !c.kept) << c.entry;
    for (int id : {0, 1, 2, 4, 6, 7, 9, 10, 11}) {
      EXPECT_EQ(Progress(m, id), 0) << c.entry << " id " << id;
      EXPECT_EQ(Status(m, id), M::STATUS_NOT_COMPLETE) << c.entry << " id " << id;
    }
  }
}

TEST_F(DailyMissionTest, AClaimedOrClaimableMissionIsReadBackAtItsTarget) {
  // The status outranks the stored progress: 5-2-0 is claimable and reads back as 20 of 20, and
  // 6-0-2 is done and reads back as 1 of 1. Only id 5 adds to the claimable count.
  Prefs::SetString(M::KEY_DAILY_MISSION, "5-2-0#6-0-2");
  Prefs::SetInt(M::KEY_DAILY_MISSION_NUMBER_STAR, 10);
  M& m = Launch(false);
  EXPECT_EQ(Progress(m, 5), 20);
  EXPECT_EQ(Progress(m, 6), 1);
  EXPECT_EQ(m.g_NumberClaimReward, 1);
  EXPECT_EQ(m.g_NumberStar, 10);
  EXPECT_EQ(m.g_StatusCollectStar, M::STATUS_NOT_COMPLETE);  // "DM_SCS" absent
}

TEST_F(DailyMissionTest, TheSortPutsClaimableFirstClaimedLastAndTheRestByWeightedWorkLeft) {
  M& m = Launch(true);
  // Weights factor × target: 2.4 (4), 4.5 (2), 6 (9), 15 (0, 3, 10 equal: kept in order), 16 (5),
  // 18 (8), 19 (6), 20 (7), 21 (11), 25 (1).
  EXPECT_EQ(Order(m), (std::vector<int>{4, 2, 9, 0, 3, 10, 5, 8, 6, 7, 11, 1}));

  Win(m);
  Win(m);
  Win(m);                                         // 0, 2, 4 claimable
  m.HandleGameSam(false, false, 0, true, false);  // 6 claimable
  ASSERT_TRUE(m.ClaimMission(4));
  // Matches and claims leave the list in its old order, so the new one appears only after this
  // call.
  m.Sort();
  // Claimable in their old order; in progress 9 (3 × 2 = 6), 3 (1.5 × 7 = 10.5), 5 (0.8 × 17 =
  // 13.6), 10 (15), 8 (18), 7 (20), 11 (21) and 1 (5 × 2 = 10), which comes last in the old order
  // and moves back until it meets 3, whose weight is less than 1 above its own: it stays behind.
  EXPECT_EQ(Order(m), (std::vector<int>{2, 0, 6, 9, 3, 1, 5, 10, 8, 7, 11, 4}));
}

// Being equal is not transitive under this comparison, so it is no strict weak ordering and
// std::sort must not be used with it. The insertion sort is part of the behaviour: another
// algorithm could give another order.
TEST_F(DailyMissionTest, WeightsLessThanOneApartCompareEqualSoTheOrderDependsOnTheInsertionSort) {
  const ComparatorDailyMission cmp;
  auto item = [](float factor, int64_t left) {
    DailyMissionItem i;
    i.g_Factor = factor;
    i.g_MaxValue = left;
    return i;
  };
  // A weight is the factor times the work left, and the difference is cut to a whole number: 10 -
  // 11 gives -1, 0.8 - 1.5 = -0.7 gives 0, and 19 - 18 gives 1.
  EXPECT_EQ(cmp.Compare(item(1.f, 10), item(1.f, 11)), -1);
  EXPECT_EQ(cmp.Compare(item(0.8f, 1), item(1.5f, 1)), 0);  // 0.8 vs 1.5: truncated to 0
  EXPECT_EQ(cmp.Compare(item(19.f, 1), item(18.f, 1)), 1);
  // A stored progress far beyond the target: a weight below zero that no int can hold.
  DailyMissionItem overrun = item(1.5f, 10);
  // The weight is 1.5 × (10 - 99,999,999,999), about -150 billion; it must still come before a
  // weight of 0, whichever side it is passed on.
  overrun.g_CurValue = 99'999'999'999;
  EXPECT_GT(cmp.Compare(item(0.f, 0), overrun), 0);
  EXPECT_LT(cmp.Compare(overrun, item(0.f, 0)), 0);
  // Status is decided before weight: the claimable item weighs 99 × 99 = 9801 and still goes
  // before a weight of 0, while the claimed one weighs 1 and goes after 9801.
  DailyMissionItem claimed = item(1.f, 1), claimable = item(99.f, 99);
  claimed.g_Status = M::STATUS_DONE;
  claimable.g_Status = M::STATUS_CLAIM_REWARD;
  EXPECT_LT(cmp.Compare(claimable, item(0.f, 0)), 0);
  EXPECT_GT(cmp.Compare(claimed, item(99.f, 99)), 0);

  // 0.0 ~ 0.6 ~ 1.2 but 0.0 < 1.2: inserting 0.0 after [0.6, 1.2] stops at 0.6 and stays
  // behind it.
  M& m = Launch(true);
  m.m_ListDailyMissions = {item(0.6f, 1), item(1.2f, 1), item(0.f, 1)};
  // The ids mark the starting places, so 0, 2, 1 shows that the last item passed 1.2, a difference
  // cut to 1, and stopped at 0.6, a difference cut to 0.
  for (size_t i = 0; i < 3; ++i) m.m_ListDailyMissions[i].g_Id = static_cast<int>(i);
  m.Sort();
  EXPECT_EQ(Order(m), (std::vector<int>{0, 2, 1}));
}

TEST_F(DailyMissionTest, ControlNamesYieldAMissionIdOnlyInTheirExactForm) {
  struct Case {
    const char* name;
    std::optional<int> id;
  };
  // Only Mission_ followed by plain digits for an id from 0 to 11 is accepted. The forms with -1
  // and with a space before the 3 matter because common number parsers such as std::stoi would
  // take them.
  const Case cases[] = {
      {"Mission_0", 0},
      {"Mission_11", 11},
      {"Mission_12", std::nullopt},
      {"Mission_-1", std::nullopt},
      {"Mission", std::nullopt},
      {"Mission_3_1", std::nullopt},
      {"Mission_", std::nullopt},
      {"Mission_x", std::nullopt},
      {"Mission_ 3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(M::MissionIdFromName(c.name), c.id) << c.name;
}

}  // namespace
