/*
 * Derives the time from a stored anchor plus the boot clock's progress, and falls back to the
 * device clock when no anchor fits. Confirm writes the anchor to the preferences as text; the
 * readings go through HoldingAnchor, which parses that text anew and checks it against the current
 * boot. The only state kept here is the last bad record reported.
 */
#include "platform/unbiased_clock.hpp"

#include <charconv>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace platform {
namespace {

// The whole text must be one decimal number: "12x" stops at the x and an overflow sets `ec`, and
// both give false. A leading '+' or space is refused too.
bool ParseInt64(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string UnbiasedClock::FormatAnchor(const Anchor& anchor) {
  return anchor.boot_id + "#" + std::to_string(anchor.boot_micros) + "#" +
         std::to_string(anchor.utc_micros);
}

std::optional<UnbiasedClock::Anchor> UnbiasedClock::ParseAnchor(const std::string& text) {
  // In "ab#50#900" the separators are at 2 and 5, so the parts are "ab", "50" and "900". A third
  // '#' would fall into the last part and fail as a number.
  const size_t first = text.find('#');
  if (first == std::string::npos || first == 0) return std::nullopt;
  const size_t second = text.find('#', first + 1);
  if (second == std::string::npos) return std::nullopt;
  Anchor anchor;
  anchor.boot_id = text.substr(0, first);
  const std::string_view rest(text);
  if (!ParseInt64(rest.substr(first + 1, second - first - 1), anchor.boot_micros) ||
      !ParseInt64(rest.substr(second + 1), anchor.utc_micros) || anchor.boot_micros < 0)
    return std::nullopt;
  // Only a confirmed network time is ever stored; anything else (a far year, a number at the
  // end of the range that the reading would overflow) is no anchor.
  if (!IsPlausibleUtcMicros(anchor.utc_micros)) return std::nullopt;
  return anchor;
}

std::optional<UnbiasedClock::Anchor> UnbiasedClock::HoldingAnchor() {
  if (!Prefs::HasKey(KEY_ANCHOR)) return std::nullopt;
  const std::string text = Prefs::GetString(KEY_ANCHOR);
  // Read every time (the store mirrors itself in memory); report a damaged record only once.
  static std::optional<std::string> last_bad;
  const auto anchor = ParseAnchor(text);
  if (!anchor) {
    if (text != last_bad) {
      logger::Error(std::string("Unbiased clock: the anchor under ") + KEY_ANCHOR +
                    " cannot be read; using the device clock");
      last_bad = text;
    }
    return std::nullopt;
  }
  const Clock& clock = Clocks::Get();
  const std::string boot = clock.BootId();
  // The boot clock starts over with each boot, so its readings compare only under the same id. One
  // below the anchor's own would make the elapsed time negative.
  if (boot.empty() || anchor->boot_id != boot || clock.BootMicros() < anchor->boot_micros)
    return std::nullopt;
  return anchor;
}

int64_t UnbiasedClock::UtcMicros() {
  const Clock& clock = Clocks::Get();
  if (const auto anchor = HoldingAnchor()) {
    // For a time T confirmed at boot reading 400, a reading of 650 gives T + 250.
    return anchor->utc_micros + (clock.BootMicros() - anchor->boot_micros);
  }
  return clock.DeviceUtcMicros();
}

int64_t UnbiasedClock::LocalMicros() {
  // Widened before the multiplication: 7200 s become 7,200,000,000 µs, more than a 32-bit int
  // holds.
  return UtcMicros() + int64_t{Clocks::Get().UtcOffsetSeconds()} * 1'000'000;
}

bool UnbiasedClock::Anchored() {
  return HoldingAnchor().has_value();
}

void UnbiasedClock::Confirm(int64_t utc_micros) {
  const Clock& clock = Clocks::Get();
  const std::string boot = clock.BootId();
  // '#' separates the anchor's fields, so an id containing one could not be parsed back. An anchor
  // stored earlier is left in place.
  if (boot.empty() || boot.find('#') != std::string::npos) {
    logger::Warn("Unbiased clock: the boot cannot be identified; it stays on the device clock");
    return;
  }
  Prefs::SetString(KEY_ANCHOR, FormatAnchor({boot, clock.BootMicros(), utc_micros}));
}

}  // namespace platform
