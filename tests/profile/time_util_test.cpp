/*
 * Exercises how the game decides what time it is, choosing between the device clock, a clock that
 * ignores device changes, and the date of one web answer. Constructing a TimeUtil checks
 * reachability and sends the request; the answer is queued and takes effect when the main-thread
 * queue is pumped, which lets each test act before or after it. An accepted answer is compared
 * with the unbiased clock and the verdict is remembered in the preferences for the next run. Most
 * state sits in statics and preferences, so the fixture resets it around each test. The last tests
 * repeat the request over real HTTP.
 */
#include "services/time_util.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scheduler.hpp"
#include "platform/clock.hpp"
#include "platform/main_thread_queue.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/unbiased_clock.hpp"
#include "platform/web_client.hpp"
#include "services/dump.hpp"
#include "support/fresh_app.hpp"
#include "support/test_http_server.hpp"

namespace {

using platform::Prefs;

// The fake clock starts at 2026-03-10 09:00:00 local time, UTC+7.
constexpr const char* kStartAsHttpDate = "Tue, 10 Mar 2026 02:00:00 GMT";
// The same instant as the header date above: 02:00 GMT plus seven hours.
const DateTime kStartLocal(2026, 3, 10, 9, 0, 0);

class TimeUtilTest : public test_support::FreshApp {
 protected:
  void SetUp() override {
    FreshApp::SetUp();
    engine::Scheduler::Get().Clear();
    // This is a static and outlives the TimeUtil that set it, so without the reset a test would
    // begin with the network time of the one before.
    TimeUtil::GoogleTimeGMT = DateTime();
  }
  void TearDown() override {
    engine::Scheduler::Get().Clear();
    FreshApp::TearDown();
  }

  platform::FakeClock& clock() { return *platform::Clocks::GetFake(); }
  platform::FakeWebClient& web() { return *platform::Web::GetFake(); }
  // Delivers the web answers that are waiting. Until a test calls this, TimeUtil behaves as if the
  // network had not replied.
  void Pump() { platform::MainThreadQueue::Get().Pump(); }
  // Game time passing: the clocks and the delayed actions move together.
  void Run(double seconds) {
    // Steps of a tenth of a second. The rounding matters because 29.9 * 10 may land just under
    // 299, and a bare cast would then drop a step.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) {
      // The clock moves first, so an action that falls due in this step already sees the new time.
      clock().Advance(0.1);
      engine::Scheduler::Get().Step(0.1f);
    }
  }
  // As if an earlier run in this boot had confirmed the clock against the network.
  void AnchorToTheRealTime() { platform::UnbiasedClock::Confirm(clock().DeviceUtcMicros()); }

  // Signed: positive when a is the later of the two.
  static double Seconds(const DateTime& a, const DateTime& b) { return (a - b).TotalSeconds(); }
};

TEST_F(TimeUtilTest, WithoutNetworkOrRememberedDecisionNowIsTheDeviceClock) {
  platform::Reachability::GetFake()->SetReachable(false);
  TimeUtil time;
  EXPECT_EQ(TimeUtil::Now(), kStartLocal);
  EXPECT_EQ(TimeUtil::Now().Kind(), DateTimeKind::Local);
  clock().ShiftDevice(86400);
  EXPECT_EQ(TimeUtil::Now(), kStartLocal.AddDays(1));
  EXPECT_FALSE(time.hasTimeGoogle);
}

TEST_F(TimeUtilTest, WithoutAnObjectNowIsTheDeviceClock) {
  EXPECT_EQ(TimeUtil::instance, nullptr);
  EXPECT_EQ(TimeUtil::Now(), kStartLocal);
}

TEST_F(TimeUtilTest, ANetworkAnswerThatAgreesWithTheUnbiasedClockBeatsADeviceClockADayAhead) {
  // Must come before the shift. It records the current device time as the true one, so anchoring
  // afterwards would confirm the wrong day.
  AnchorToTheRealTime();
  clock().ShiftDevice(86400);
  web().SetDate(kStartAsHttpDate);
  TimeUtil time;
  // No verdict remembered: the device clock until the network answers.
  EXPECT_EQ(TimeUtil::Now(), kStartLocal.AddDays(1));
  Pump();
  EXPECT_TRUE(time.hasTimeGoogle);
  EXPECT_TRUE(time.isUsingUnbiasedClock);
  // The fallback of -1 is neither verdict, so a key that was not written fails the check instead
  // of passing for 0 or 1.
  EXPECT_EQ(Prefs::GetInt(TimeUtil::KEY_TWO_TIME_USING, -1), 1);
  EXPECT_EQ(TimeUtil::GoogleTimeGMT, DateTime(2026, 3, 10, 2, 0, 0));
  EXPECT_EQ(TimeUtil::Now(), kStartLocal);
  Run(30);
  EXPECT_EQ(TimeUtil::Now(), kStartLocal.AddSeconds(30));
}

TEST_F(TimeUtilTest, ADisagreeingClockLeavesNowOnTheNetworkTimePlusTheTimeRunSince) {
  clock().ShiftDevice(86400);  // and no anchor: the unbiased clock is the device clock
  web().SetDate(kStartAsHttpDate);
  TimeUtil time;
  Run(5);  // the answer takes a while
  Pump();
  EXPECT_TRUE(time.hasTimeGoogle);
  EXPECT_FALSE(time.isUsingUnbiasedClock);
  EXPECT_EQ(Prefs::GetInt(TimeUtil::KEY_TWO_TIME_USING, -1), 0);
  // Five seconds passed between request and delivery, yet Now is exactly the header's time:
  // counting starts when the answer is handled, not when it was asked for.
  EXPECT_EQ(TimeUtil::Now(), kStartLocal);
  clock().ShiftDevice(-3 * 86400);  // the device clock no longer matters
  Run(12.5);
  EXPECT_NEAR(Seconds(TimeUtil::Now(), kStartLocal), 12.5, 1e-6);
  // The unbiased clock now counts from the network time, for the next run's comparison.
  EXPECT_NEAR(Seconds(TimeUtil::UnbiasedNow(), kStartLocal), 12.5, 1e-6);
}

TEST_F(TimeUtilTest, TheRememberedVerdictHoldsUntilTheNetworkAnswers) {
  Prefs::SetInt(TimeUtil::KEY_TWO_TIME_USING, 1);
  AnchorToTheRealTime();
  clock().ShiftDevice(86400);
  TimeUtil time;
  // Taken from the preferences during construction; nothing has been pumped yet.
  EXPECT_TRUE(time.isUsingUnbiasedClock);
  EXPECT_EQ(TimeUtil::Now(), kStartLocal);
  // Another boot: the anchor no longer holds and the unbiased clock is the device clock.
  clock().Reboot("next-boot");
  EXPECT_EQ(TimeUtil::Now(), kStartLocal.AddDays(1));
}

// The parameter separates two cases: nullopt is an answer without a date, an empty string one
// whose date is blank.
class TimeUtilNoDateTest : public TimeUtilTest,
                           public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(TimeUtilNoDateTest, MeansNoNetworkTime) {
  // Stored as 1 so that keeping it can be told from both a disagreeing verdict, 0, and a missing
  // key, -1.
  Prefs::SetInt(TimeUtil::KEY_TWO_TIME_USING, 1);
  web().SetDate(GetParam());
  TimeUtil time;
  Pump();
  EXPECT_TRUE(time.IsRequestFinished());
  EXPECT_FALSE(time.hasTimeGoogle);
  // Nothing learnt: the earlier run's verdict stays, no anchor, and Now is not thrown to year 1.
  EXPECT_EQ(Prefs::GetInt(TimeUtil::KEY_TWO_TIME_USING, -1), 1);
  EXPECT_FALSE(Prefs::HasKey(platform::UnbiasedClock::KEY_ANCHOR));
  EXPECT_EQ(TimeUtil::Now(), kStartLocal);
}

INSTANTIATE_TEST_SUITE_P(MissingEmptyOrUnparsable, TimeUtilNoDateTest,
                         ::testing::Values(std::nullopt, "", "garbage",
                                           "Tue, 15 Nov 1994 08:12:31 UTC",
                                           "Wed, 10 Mar 2026 02:00:00 GMT",  // the wrong day
                                           "10 Mar 2026 02:00:00"));

TEST_F(TimeUtilTest, AsksOnceWithAFourSecondTimeOutAfterWaitingForReachability) {
  platform::FakeReachability& network = *platform::Reachability::GetFake();
  network.SetReachable(false);
  TimeUtil time("https://time.example/");
  // Reachability is queried on construction and then every 30 seconds while there is no network.
  // That gives a second query just past 30 seconds, a third past 60 and a fourth past 90, and the
  // fourth finds the network and leads to the request.
  EXPECT_EQ(network.queries(), 1);
  Run(29.9);
  EXPECT_EQ(network.queries(), 1);
  Run(0.2);
  EXPECT_EQ(network.queries(), 2);
  Run(30);
  EXPECT_EQ(network.queries(), 3);
  EXPECT_TRUE(web().requests().empty());
  network.SetReachable(true);
  Run(30);
  ASSERT_EQ(web().requests().size(), 1u);
  EXPECT_EQ(web().requests()[0].url, "https://time.example/");
  EXPECT_EQ(web().requests()[0].timeout_seconds, 4.0);
  // Once per run, whatever the answer.
  Pump();
  time.RequestTimeGoogle();
  Run(60);
  EXPECT_EQ(web().requests().size(), 1u);
  // Still four after another minute: the polling has ended along with the request.
  EXPECT_EQ(network.queries(), 4);
}

TEST_F(TimeUtilTest, TheTrustedClockShowsInHeadlessDumps) {
  clock().ShiftDevice(60);
  {
    TimeUtil time;
    Pump();
    // The section is copied out of the temporary that Collect returns, so it stays valid for the
    // checks below.
    const auto section = DumpSections::Collect()["clock"];
    EXPECT_EQ(section["now"], "2026-03-10T09:01:00");
    EXPECT_EQ(section["device"], "2026-03-10T09:01:00");
    EXPECT_EQ(section["network_time"], false);
    EXPECT_EQ(section["request_finished"], true);
  }
  // The section goes away with its object; a provider left registered would read a destroyed
  // TimeUtil.
  EXPECT_FALSE(DumpSections::Collect().contains("clock"));
}

TEST_F(TimeUtilTest, ASecondCopyDoesNothing) {
  TimeUtil first;
  {
    TimeUtil second;
    EXPECT_EQ(TimeUtil::instance, &first);
  }
  // The second object has been destroyed by now. Its destructor must not clear the pointer, which
  // belongs to the first.
  EXPECT_EQ(TimeUtil::instance, &first);
  EXPECT_EQ(web().requests().size(), 1u);
}

TEST_F(TimeUtilTest, AnAnswerAfterTheObjectIsGoneIsDropped) {
  web().SetDate(kStartAsHttpDate);
  { TimeUtil time; }
  // The answer is still queued although its receiver is gone, so handling it must not touch the
  // object or store a verdict.
  Pump();
  EXPECT_FALSE(Prefs::HasKey(TimeUtil::KEY_TWO_TIME_USING));
}

TEST_F(TimeUtilTest, APauseDuringWhichTheApplicationDoesNotRunIsMadeGoodOnResume) {
  clock().ShiftDevice(86400);  // so that Now follows the network time, the path a pause mends
  web().SetDate(kStartAsHttpDate);
  TimeUtil time;
  Pump();
  ASSERT_TRUE(time.hasTimeGoogle);
  ASSERT_FALSE(time.isUsingUnbiasedClock);
  time.OnApplicationPause(true);
  EXPECT_TRUE(Prefs::HasKey(TimeUtil::KEY_SESSION_END));
  clock().AdvanceSuspended(90);
  time.OnApplicationPause(false);
  // The 90 suspended seconds are added to the stored network time: 02:00:00 becomes 02:01:30. The
  // time run since the answer does not cover them.
  EXPECT_EQ(TimeUtil::GoogleTimeGMT, DateTime(2026, 3, 10, 2, 1, 30));
  EXPECT_NEAR(Seconds(TimeUtil::Now(), kStartLocal), 90, 1e-6);
}

TEST_F(TimeUtilTest, APauseDuringWhichTheApplicationKeptRunningIsNotCountedTwice) {
  clock().ShiftDevice(86400);
  web().SetDate(kStartAsHttpDate);
  TimeUtil time;
  Pump();
  ASSERT_FALSE(time.isUsingUnbiasedClock);
  time.OnApplicationPause(true);
  Run(90.5);
  time.OnApplicationPause(false);
  EXPECT_EQ(TimeUtil::GoogleTimeGMT, DateTime(2026, 3, 10, 2, 1, 30));  // fractions dropped
  // Counting the pause on top of the running time would give 90.5 + 90 = 180.5 seconds. The stored
  // time takes the whole 90 and only the remaining half second comes from the time run.
  EXPECT_NEAR(Seconds(TimeUtil::Now(), kStartLocal), 90.5, 1e-6);
}

TEST_F(TimeUtilTest, AResumeWithoutAPauseOfThisRunChangesNothing) {
  // "SessionEnd" left by an earlier run, an hour ago.
  TimeUtil::WriteTimeStamp(TimeUtil::KEY_SESSION_END, kStartLocal.AddSeconds(-3600));
  web().SetDate(kStartAsHttpDate);
  TimeUtil time;
  time.OnApplicationPause(true);  // before the network answered: nothing to mend
  Pump();
  ASSERT_TRUE(time.hasTimeGoogle);
  clock().AdvanceSuspended(90);
  time.OnApplicationPause(false);
  // Had the old mark been used, the gap would be 3600 + 90 seconds and the time would read
  // 03:01:30.
  EXPECT_EQ(TimeUtil::GoogleTimeGMT, DateTime(2026, 3, 10, 2, 0, 0));
}

TEST_F(TimeUtilTest, WithoutNetworkTimeAPauseWritesNothing) {
  TimeUtil time;
  Pump();
  time.OnApplicationPause(true);
  clock().AdvanceSuspended(90);
  time.OnApplicationPause(false);
  EXPECT_FALSE(Prefs::HasKey(TimeUtil::KEY_SESSION_END));
  EXPECT_EQ(TimeUtil::GoogleTimeGMT, DateTime());
}

TEST_F(TimeUtilTest, TimestampsRoundTripInTheirPackedDecimalForm) {
  const DateTime def(2000, 1, 1);
  EXPECT_EQ(TimeUtil::ReadTimeStamp("never_written", def), def);
  EXPECT_EQ(TimeUtil::FirstTime(), DateTime(1970, 1, 1));

  const DateTime deadline = TimeUtil::Now().AddSeconds(1800);
  TimeUtil::WriteTimeStamp("ts_wait_pack", deadline);
  // A local time is stored as UTC ticks of 100 ns with the top bit set, hence the negative number.
  // Adding 2^63 gives 639087066000000000, which is 02:30 UTC, or the 09:30 local that the deadline
  // stands for.
  EXPECT_EQ(Prefs::GetString("ts_wait_pack"), "-8584284970854775808");
  EXPECT_EQ(TimeUtil::ReadTimeStamp("ts_wait_pack", def), deadline);
  EXPECT_EQ(TimeUtil::ReadTimeStamp("ts_wait_pack", def).Kind(), DateTimeKind::Local);

  TimeUtil::WriteTimeStamp("first", TimeUtil::FirstTime());
  // This time is not local, so its ticks are written as they are, with no top bit and no shift of
  // zone.
  EXPECT_EQ(Prefs::GetString("first"), "621355968000000000");
  EXPECT_EQ(TimeUtil::ReadTimeStamp("first", def), TimeUtil::FirstTime());
}

TEST_F(TimeUtilTest, AnUnreadableTimestampGivesTheDefaultAndALogLine) {
  const DateTime def(2000, 1, 1);
  // Parsing is strict: trailing letters, a leading space and numbers past 64 bits are all refused.
  // The last text does fit 64 bits and fails on its range instead.
  for (const char* text : {"0", "", "abc", "12x", " 5", "99999999999999999999",
                           "4611686018427387903"}) {  // ticks beyond 9999-12-31
    Prefs::SetString("ts_event_lc", text);
    test_support::LogCapture log;
    EXPECT_EQ(TimeUtil::ReadTimeStamp("ts_event_lc", def), def) << text;
    // Compares both ways: "0" must give the default silently, and each of the others must name the
    // key in the log.
    EXPECT_EQ(log.Contains("ts_event_lc"), std::string(text) != "0") << text;
  }
}

// The real web client against a server on this machine.
class TimeUtilOverHttpTest : public TimeUtilTest {
 protected:
  void SetUp() override {
    TimeUtilTest::SetUp();
    // Comes after the base set-up, so that the real client is the one in place when a test builds
    // its TimeUtil.
    platform::Web::Install(std::make_unique<platform::CurlWebClient>());
    server_.Serve("/good", std::string("Date: ") + kStartAsHttpDate + "\r\n");
    server_.Serve("/missing", "Server: test\r\n");
    server_.Serve("/empty", "Date: \r\n");
    server_.Serve("/malformed", "Date: 2026-03-10 02:00:00\r\n");
    // Held back for six seconds, longer than the four the request allows, with a date that would
    // otherwise be accepted.
    server_.Serve("/slow", std::string("Date: ") + kStartAsHttpDate + "\r\n", 6.0);
  }
  void TearDown() override {
    platform::Web::InstallFake();  // joins the worker before the server goes
    TimeUtilTest::TearDown();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it is there for as long
  // as the real client may be using it.
  test_support::TestHttpServer server_;
};

TEST_F(TimeUtilOverHttpTest, OnlyAGoodDateHeaderGivesTheNetworkTime) {
  const std::pair<const char*, bool> cases[] = {
      {"/good", true}, {"/missing", false}, {"/empty", false}, {"/malformed", false}};
  for (const auto& [path, expected] : cases) {
    TimeUtil time(server_.Url(path));
    ASSERT_TRUE(test_support::PumpUntil([&] { return time.IsRequestFinished(); }, 10)) << path;
    // Asks the object and not the static time, which still holds the value from "/good" when the
    // later paths run.
    EXPECT_EQ(time.hasTimeGoogle, expected) << path;
    if (expected) {
      EXPECT_EQ(TimeUtil::GoogleTimeGMT, DateTime(2026, 3, 10, 2, 0, 0));
    }
  }
}

TEST_F(TimeUtilOverHttpTest, AnAnswerPastTheFourSecondTimeOutIsNoAnswer) {
  TimeUtil time(server_.Url("/slow"));
  // The ten-second limit leaves room for the four-second time-out. A request that gave up counts
  // as finished too, so this alone does not mean that a time was received.
  ASSERT_TRUE(test_support::PumpUntil([&] { return time.IsRequestFinished(); }, 10));
  EXPECT_FALSE(time.hasTimeGoogle);
  // Exact equality works although real seconds have passed, because the fake clock moves only when
  // a test moves it.
  EXPECT_EQ(TimeUtil::Now(), kStartLocal);
}

}  // namespace
