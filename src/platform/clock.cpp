/*
 * Reads the machine's clocks and provides a fake clock that moves only by explicit calls.
 * FakeClock keeps its times in whole nanoseconds, and each movement in seconds passes through
 * ToNanos, which carries the leftover fraction to the next call. ParseIsoWallSeconds turns text
 * into seconds since 1970; it serves the plausibility check, the fake clock's default start and
 * SetDeviceLocal.
 */
#include "platform/clock.hpp"

#include <time.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <random>
#include "build_settings.hpp"

namespace platform {
namespace {

int64_t ReadClockMicros(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

// Empty when the file cannot be read, which the Clock interface defines as an unknown boot.
std::string ReadBootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
  return id;
}

// Reads exactly `width` digits at `pos`.
bool Digits(std::string_view s, size_t pos, size_t width, int& out) {
  if (pos + width > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

// The shape is checked before the digits, so the fixed positions below are within the text.
std::optional<int64_t> ParseIsoWallSeconds(std::string_view s) {
  int y, mo, d, h, mi, sec;
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') ||
      s[13] != ':' || s[16] != ':')
    return std::nullopt;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
      !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, sec))
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  // date.ok() refuses days such as 02-30. A leap second, written as 60, is refused too.
  if (y < 1 || !date.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  const int64_t days = sys_days{date}.time_since_epoch().count();
  // 1970-01-02T00:00:01 gives 1 * 86400 + 1 = 86401.
  return days * 86400 + h * 3600 + mi * 60 + sec;
}

bool IsPlausibleUtcMicros(int64_t micros) {
  static const int64_t floor = [] {
    const auto s = ParseIsoWallSeconds(std::string(build_settings::kBuildDate) + "T00:00:00");
    // A build date that does not parse puts the floor at 1970.
    return s ? *s : 0;
  }();
  // 50 calendar years, leap days included.
  constexpr int64_t kSpan = int64_t{PLAUSIBLE_YEARS} * 36525 / 100 * 86400;
  // Compared in whole seconds; both ends of the span count as plausible.
  const int64_t seconds = micros / 1'000'000;
  return seconds >= floor && seconds <= floor + kSpan;
}

int LatestPlausibleYear() {
  int year = 0;
  // Reads at most the four leading year digits: 2026 gives 2076.
  for (int i = 0; i < 4 && build_settings::kBuildDate[i]; ++i) {
    year = year * 10 + (build_settings::kBuildDate[i] - '0');
  }
  return year + PLAUSIBLE_YEARS;
}

SystemClock::SystemClock()
    : boot_id_(ReadBootId()), start_boot_micros_(ReadClockMicros(CLOCK_BOOTTIME)) {}

int64_t SystemClock::DeviceUtcMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::UtcOffsetSeconds() const {
  const time_t now = time(nullptr);
  tm local{};
  // An offset that cannot be read counts as UTC.
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

int64_t SystemClock::BootMicros() const {
  return ReadClockMicros(CLOCK_BOOTTIME);
}

// Measured on the boot clock, so it does not jump when the user moves the device clock, but it
// does include time spent suspended.
double SystemClock::SecondsSinceStart() const {
  return static_cast<double>(ReadClockMicros(CLOCK_BOOTTIME) - start_boot_micros_) / 1e6;
}

// 02:00 UTC plus the 7-hour offset is 09:00 local.
FakeClock::FakeClock()
    : FakeClock((*ParseIsoWallSeconds("2026-03-10T02:00:00")) * 1'000'000, 7 * 3600,
                int64_t{1000} * 1'000'000, "fake-boot") {}

FakeClock::FakeClock(int64_t device_utc_micros, int32_t utc_offset_seconds, int64_t boot_micros,
                     std::string boot_id)
    : device_utc_ns_(device_utc_micros * 1000),
      utc_offset_seconds_(utc_offset_seconds),
      boot_ns_(boot_micros * 1000),
      boot_id_(std::move(boot_id)) {}

FakeClock FakeClock::StartingNow(std::string boot_id) {
  // The boot clock starts at zero, which keeps headless runs repeatable; the device clock is
  // the one reading taken from the machine.
  if (boot_id.empty()) {
    std::random_device os;
    char id[32];
    // Two 32-bit draws make 16 hex digits; with the prefix and the ending zero that is 27
    // characters, which fits.
    std::snprintf(id, sizeof id, "fake-boot-%08x%08x", os(), os());
    boot_id = id;
  }
  const SystemClock machine;
  return FakeClock(machine.DeviceUtcMicros(), machine.UtcOffsetSeconds(), 0, std::move(boot_id));
}

int64_t FakeClock::ToNanos(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  // Whole nanoseconds, the fractions carried over: a frame of 1/60 s is no whole number of
  // them, and rounding each frame would drift by 72 µs an hour.
  const double exact = seconds * 1e9 + carry_ns_;
  // At 1/60 s the exact step is 16666666.67 ns: the first frame moves 16666666 and the next two
  // 16666667 each, 50 ms in all. Floor keeps the carry from 0 up to 1 for negative shifts too.
  const double whole = std::floor(exact);
  carry_ns_ = exact - whole;
  return static_cast<int64_t>(whole);
}

void FakeClock::Advance(double seconds) {
  // Converted once, so that all three clocks move by the same amount; a call for each would use up
  // the carry between them.
  const int64_t ns = ToNanos(seconds);
  device_utc_ns_ += ns;
  boot_ns_ += ns;
  since_start_ns_ += ns;
}

// The time since start stays put, which is how a suspended stretch differs from Advance.
void FakeClock::AdvanceSuspended(double seconds) {
  const int64_t ns = ToNanos(seconds);
  device_utc_ns_ += ns;
  boot_ns_ += ns;
}

void FakeClock::ShiftDevice(double seconds) {
  device_utc_ns_ += ToNanos(seconds);
}

namespace {
// Seconds since 1970 of the device clock's first and last moments.
constexpr int64_t kFirstDeviceSecond = 0;
// 64-bit nanoseconds run out at about 9223372036 s, during 2262, so 2261 is the last full year.
constexpr int64_t kLastDeviceSecond = 9'214'646'399;  // 2261-12-31 23:59:59
}  // namespace

bool FakeClock::ShiftDeviceChecked(double seconds) {
  // Tested in floating point before anything moves, because adding first could overflow the 64-bit
  // count.
  const double to = static_cast<double>(device_utc_ns_) / 1e9 + seconds;
  if (!std::isfinite(seconds) || to < kFirstDeviceSecond || to > kLastDeviceSecond) return false;
  ShiftDevice(seconds);
  return true;
}

bool FakeClock::SetDeviceLocal(std::string_view iso) {
  const auto wall = ParseIsoWallSeconds(iso);
  if (!wall) return false;
  // Limits apply to the UTC time, not the local text: at UTC+7, 1970-01-01T06:59:59 is -1 s and is
  // refused.
  const int64_t utc = *wall - utc_offset_seconds_;
  if (utc < kFirstDeviceSecond || utc > kLastDeviceSecond) return false;
  device_utc_ns_ = (*wall - utc_offset_seconds_) * int64_t{1'000'000'000};
  return true;
}

// Only the boot id and boot clock change; the device clock and the time since start run on.
void FakeClock::Reboot(std::string boot_id) {
  boot_id_ = std::move(boot_id);
  boot_ns_ = 0;
}

}  // namespace platform
