#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A clock that keeps counting real elapsed time whatever the device clock does. It is anchored
// to the last network-confirmed time: the UTC time and the boot clock's reading at that moment,
// stored with the boot's id. Within that boot it reads anchor + boot time elapsed since, so a
// moved device clock does not move it; where no anchor holds (none yet, another boot, a
// damaged record) it reads the device clock.
namespace platform {

class UnbiasedClock {
 public:
  // The preference key of the anchor: "<boot id>#<boot clock µs>#<UTC µs since 1970>".
  static constexpr const char* KEY_ANCHOR = "unbiased_clock_anchor";

  struct Anchor {
    std::string boot_id;
    int64_t boot_micros = 0;
    int64_t utc_micros = 0;
  };

  // The clock's time as UTC, in microseconds since 1970-01-01 00:00:00.
  static int64_t UtcMicros();
  // Its local time: UTC plus the device's current offset.
  static int64_t LocalMicros();
  // Whether an anchor holds in this boot (otherwise the readings are the device clock's).
  static bool Anchored();
  // Anchors the clock to a network-confirmed UTC time, now.
  static void Confirm(int64_t utc_micros);

  static std::string FormatAnchor(const Anchor& anchor);
  static std::optional<Anchor> ParseAnchor(const std::string& text);

 private:
  static std::optional<Anchor> HoldingAnchor();
};

}  // namespace platform
