#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/service_slot.hpp"

// The clocks the game can read: the device's wall clock (which the user may move), the elapsed
// time since boot (which the user cannot), and the time since the application started. Trusted
// time is built on these (profile/time_util); nothing else in the game reads a clock directly.
namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // The device clock as UTC, in microseconds since 1970-01-01 00:00:00.
  virtual int64_t DeviceUtcMicros() const = 0;
  // The device's current local-minus-UTC difference in seconds (+25200 in Vietnam).
  virtual int32_t UtcOffsetSeconds() const = 0;
  // Elapsed time since boot, suspend included, in microseconds; never moved by clock changes.
  virtual int64_t BootMicros() const = 0;
  // Names the current boot; empty when unknown (then no boot-anchored time can be trusted).
  virtual std::string BootId() const = 0;
  // Seconds since the application started.
  virtual double SecondsSinceStart() const = 0;

  int64_t DeviceLocalMicros() const {
    return DeviceUtcMicros() + int64_t{UtcOffsetSeconds()} * 1'000'000;
  }
};

// The machine's clocks: the system clock, the time zone's offset, CLOCK_BOOTTIME and
// /proc/sys/kernel/random/boot_id.
class SystemClock final : public Clock {
 public:
  SystemClock();
  int64_t DeviceUtcMicros() const override;
  int32_t UtcOffsetSeconds() const override;
  int64_t BootMicros() const override;
  std::string BootId() const override { return boot_id_; }
  double SecondsSinceStart() const override;

 private:
  std::string boot_id_;
  int64_t start_boot_micros_;
};

// Clocks that move only when told: tests, and headless runs, where they advance with game time
// and never with the wall clock.
class FakeClock final : public Clock {
 public:
  // 2026-03-10 09:00:00 local time in UTC+7, 1000 s after boot, just started.
  FakeClock();
  FakeClock(int64_t device_utc_micros, int32_t utc_offset_seconds, int64_t boot_micros,
            std::string boot_id);
  // A boot whose device clock and offset start at the machine's (a headless run): the boot
  // named `boot_id`, or a fresh one with an id of its own when it is empty, so that no run
  // takes its time from an anchor another run left in the same data folder.
  static FakeClock StartingNow(std::string boot_id = {});

  int64_t DeviceUtcMicros() const override { return device_utc_ns_ / 1000; }
  int32_t UtcOffsetSeconds() const override { return utc_offset_seconds_; }
  int64_t BootMicros() const override { return boot_ns_ / 1000; }
  std::string BootId() const override { return boot_id_; }
  double SecondsSinceStart() const override { return static_cast<double>(since_start_ns_) / 1e9; }

  // Time passes while the application runs: every clock moves.
  void Advance(double seconds);
  // Time passes while the application does not run: the device and boot clocks move.
  void AdvanceSuspended(double seconds);
  // The user moves the device clock; nothing else changes.
  void ShiftDevice(double seconds);
  // The same, refused (false) when the clock would leave DEVICE_YEARS.
  bool ShiftDeviceChecked(double seconds);
  // The years a fake device clock holds (its nanoseconds since 1970 in 64 bits).
  static constexpr int FIRST_DEVICE_YEAR = 1970;
  static constexpr int LAST_DEVICE_YEAR = 2261;
  // Sets the device clock to a local wall time "YYYY-MM-DDTHH:MM:SS" (a space may stand for
  // the "T"); false, and nothing changes, when the text is not such a time of those years.
  bool SetDeviceLocal(std::string_view iso);
  void SetDeviceUtcMicros(int64_t micros) { device_utc_ns_ = micros * 1000; }
  void SetUtcOffset(int32_t seconds) { utc_offset_seconds_ = seconds; }
  // A new boot: the boot clock restarts near zero under a new id.
  void Reboot(std::string boot_id);

 private:
  int64_t device_utc_ns_;
  int32_t utc_offset_seconds_;
  int64_t boot_ns_;
  std::string boot_id_;
  int64_t since_start_ns_ = 0;
  double carry_ns_ = 0;

  int64_t ToNanos(double seconds);
};

// Seconds since 1970-01-01 00:00:00 of the wall time "YYYY-MM-DDTHH:MM:SS" (or with a space),
// read as if it were UTC; nothing for any other text or an impossible date.
std::optional<int64_t> ParseIsoWallSeconds(std::string_view iso);

// Whether a time (UTC µs since 1970) can be a real present: not before the build date of the
// game and at most PLAUSIBLE_YEARS after it. Network answers and anchors outside are not
// believed.
inline constexpr int PLAUSIBLE_YEARS = 50;
bool IsPlausibleUtcMicros(int64_t micros);
// The last calendar year of that span.
int LatestPlausibleYear();

// The clock the game reads, reached from everywhere.
class Clocks : public ServiceSlot<Clock, SystemClock, FakeClock> {};

}  // namespace platform
