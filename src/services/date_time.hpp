#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A length of time in ticks of 100 ns (a difference of two date-times).
class TimeSpan {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : m_Ticks(ticks) {}
  // Rounded to whole ticks.
  static TimeSpan FromSeconds(double seconds);

  constexpr int64_t Ticks() const { return m_Ticks; }
  constexpr double TotalSeconds() const {
    return static_cast<double>(m_Ticks) / static_cast<double>(TicksPerSecond);
  }
  constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }

  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t m_Ticks = 0;
};

// Whether a date-time is a UTC time, a local time of this device, or neither; part of the
// stored timestamp form.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class Weekday : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time of day, in ticks of 100 ns since 0001-01-01 00:00:00 (proleptic
// Gregorian), from 0001-01-01 to 9999-12-31 23:59:59.9999999, with its kind. Comparisons and
// differences look at the ticks only, whatever the kinds. Arithmetic that would leave the range
// stops at its ends.
class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
  static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  // The smallest date-time, 0001-01-01 00:00:00.
  constexpr DateTime() = default;
  // An impossible date or time of day gives the smallest date-time (use Create to tell).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> Create(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0,
                                        DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Microseconds since 1970-01-01 00:00:00 of the same wall time.
  static DateTime FromUnixMicros(int64_t micros, DateTimeKind kind);
  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return FromTicks(MaxTicks); }

  constexpr int64_t Ticks() const { return m_Ticks; }
  constexpr DateTimeKind Kind() const { return m_Kind; }
  int64_t UnixMicros() const { return (m_Ticks - UnixEpochTicks) / 10; }

  int Year() const;
  int Month() const;      // 1..12
  int Day() const;        // 1..31
  int DayOfYear() const;  // 1..366
  Weekday DayOfWeek() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // Midnight of the same day, same kind.
  DateTime Date() const { return FromTicks(m_Ticks - m_Ticks % TicksPerDay, m_Kind); }
  // The time since midnight.
  TimeSpan TimeOfDay() const { return TimeSpan(m_Ticks % TicksPerDay); }

  DateTime AddTicks(int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  // Rounded to whole ticks.
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const;

  // With the device's current UTC offset. A UTC time stays as it is in ToUniversalTime, a
  // local one in ToLocalTime; an unspecified one counts as local for the first and as UTC for
  // the second.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // The packed 64-bit form: ticks in the low 62 bits, the kind in the top two; a local time is
  // kept as its UTC ticks (device's current offset) with kind 2, which makes it negative.
  int64_t ToBinary() const;
  // Nothing when the ticks are out of range.
  static std::optional<DateTime> FromBinary(int64_t data);

  // "YYYY-MM-DDTHH:MM:SS", fractions dropped.
  std::string ToIsoString() const;
  // "YYYY-MM-DDTHH:MM:SS" (a space may stand for the "T").
  static std::optional<DateTime> ParseIso(std::string_view text,
                                          DateTimeKind kind = DateTimeKind::Unspecified);
  // The date of web response headers, exactly "ddd, dd MMM yyyy HH:mm:ss 'GMT'" with English
  // day and month names (Tue, 15 Nov 1994 08:12:31 GMT), as UTC. Nothing for any other text,
  // an impossible date, or a day name that is not the date's.
  static std::optional<DateTime> ParseHttpDate(std::string_view text);

  friend constexpr bool operator==(const DateTime& a, const DateTime& b) {
    return a.m_Ticks == b.m_Ticks;
  }
  friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) {
    return a.m_Ticks <=> b.m_Ticks;
  }
  friend TimeSpan operator-(const DateTime& a, const DateTime& b) {
    return TimeSpan(a.m_Ticks - b.m_Ticks);
  }
  friend DateTime operator+(const DateTime& a, TimeSpan b) { return a.Add(b); }
  friend DateTime operator-(const DateTime& a, TimeSpan b) {
    return a.AddTicks(b.Ticks() == INT64_MIN ? INT64_MAX : -b.Ticks());
  }

 private:
  struct Civil {
    int year;
    int month;
    int day;
  };
  Civil ToCivil() const;

  int64_t m_Ticks = 0;
  DateTimeKind m_Kind = DateTimeKind::Unspecified;
};
