/*
 * Checks the time bonus controller without its panel: five packs claimed in turn, a growing wait
 * between them, and a restart from pack 0 at midnight. The tests claim, skip and let time pass,
 * then read the controller's fields, the wallet and what was written to the preferences. The
 * stored pack number and time stamps carry the state across Relaunch. Tests run two frames after a
 * launch before they claim, because the controller settles the free pack and a due restart in its
 * first frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "services/player_role.hpp"
#include "services/time_bonus_controller.hpp"
#include "services/time_util.hpp"
#include "support/headless_app.hpp"

namespace {

using T = TimeBonusController;
using platform::Prefs;

class TimeBonusTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
  }
  static T& Bonus() { return Singleton<T>::Instance(); }
  static PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Advance(1.0 / 60.0);
  }
  // Seconds from now to the stored stamp.
  static double StampFromNow(const char* key) {
    // Positive while the stamp lies ahead, near zero when it is due now.
    return (TimeUtil::ReadTimeStamp(key, TimeUtil::FirstTime()) - TimeUtil::Now()).TotalSeconds();
  }
};

TEST_F(TimeBonusTest, TheFirstPackIsFreeWithinTwoFramesOfTheFirstLaunch) {
  // Collects every value announced, since the test cares that the last one is true and not how
  // many came before.
  std::vector<bool> published;
  engine::Subscription sub(T::OnNotifyFreePack,
                           std::function<void(bool)>([&](bool f) { published.push_back(f); }));
  Frames(2);
  EXPECT_TRUE(Bonus().g_bFreePack);
  EXPECT_TRUE(Bonus().g_bValidCurrentPack);
  EXPECT_EQ(Bonus().g_CurrentPack, 0);
  ASSERT_FALSE(published.empty());
  EXPECT_TRUE(published.back());
  EXPECT_EQ(Prefs::GetInt(T::KEY_CURRENT_PACK, -1), 0);
  // The restart is due at the coming midnight (the fake clock starts at 09:00).
  EXPECT_NEAR(Bonus().fTimerWaitRefresh, 15 * 3600.0, 1.0);
  EXPECT_NEAR(StampFromNow(T::TIMESTAMP_REFRESH_TIME_BONUS), 15 * 3600.0, 1.0);
}

TEST_F(TimeBonusTest, AClaimedPackStartsAWaitThatARelaunchReadsBackFromItsStamp) {
  Frames(2);
  const int64_t gold = Wallet().m_lGold;
  Bonus().ClaimFreePack();
  EXPECT_EQ(Wallet().m_lGold, gold + 10000);
  EXPECT_FALSE(Bonus().g_bFreePack);
  EXPECT_EQ(Bonus().g_CurrentPack, 1);
  EXPECT_DOUBLE_EQ(Bonus().fTimerWaitPack, 1800.0);
  EXPECT_EQ(Prefs::GetInt(T::KEY_CURRENT_PACK, -1), 1);

  Relaunch(600);  // closed, and opened again ten minutes later
  Frames(2);
  EXPECT_EQ(Bonus().g_CurrentPack, 1);
  EXPECT_FALSE(Bonus().g_bFreePack);
  // 1800 s less the ten minutes the game was closed: the wait goes on while the game isn't
  // running.
  EXPECT_NEAR(Bonus().fTimerWaitPack, 1200.0, 0.5);
  EXPECT_EQ(Wallet().m_lGold, gold + 10000);
  Advance(1199.0);
  EXPECT_FALSE(Bonus().g_bFreePack);
  Advance(1.5);
  EXPECT_TRUE(Bonus().g_bFreePack);
}

TEST_F(TimeBonusTest, WaitsGrowByHalfAnHourAndTheFifthPackPaysDiamondsAndEndsTheDay) {
  Frames(2);
  const int64_t gold = Wallet().m_lGold;
  const int diamonds = Wallet().m_Diamond;
  const int expected_gold[] = {10000, 20000, 25000, 30000, 50000};
  int64_t paid = 0;
  for (int pack = 0; pack < T::MAX_PACK_TIME_BONUS; ++pack) {
    ASSERT_TRUE(Bonus().g_bFreePack) << pack;
    Bonus().ClaimFreePack();
    paid += expected_gold[pack];
    EXPECT_EQ(Wallet().m_lGold, gold + paid) << pack;
    if (pack < 4) {
      // Waits of 1800, 3600, 5400 and 7200 s. Together they take five hours from 09:00, so no
      // midnight restart comes in between.
      EXPECT_DOUBLE_EQ(Bonus().fTimerWaitPack, (pack + 1) * 1800.0) << pack;
      EXPECT_EQ(Wallet().m_Diamond, diamonds) << pack;
      Advance(Bonus().fTimerWaitPack + 0.1);
    }
  }
  EXPECT_EQ(Wallet().m_Diamond, diamonds + 5);
  EXPECT_EQ(Bonus().g_CurrentPack, T::NO_PACK);
  EXPECT_FALSE(Bonus().g_bValidCurrentPack);
  // The "no pack" value is stored too, which is how a relaunch on the same day knows that nothing
  // is left.
  EXPECT_EQ(Prefs::GetInt(T::KEY_CURRENT_PACK, -1), 255);
  // Longer than a day, so midnight comes before this wait could run out.
  EXPECT_DOUBLE_EQ(Bonus().fTimerWaitPack, 459000.0);
  EXPECT_NEAR(StampFromNow(T::TIMESTAMP_WAIT_PACK), 459000.0, 1.0);

  // Nothing more to claim, whatever is called.
  Bonus().ClaimFreePack();
  EXPECT_EQ(Wallet().m_lGold, gold + paid);
  EXPECT_EQ(Prefs::GetInt(T::KEY_CURRENT_PACK, -1), 255);

  Relaunch(60);  // the same day: still nothing
  Frames(2);
  EXPECT_EQ(Bonus().g_CurrentPack, T::NO_PACK);
  EXPECT_FALSE(Bonus().g_bValidCurrentPack);
  EXPECT_FALSE(Bonus().g_bFreePack);
}

TEST_F(TimeBonusTest, ASkipMakesThePackFreeAtOnceAndTheNextWaitIsWhole) {
  Frames(2);
  Bonus().ClaimFreePack();
  Advance(10 * 60);  // pack 1: 20 of its 30 minutes left
  EXPECT_FALSE(Bonus().g_bFreePack);
  EXPECT_NEAR(Bonus().fTimerWaitPack, 20 * 60.0, 0.1);
  Bonus().SkipWaitFreePack();
  EXPECT_TRUE(Bonus().g_bFreePack);
  // The skip also moves the stored stamp to now, so it doesn't live in memory alone.
  EXPECT_NEAR(StampFromNow(T::TIMESTAMP_WAIT_PACK), 0.0, 0.1);
  Bonus().ClaimFreePack();
  EXPECT_EQ(Bonus().g_CurrentPack, 2);
  EXPECT_DOUBLE_EQ(Bonus().fTimerWaitPack, 3600.0);
}

TEST_F(TimeBonusTest, MidnightRestartsThePacksEvenInTheMiddleOfAWait) {
  Frames(2);
  Bonus().ClaimFreePack();
  Bonus().SkipWaitFreePack();
  Bonus().ClaimFreePack();
  // Twenty minutes before midnight of the same day. The relaunch makes the controller read its
  // stamps against the new time.
  ASSERT_TRUE(Run(R"({"cmd":"clock","set":"2026-03-10T23:40:00"})").empty());
  Relaunch(0);
  Frames(2);
  ASSERT_EQ(Bonus().g_CurrentPack, 2);
  EXPECT_TRUE(Bonus().g_bFreePack);  // its hour is long over
  Bonus().ClaimFreePack();           // 90 minutes to pack 3
  EXPECT_NEAR(Bonus().fTimerWaitRefresh, 20 * 60.0, 1.0);
  // One second short of midnight, with about 70 of the 90 minutes still to wait for pack 3. The
  // next step crosses midnight, and the restart wins over the wait.
  Advance(20 * 60 - 1);
  EXPECT_EQ(Bonus().g_CurrentPack, 3);
  Advance(1.5);
  EXPECT_EQ(Bonus().g_CurrentPack, 0);
  EXPECT_TRUE(Bonus().g_bFreePack);
  EXPECT_EQ(Prefs::GetInt(T::KEY_CURRENT_PACK, -1), 0);
  // The following restart is already set, a whole day ahead.
  EXPECT_NEAR(Bonus().fTimerWaitRefresh, 86400.0, 2.0);
  EXPECT_NEAR(StampFromNow(T::TIMESTAMP_REFRESH_TIME_BONUS), 86400.0, 2.0);
}

TEST_F(TimeBonusTest, ALaunchAfterMidnightRestartsOnTheFirstFrame) {
  Frames(2);
  // Three claims with their waits skipped leave pack 3 stored and free.
  for (int i = 0; i < 3; ++i) {
    Bonus().ClaimFreePack();
    Bonus().SkipWaitFreePack();
  }
  // 20 hours after 09:00 is 05:00 on the next day.
  Relaunch(20 * 3600);  // the next morning
  // Right after the launch the stored pack is still in place; the restart comes with the first
  // frames.
  EXPECT_EQ(Bonus().g_CurrentPack, 3);
  Frames(2);
  EXPECT_EQ(Bonus().g_CurrentPack, 0);
  EXPECT_TRUE(Bonus().g_bFreePack);
}

TEST_F(TimeBonusTest, AStoredPackThatIsNoPackMeansNoneUntilMidnight) {
  Prefs::SetInt(T::KEY_CURRENT_PACK, 9);
  Frames(2);  // the first launch restarts at once anyway
  EXPECT_EQ(Bonus().g_CurrentPack, 0);
  // Stored again now that today's restart is done, so the next launch has to deal with the value
  // itself.
  Prefs::SetInt(T::KEY_CURRENT_PACK, 9);
  // Set up before the relaunch because the message is written while the stored pack is read.
  test_support::LogCapture log;
  Relaunch(60);
  EXPECT_EQ(Bonus().g_CurrentPack, T::NO_PACK);
  EXPECT_FALSE(Bonus().g_bValidCurrentPack);
  EXPECT_TRUE(log.Contains("is not a pack"));
}

}  // namespace
