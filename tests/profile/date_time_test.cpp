/*
 * Pins down the DateTime value type: calendar fields, refusal of impossible dates, arithmetic,
 * time zone conversion, the packed 64-bit form, and two text parsers. A value is a tick count plus
 * a kind, and comparisons ignore the kind, so tests that care about it check Kind separately. The
 * zone tests use the fake clock, whose UTC offset decides how local times convert and how packed
 * ones read back.
 */
#include "services/date_time.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "platform/clock.hpp"
#include "support/fresh_app.hpp"

namespace {

constexpr int64_t kHour = 3600 * DateTime::TicksPerSecond;

TEST(DateTime, CalendarFieldsOfADate) {
  const DateTime t(2024, 12, 31, 23, 59, 58);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 12);
  EXPECT_EQ(t.Day(), 31);
  EXPECT_EQ(t.DayOfYear(), 366);
  EXPECT_EQ(t.DayOfWeek(), Weekday::Tuesday);
  EXPECT_EQ(t.Hour(), 23);
  EXPECT_EQ(t.Minute(), 59);
  EXPECT_EQ(t.Second(), 58);
  // 739,250 whole days of 864,000,000,000 ticks, plus 86,398 seconds of 10,000,000 ticks each.
  EXPECT_EQ(t.Ticks(), 638712863980000000);
  EXPECT_EQ(t.Date(), DateTime(2024, 12, 31));
  EXPECT_DOUBLE_EQ(t.TimeOfDay().TotalSeconds(), 86398);
  EXPECT_EQ(t.ToIsoString(), "2024-12-31T23:59:58");

  EXPECT_EQ(DateTime(2025, 12, 31).DayOfYear(), 365);
  EXPECT_EQ(DateTime(2026, 1, 1).DayOfYear(), 1);
  // 31 days of January, 28 of February and one more: 2026 is not a leap year.
  EXPECT_EQ(DateTime(2026, 3, 1).DayOfYear(), 60);
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime(1970, 1, 1).DayOfWeek(), Weekday::Thursday);
  EXPECT_EQ(DateTime().DayOfWeek(), Weekday::Monday);
  // The next Monday of the league's weekly deadline, from each day of one week.
  for (int d = 0; d < 7; ++d) {
    // The cast relies on Weekday counting from Sunday as 0 to Saturday as 6, which 14 March is.
    EXPECT_EQ(static_cast<int>(DateTime(2026, 3, 8 + d).DayOfWeek()), d);  // 8 March: a Sunday
  }
}

TEST(DateTime, ImpossibleDatesAreRefused) {
  // Each row has one field out of range, such as 29 February in a common year, hour 24 or second
  // 60. Create reports it as no value, while the constructor, which cannot, falls back to
  // MinValue.
  const int cases[][6] = {{2025, 2, 29, 0, 0, 0}, {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0},
                          {2026, 13, 1, 0, 0, 0}, {2026, 4, 31, 0, 0, 0}, {2026, 1, 1, 24, 0, 0},
                          {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60}, {2026, 1, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_FALSE(DateTime::Create(c[0], c[1], c[2], c[3], c[4], c[5])) << c[0] << "-" << c[1];
    EXPECT_EQ(DateTime(c[0], c[1], c[2], c[3], c[4], c[5]), DateTime::MinValue());
  }
  EXPECT_TRUE(DateTime::Create(2024, 2, 29));
  EXPECT_TRUE(DateTime::Create(9999, 12, 31, 23, 59, 59));
}

TEST(DateTime, ArithmeticAndDifferences) {
  const DateTime t(2025, 12, 31, 23, 59, 30, DateTimeKind::Local);
  const DateTime later = t.AddSeconds(45);
  // The expected value has no kind given and still compares equal, so the kind is checked on its
  // own below.
  EXPECT_EQ(later, DateTime(2026, 1, 1, 0, 0, 15));
  EXPECT_EQ(later.Kind(), DateTimeKind::Local);
  EXPECT_EQ(later.DayOfYear(), 1);
  EXPECT_DOUBLE_EQ((later - t).TotalSeconds(), 45);
  EXPECT_DOUBLE_EQ((t - later).TotalSeconds(), -45);
  EXPECT_EQ(t.AddDays(1), DateTime(2026, 1, 1, 23, 59, 30));
  // 2025 has 365 days, so this lands on the same day one year earlier.
  EXPECT_EQ(t.AddDays(-365), DateTime(2024, 12, 31, 23, 59, 30));
  EXPECT_EQ(t.AddSeconds(0.25).Millisecond(), 250);
  EXPECT_EQ(t + TimeSpan::FromSeconds(60), t.AddSeconds(60));
  EXPECT_EQ(t - TimeSpan::FromSeconds(60), t.AddSeconds(-60));
  EXPECT_LT(t, later);
  // Comparisons look at the ticks only.
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc),
            DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Local));
  // The ends of the range hold.
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
  // 1e300 seconds is far beyond a 64-bit tick count, so the sum has to be limited before it is
  // converted to an integer. The result stops at the end of the range instead of wrapping.
  EXPECT_EQ(DateTime::MinValue().AddSeconds(1e300), DateTime::MaxValue());
  // NaN fits neither end of the range, so the time stays as it was.
  EXPECT_EQ(t.AddSeconds(std::numeric_limits<double>::quiet_NaN()), t);
}

class DateTimeZoneTest : public test_support::FreshApp {};  // UTC+7 on the fake clock

TEST_F(DateTimeZoneTest, ConversionsUseTheDevicesCurrentOffset) {
  const DateTime local(2026, 3, 10, 9, 0, 0, DateTimeKind::Local);
  const DateTime utc = local.ToUniversalTime();
  // 09:00 at UTC+7 is 02:00 UTC.
  EXPECT_EQ(utc, DateTime(2026, 3, 10, 2, 0, 0));
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc.ToUniversalTime(), utc);
  EXPECT_EQ(utc.ToLocalTime(), local);
  EXPECT_EQ(local.ToLocalTime(), local);
}

TEST_F(DateTimeZoneTest, PackedFormKeepsTicksAndKindAndLocalTimesAsUtc) {
  const DateTime local(2026, 3, 10, 9, 0, 0, DateTimeKind::Local);
  const int64_t utcTicks = 639087048000000000;  // 2026-03-10 02:00:00
  // The two top bits hold the kind and the rest the ticks. A local time is stored as its UTC ticks
  // with the sign bit set, that is utcTicks minus 2^63; a UTC time adds 2^62; a time without a
  // kind is the bare tick count.
  EXPECT_EQ(local.ToBinary(), -8584284988854775808);
  EXPECT_EQ(DateTime(2026, 3, 10, 2, 0, 0, DateTimeKind::Utc).ToBinary(), 5250773066427387904);
  EXPECT_EQ(DateTime(2026, 3, 10, 2).ToBinary(), utcTicks);

  // 03:00 local on the first day of year 1 is four hours before tick zero in UTC, so the packed
  // form must carry a negative UTC time and still restore it. MaxValue covers the other end.
  for (const DateTime& t :
       {local, DateTime(2026, 3, 10, 2, 0, 0, DateTimeKind::Utc), DateTime(1970, 1, 1),
        DateTime(1, 1, 1, 3, 0, 0, DateTimeKind::Local), DateTime::MaxValue()}) {
    const auto back = DateTime::FromBinary(t.ToBinary());
    ASSERT_TRUE(back) << t.ToIsoString();
    EXPECT_EQ(*back, t) << t.ToIsoString();
    EXPECT_EQ(back->Kind(), t.Kind()) << t.ToIsoString();
  }
  // No kind bits are set here, so this reads as a plain tick count one past the last valid one.
  EXPECT_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1));

  // A local time reads back in the offset the device has now.
  const int64_t stored = local.ToBinary();
  platform::Clocks::GetFake()->SetUtcOffset(9 * 3600);
  // The stored instant is 02:00 UTC, which was 09:00 at UTC+7 and reads as 11:00 at UTC+9.
  EXPECT_EQ(DateTime::FromBinary(stored)->Ticks(), local.Ticks() + 2 * kHour);
}

TEST(DateTime, ReadsTheDateOfWebHeadersExactly) {
  const auto t = DateTime::ParseHttpDate("Tue, 15 Nov 1994 08:12:31 GMT");
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, DateTime(1994, 11, 15, 8, 12, 31));
  EXPECT_EQ(t->Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::ParseHttpDate("Tue, 22 Dec 2026 10:00:00 GMT"),
            DateTime(2026, 12, 22, 10, 0, 0));
  // The parser takes one fixed layout: exact letter case, two-digit day, four-digit year, GMT, and
  // no blanks around it. Well-formed text is refused too when the date cannot exist or the weekday
  // does not match it.
  for (const char* bad : {"", "garbage", "Tue, 15 Nov 1994 08:12:31 UTC",
                          "Wed, 15 Nov 1994 08:12:31 GMT",  // not that date's day
                          "tue, 15 Nov 1994 08:12:31 GMT", "Tue, 15 nov 1994 08:12:31 GMT",
                          "Tue, 5 Nov 1994 08:12:31 GMT", "Tue, 15 Nov 94 08:12:31 GMT",
                          "Tue 15 Nov 1994 08:12:31 GMT", " Tue, 15 Nov 1994 08:12:31 GMT",
                          "Tue, 15 Nov 1994 08:12:31 GMT ", "Tue, 15 Nov 1994 24:12:31 GMT",
                          "Tue, 31 Feb 1994 08:12:31 GMT", "Tuesday, 15-Nov-94 08:12:31 GMT",
                          "Tue Nov 15 08:12:31 1994", "Tue, 15 Nov 1994 08:12:3x GMT",
                          "Mon, 01 Jan 0000 00:00:00 GMT"}) {
    EXPECT_FALSE(DateTime::ParseHttpDate(bad)) << bad;
  }
}

TEST(DateTime, ReadsWallTimes) {
  EXPECT_EQ(DateTime::ParseIso("2026-12-22T23:59:30"), DateTime(2026, 12, 22, 23, 59, 30));
  EXPECT_EQ(DateTime::ParseIso("2026-12-22T23:59:30", DateTimeKind::Local)->Kind(),
            DateTimeKind::Local);
  // A date without a time of day is not accepted, nor is midnight assumed for it.
  EXPECT_FALSE(DateTime::ParseIso("2026-12-22"));
}

}  // namespace
