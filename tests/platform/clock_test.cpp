/*
 * Checks the parsing of wall times, a fake clock that moves only when told to, and a clock that
 * keeps network time through changes of the device clock. Confirming a network time ties it to the
 * current boot and boot clock, and later readings add the boot time passed since then. If that
 * anchor is missing, damaged or from another boot, readings fall back to the device clock. The
 * installed clock is shared through Clocks and the anchor text is kept in Prefs, so the anchor
 * tests run on a fixture that gives them a fake clock.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/unbiased_clock.hpp"
#include "support/fresh_app.hpp"

namespace {

using platform::Clocks;
using platform::FakeClock;
using platform::UnbiasedClock;

// Clock readings are in microseconds, while Advance, AdvanceSuspended and ShiftDevice take
// seconds.
constexpr int64_t kSecond = 1'000'000;

TEST(ParseIsoWallSeconds, ReadsWallTimesAndRefusesEverythingElse) {
  EXPECT_EQ(platform::ParseIsoWallSeconds("1970-01-01T00:00:00"), 0);
  // The text names no zone and is counted as if it were UTC; a local offset is the caller's to
  // subtract.
  EXPECT_EQ(platform::ParseIsoWallSeconds("2026-12-22T23:59:30"), 1797983970);
  EXPECT_EQ(platform::ParseIsoWallSeconds("2026-12-22 23:59:30"), 1797983970);
  EXPECT_EQ(platform::ParseIsoWallSeconds("2024-02-29T12:00:00"), 1709208000);
  // Each text breaks the format or the calendar: a missing time or seconds, a zone suffix, month
  // 13, 29 February in a common year, hour 24, minute 60, year 0, slashes, or a letter inside a
  // number.
  for (const char* bad :
       {"", "2026-12-22", "2026-12-22T23:59", "2026-12-22T23:59:30Z", "2026-13-01T00:00:00",
        "2025-02-29T00:00:00", "2026-12-22T24:00:00", "2026-12-22T23:60:00", "0000-01-01T00:00:00",
        "2026/12/22T23:59:30", "2026-1a-22T23:59:30"}) {
    EXPECT_FALSE(platform::ParseIsoWallSeconds(bad)) << bad;
  }
}

TEST(FakeClock, EachKindOfTimePassingMovesItsOwnClocks) {
  // The arguments are UTC, the zone offset in seconds, the boot clock and the boot id. From 100 s
  // and 50 s, running for 1.5 s gives 101.5 s and 51.5 s.
  FakeClock clock(100 * kSecond, 7 * 3600, 50 * kSecond, "boot");
  clock.Advance(1.5);  // running
  EXPECT_EQ(clock.DeviceUtcMicros(), 101'500'000);
  EXPECT_EQ(clock.BootMicros(), 51'500'000);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceStart(), 1.5);
  // Suspended time counts for the device and boot clocks but not for the time since start, which
  // stays at 1.5 s.
  clock.AdvanceSuspended(10);  // not running
  EXPECT_EQ(clock.DeviceUtcMicros(), 111'500'000);
  EXPECT_EQ(clock.BootMicros(), 61'500'000);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceStart(), 1.5);
  clock.ShiftDevice(-86400);  // the user moves the clock
  EXPECT_EQ(clock.DeviceUtcMicros(), 111'500'000 - 86400 * kSecond);
  EXPECT_EQ(clock.BootMicros(), 61'500'000);
  EXPECT_EQ(clock.DeviceLocalMicros(), clock.DeviceUtcMicros() + 7 * 3600 * kSecond);
}

TEST(FakeClock, SixtyFramesOfASixtiethMakeASecond) {
  FakeClock clock;
  const int64_t start = clock.DeviceUtcMicros();
  // These are 216,000 steps of 16,666.67 microseconds. Cutting each to a whole number would lose
  // 144,000 microseconds in all, so the fraction has to be carried along.
  for (int i = 0; i < 3600 * 60; ++i) clock.Advance(1.0 / 60.0);
  EXPECT_NEAR(clock.DeviceUtcMicros() - start, 3600 * kSecond, 1);
  EXPECT_NEAR(clock.SecondsSinceStart(), 3600.0, 1e-6);
}

TEST(FakeClock, SetsTheDeviceClockFromALocalWallTime) {
  FakeClock clock;
  const int64_t before = clock.DeviceUtcMicros();
  // A refused text must leave the clock as it was.
  EXPECT_FALSE(clock.SetDeviceLocal("tomorrow"));
  EXPECT_EQ(clock.DeviceUtcMicros(), before);
  ASSERT_TRUE(clock.SetDeviceLocal("2026-12-22T23:59:30"));
  EXPECT_EQ(clock.DeviceLocalMicros(), 1797983970 * kSecond);
  // The default zone is seven hours ahead of UTC, so UTC is the local time less 7 * 3600 seconds.
  EXPECT_EQ(clock.DeviceUtcMicros(), (1797983970 - 7 * 3600) * kSecond);
}

TEST(FakeClock, AHeadlessRunStartsAFreshBootAndStandsStillUntilAdvanced) {
  FakeClock& clock = Clocks::InstallFake(FakeClock::StartingNow());
  EXPECT_EQ(Clocks::GetFake(), &clock);
  const int64_t start = clock.DeviceUtcMicros();
  // A boot of its own, unlike the one before it, unless the run names its boot.
  EXPECT_EQ(clock.BootId().rfind("fake-boot-", 0), 0u) << clock.BootId();
  EXPECT_NE(clock.BootId(), FakeClock::StartingNow().BootId());
  EXPECT_EQ(FakeClock::StartingNow("boot-7").BootId(), "boot-7");
  EXPECT_EQ(clock.BootMicros(), 0);
  EXPECT_EQ(clock.SecondsSinceStart(), 0);
  EXPECT_EQ(clock.DeviceUtcMicros(), start);
  clock.Advance(2);
  EXPECT_EQ(clock.DeviceUtcMicros(), start + 2 * kSecond);
  // Clocks is shared by the whole process, so a real clock goes back in. `clock` refers to the
  // fake and is not used after this.
  Clocks::Install(std::make_unique<platform::SystemClock>());
  EXPECT_EQ(Clocks::GetFake(), nullptr);
}

TEST(SystemClock, NamesThisBoot) {
  // Without a boot id no anchor could ever hold on this machine.
  EXPECT_FALSE(platform::SystemClock().BootId().empty());
}

class UnbiasedClockTest : public test_support::FreshApp {
 protected:
  // GetFake gives null when no fake is installed, so this holds only while the fixture's fake is
  // in place.
  FakeClock& clock() { return *Clocks::GetFake(); }
};

TEST_F(UnbiasedClockTest, WithoutAnAnchorItIsTheDeviceClock) {
  EXPECT_FALSE(UnbiasedClock::Anchored());
  clock().ShiftDevice(86400);
  EXPECT_EQ(UnbiasedClock::UtcMicros(), clock().DeviceUtcMicros());
  EXPECT_EQ(UnbiasedClock::LocalMicros(), clock().DeviceLocalMicros());
}

TEST_F(UnbiasedClockTest, AnchoredItCountsRealTimeWhateverTheDeviceClockDoes) {
  // Five seconds off the device clock, so that a reading taken from the wrong clock would show.
  const int64_t network = clock().DeviceUtcMicros() + 5 * kSecond;
  UnbiasedClock::Confirm(network);
  ASSERT_TRUE(UnbiasedClock::Anchored());
  EXPECT_EQ(UnbiasedClock::UtcMicros(), network);
  clock().ShiftDevice(86400);
  clock().Advance(10);
  clock().AdvanceSuspended(20);
  // Only the 10 s running and the 20 s suspended count; the day added to the device clock does
  // not.
  EXPECT_EQ(UnbiasedClock::UtcMicros(), network + 30 * kSecond);
  EXPECT_EQ(UnbiasedClock::LocalMicros(), network + (30 + 7 * 3600) * kSecond);
}

TEST_F(UnbiasedClockTest, AnAnchorOfAnotherBootDoesNotHold) {
  // The anchor is an hour behind the device clock, so the equality below can hold only if the
  // anchor is dropped.
  UnbiasedClock::Confirm(clock().DeviceUtcMicros() - 3600 * kSecond);
  clock().Reboot("another-boot");
  EXPECT_FALSE(UnbiasedClock::Anchored());
  EXPECT_EQ(UnbiasedClock::UtcMicros(), clock().DeviceUtcMicros());
}

TEST_F(UnbiasedClockTest, AnAnchorAheadOfTheBootClockDoesNotHold) {
  platform::Prefs::SetString(UnbiasedClock::KEY_ANCHOR,
                             UnbiasedClock::FormatAnchor({"fake-boot", 5000 * kSecond, 0}));
  EXPECT_FALSE(UnbiasedClock::Anchored());
}

TEST_F(UnbiasedClockTest, ADamagedAnchorFallsBackToTheDeviceClockWithOneLogLine) {
  test_support::LogCapture log;
  for (const char* bad : {"", "fake-boot", "fake-boot#12", "fake-boot#x#1", "#1#2",
                          "fake-boot#1#2#3", "fake-boot#-5#1"}) {
    platform::Prefs::SetString(UnbiasedClock::KEY_ANCHOR, bad);
    EXPECT_EQ(UnbiasedClock::UtcMicros(), clock().DeviceUtcMicros()) << bad;
    EXPECT_EQ(UnbiasedClock::UtcMicros(), clock().DeviceUtcMicros()) << bad;
  }
  // Seven texts are read twice each, yet there are seven lines and not fourteen: a text already
  // reported is not logged again.
  EXPECT_EQ(log.lines().size(), 7u);
  EXPECT_TRUE(log.Contains(UnbiasedClock::KEY_ANCHOR));
}

TEST_F(UnbiasedClockTest, TheAnchorRoundTripsThroughItsText) {
  // The odd 42 microseconds would be lost if the text were rounded to seconds or milliseconds.
  const int64_t utc = clock().DeviceUtcMicros() + 42;
  const UnbiasedClock::Anchor anchor{"a1b2-c3", 123456789, utc};
  const auto back = UnbiasedClock::ParseAnchor(UnbiasedClock::FormatAnchor(anchor));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->boot_id, "a1b2-c3");
  EXPECT_EQ(back->boot_micros, 123456789);
  EXPECT_EQ(back->utc_micros, utc);
  // Only a believable present is an anchor: not before this version, nor 50 years after it, nor
  // a number whose reading would overflow.
  for (const int64_t bad :
       {int64_t{-42}, int64_t{0}, utc + int64_t{51} * 366 * 86400 * 1'000'000, INT64_MAX}) {
    // 51 * 366 days is 18,666 days, beyond 50 years however the leap days fall.
    EXPECT_FALSE(UnbiasedClock::ParseAnchor(UnbiasedClock::FormatAnchor({"a1b2-c3", 1, bad})))
        << bad;
  }
}

}  // namespace
