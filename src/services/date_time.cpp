/*
 * Stores a date-time as a clamped count of 100 ns ticks plus a kind, and derives everything else
 * from that count. Calendar fields come from whole days handed to std::chrono, clock fields from
 * division and remainder. Construction from parts, ticks or text ends in FromTicks, so a stored
 * count stays within 0 to MaxTicks. Conversions between local and UTC, and the packed form of a
 * local time, read the platform's UTC offset at the moment of the call, so one packed value can
 * unpack to another wall time once the offset changes.
 */
#include "services/date_time.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/clock.hpp"

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

constexpr uint64_t kKindShift = 62;
// MaxTicks is about 3.16e18 and 2^62 about 4.61e18, so a valid count never reaches into the two
// kind bits.
constexpr uint64_t kTicksMask = (uint64_t{1} << kKindShift) - 1;
constexpr uint64_t kLocalMask = uint64_t{1} << 63;
constexpr int64_t kTicksCeiling = int64_t{1} << kKindShift;

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t Clamp(int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
  return ticks;
}

// NaN counts as no time at all. The cut-offs at 4e18 lie beyond MaxTicks but inside int64, so
// llround never gets a value it cannot represent.
int64_t SecondsToTicks(double seconds) {
  if (std::isnan(seconds)) return 0;
  const double ticks = seconds * static_cast<double>(DateTime::TicksPerSecond);
  // Anything beyond the whole range clamps the same way.
  if (ticks >= 4e18) return INT64_MAX;
  if (ticks <= -4e18) return INT64_MIN;
  return std::llround(ticks);
}

int64_t OffsetTicks() {
  return int64_t{platform::Clocks::Get().UtcOffsetSeconds()} * DateTime::TicksPerSecond;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  return TimeSpan(SecondsToTicks(seconds));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind) {
  // On failure the member defaults stay, so the kind is Unspecified too, whatever was passed.
  if (const auto made = Create(year, month, day, hour, minute, second, kind)) *this = *made;
}

std::optional<DateTime> DateTime::Create(int year, int month, int day, int hour, int minute,
                                         int second, DateTimeKind kind) {
  using namespace std::chrono;
  // Checked before the chrono types see them, since those hold month and day in narrow fields
  // where a large value would not survive.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                            std::chrono::day{unsigned(day)}};
  // The day passed 1 to 31 but may not exist in its month, such as 30 February.
  if (!date.ok()) return std::nullopt;
  const int64_t days = sys_days{date}.time_since_epoch().count() + kDaysToUnixEpoch;
  return FromTicks(
      days * TicksPerDay + (int64_t{hour} * 3600 + minute * 60 + second) * TicksPerSecond, kind);
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
  DateTime t;
  t.m_Ticks = Clamp(ticks);
  t.m_Kind = kind;
  return t;
}

DateTime DateTime::FromUnixMicros(int64_t micros, DateTimeKind kind) {
  constexpr int64_t kLimit = (MaxTicks - UnixEpochTicks) / 10;
  // Both limits are tested before the multiplication by 10, which could otherwise overflow int64.
  if (micros > kLimit) return FromTicks(MaxTicks, kind);
  if (micros < -UnixEpochTicks / 10) return FromTicks(0, kind);
  return FromTicks(UnixEpochTicks + micros * 10, kind);
}

DateTime::Civil DateTime::ToCivil() const {
  using namespace std::chrono;
  // Whole days since 0001-01-01, rebased to 1970: day 719162 becomes 0, which is 1970-01-01.
  const year_month_day date{sys_days{days{m_Ticks / TicksPerDay - kDaysToUnixEpoch}}};
  return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

int DateTime::Year() const {
  return ToCivil().year;
}
int DateTime::Month() const {
  return ToCivil().month;
}
int DateTime::Day() const {
  return ToCivil().day;
}

int DateTime::DayOfYear() const {
  const int year = Year();
  // Whole days since 1 January, plus one: any time on 1 February gives 31 + 1 = 32.
  return static_cast<int>((m_Ticks - DateTime(year, 1, 1).m_Ticks) / TicksPerDay) + 1;
}

Weekday DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<Weekday>((m_Ticks / TicksPerDay + 1) % 7);
}

int DateTime::Hour() const {
  return static_cast<int>(m_Ticks / (TicksPerSecond * 3600) % 24);
}
int DateTime::Minute() const {
  return static_cast<int>(m_Ticks / (TicksPerSecond * 60) % 60);
}
int DateTime::Second() const {
  return static_cast<int>(m_Ticks / TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
  return static_cast<int>(m_Ticks / (TicksPerSecond / 1000) % 1000);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Both sides are bounded well inside int64 once the span is clamped to the range's width.
  const int64_t span = ticks > MaxTicks ? MaxTicks : (ticks < -MaxTicks ? -MaxTicks : ticks);
  return FromTicks(m_Ticks + span, m_Kind);
}

DateTime DateTime::AddSeconds(double seconds) const {
  return AddTicks(SecondsToTicks(seconds));
}

DateTime DateTime::AddDays(double days) const {
  return AddTicks(SecondsToTicks(days * 86400.0));
}

DateTime DateTime::ToUniversalTime() const {
  if (m_Kind == DateTimeKind::Utc) return *this;
  return FromTicks(m_Ticks - OffsetTicks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (m_Kind == DateTimeKind::Local) return *this;
  return FromTicks(m_Ticks + OffsetTicks(), DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
  switch (m_Kind) {
    case DateTimeKind::Utc:
      return static_cast<int64_t>(static_cast<uint64_t>(m_Ticks) | (uint64_t{1} << kKindShift));
    case DateTimeKind::Local: {
      // Computed without ToUniversalTime, which would clamp a negative result to 0 and lose the
      // time.
      int64_t utc = m_Ticks - OffsetTicks();
      // Just after 0001-01-01 east of Greenwich the UTC ticks are negative; they wrap into the
      // top of the 62-bit range, which FromBinary undoes.
      if (utc < 0) utc += kTicksCeiling;
      return static_cast<int64_t>(static_cast<uint64_t>(utc) | kLocalMask);
    }
    case DateTimeKind::Unspecified:
      break;
  }
  return m_Ticks;
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
  const uint64_t bits = static_cast<uint64_t>(data);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  if (bits & kLocalMask) {
    // Real counts end far below this last day of the 62-bit range, so a count here is a wrapped
    // negative. At seven hours ahead of UTC, local tick 0 is packed as 2^62 − 252,000,000,000;
    // this gives −252,000,000,000 and the offset brings back 0.
    if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
    ticks += OffsetTicks();
    // A day of slack at both ends, because the offset may have changed since packing; FromTicks
    // then clamps what overshoots.
    if (ticks < -TicksPerDay || ticks > MaxTicks + TicksPerDay) return std::nullopt;
    return FromTicks(ticks, DateTimeKind::Local);
  }
  if (ticks > MaxTicks) return std::nullopt;
  // The top bit is clear here, so the shifted value is 0 or 1.
  return FromTicks(ticks,
                   (bits >> kKindShift) == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::string DateTime::ToIsoString() const {
  const Civil c = ToCivil();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                Minute(), Second());
  return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text, DateTimeKind kind) {
  const auto seconds = platform::ParseIsoWallSeconds(text);
  if (!seconds) return std::nullopt;
  return FromTicks(UnixEpochTicks + *seconds * TicksPerSecond, kind);
}

std::optional<DateTime> DateTime::ParseHttpDate(std::string_view s) {
  // "Tue, 15 Nov 1994 08:12:31 GMT"
  if (s.size() != 29 || s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' ||
      s.substr(25) != " GMT")
    return std::nullopt;
  int month = 0;
  for (size_t i = 0; i < kMonthNames.size(); ++i) {
    if (s.substr(8, 3) == kMonthNames[i]) month = static_cast<int>(i) + 1;
  }
  if (month == 0) return std::nullopt;
  // Reordered into the wall-time form, whose reader checks the digits and the ranges.
  char iso[64];
  // The precisions cut fixed slices out of a text that need not be null-terminated; the sample
  // becomes 1994-11-15T08:12:31, 19 characters.
  std::snprintf(iso, sizeof iso, "%.4s-%02d-%.2sT%.8s", s.data() + 12, month, s.data() + 5,
                s.data() + 17);
  auto time = ParseIso(std::string_view(iso, 19), DateTimeKind::Utc);
  if (!time || kDayNames[static_cast<size_t>(time->DayOfWeek())] != s.substr(0, 3))
    return std::nullopt;
  return time;
}
