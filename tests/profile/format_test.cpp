/*
 * Pins the exact texts that players see for amounts of gold and for spans of time. Each test walks
 * a table of inputs and expected strings and prints the failing input, so one wrong row does not
 * hide the others. The number formatter is reached through the singleton registry, while the time
 * functions are static and need no object. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "services/format_number.hpp"
#include "services/time_format.hpp"

namespace {

const FormatNumber& Numbers() {
  return Singleton<FormatNumber>::Instance();
}

TEST(FormatNumber, SeparatesGroupsOfThreeDigits) {
  // The two ends of the 64-bit range are here because INT64_MIN has no positive counterpart: a
  // formatter that simply negates its input would overflow on it. -100000 checks that no separator
  // lands between the sign and the first full group.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.000"},
      {15000, "15.000"},
      {999999, "999.999"},
      {1000000, "1.000.000"},
      {80000000, "80.000.000"},
      {123456789012, "123.456.789.012"},
      {INT64_MAX, "9.223.372.036.854.775.807"},
      {-15000, "-15.000"},
      {-100000, "-100.000"},
      {INT64_MIN, "-9.223.372.036.854.775.808"},
  };
  for (const auto& [amount, text] : cases) {
    EXPECT_EQ(Numbers().FormatAddChar(amount, "."), text) << amount;
  }
  EXPECT_EQ(Numbers().FormatAddChar(int32_t{2147483647}, "."), "2.147.483.647");
  EXPECT_EQ(Numbers().FormatAddChar(int32_t{5}, "."), "5");
  EXPECT_EQ(Numbers().FormatAddChar(int64_t{1234567}, ","), "1,234,567");
}

TEST(FormatNumber, ShortFormsCutTheDigitAfterThePoint) {
  // Digits are cut, never rounded: 1950 is 1.95K and shows as 1.9K, and 999999 stays at 999.9K
  // instead of becoming 1M. A zero after the point is dropped together with the point, so 1050
  // gives 1K.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1050, "1K"},
      {1950, "1.9K"},
      {10000, "10K"},
      {15500, "15.5K"},
      {200000, "200K"},
      {999999, "999.9K"},
      {1000000, "1M"},
      {1500000, "1.5M"},
      {80000000, "80M"},
      {999999999, "999.9M"},
      {1000000000, "1B"},
      {12345678901, "12.3B"},
      {100000000000, "100B"},
      {123456789012, "123.4B"},
      {-1950, "-1.9K"},
  };
  for (const auto& [amount, text] : cases) {
    EXPECT_EQ(Numbers().FormatShorter(amount), text) << amount;
  }
  EXPECT_EQ(Numbers().FormatShorter(int32_t{5000}), "5K");
  EXPECT_EQ(Numbers().FormatShorter(int32_t{2147483647}), "2.1B");
}

TEST(TimeFormat, CountdownTextsInVietnamese) {
  // From one day on the seconds are left out: 86400 + 3661 is 1 day, 1 hour, 1 minute and 1
  // second, and the text ends at the minutes. The leading unit is not padded, except when seconds
  // stand alone. Negative spans read as zero.
  const std::pair<double, const char*> cases[] = {
      {0, "00 giây"},
      {5, "05 giây"},
      {59, "59 giây"},
      {59.9994, "59 giây"},
      {59.9996, "1 phút 00 giây"},  // whole milliseconds first
      {60, "1 phút 00 giây"},
      {605, "10 phút 05 giây"},
      {3599, "59 phút 59 giây"},
      {3600, "1 giờ 00 phút 00 giây"},
      {3725, "1 giờ 02 phút 05 giây"},
      {36000, "10 giờ 00 phút 00 giây"},
      {86399, "23 giờ 59 phút 59 giây"},
      {86400, "1 ngày 00 giờ 00 phút"},
      {86400 + 3661, "1 ngày 01 giờ 01 phút"},
      {10 * 86400, "10 ngày 00 giờ 00 phút"},
      {-5, "00 giây"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(TimeFormat::FormatWithColon(seconds), text) << seconds;
  }
}

TEST(TimeFormat, HoursMinutesSecondsWithoutTheDays) {
  // Whole days are discarded and not carried into the hours: 86400 + 3661 seconds shows 01:01:01,
  // and exactly ten days shows the same text as zero.
  const std::pair<double, const char*> cases[] = {
      {0, "00:00:00"},          {59, "00:00:59"},     {3600, "01:00:00"},
      {3725, "01:02:05"},       {86399, "23:59:59"},  {86400 + 3661, "01:01:01"},
      {10 * 86400, "00:00:00"}, {1800.4, "00:30:00"}, {-1, "00:00:00"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(TimeFormat::FormatHour_Minute_Second(seconds), text) << seconds;
  }
}

}  // namespace
