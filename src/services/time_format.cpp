/*
 * Both formatters split a duration once into days, hours, minutes and seconds, then join those
 * parts as text, zero-padded to two digits where the format asks for it.
 */
#include "services/time_format.hpp"

#include <cmath>
#include <cstdint>

namespace {

struct Parts {
  int64_t days;
  int64_t hours;  // 0..23
  int64_t minutes;
  int64_t seconds;
};

Parts Split(double seconds) {
  // Whole milliseconds first, as the durations are kept; far beyond any countdown is capped.
  double ms = std::isfinite(seconds) ? std::round(seconds * 1000.0) : 0.0;
  if (ms < 0) ms = 0;
  // Capping before the cast keeps the value inside int64_t; converting a larger double would be
  // undefined.
  if (ms > 1e15) ms = 1e15;
  // Rounding came first, so 59.9996 s is 60000 ms and reads as a full minute, while 59.9 s still
  // truncates to 59.
  const int64_t total = static_cast<int64_t>(ms) / 1000;
  return {total / 86400, total / 3600 % 24, total / 60 % 60, total % 60};
}

std::string Two(int64_t n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::string TimeFormat::FormatWithColon(double seconds) {
  const Parts p = Split(seconds);
  if (p.days >= 1) {
    return std::to_string(p.days) + " ngày " + Two(p.hours) + " giờ " + Two(p.minutes) + " phút";
  }
  if (p.hours >= 1) {
    return std::to_string(p.hours) + " giờ " + Two(p.minutes) + " phút " + Two(p.seconds) + " giây";
  }
  if (p.minutes >= 1) return std::to_string(p.minutes) + " phút " + Two(p.seconds) + " giây";
  return Two(p.seconds) + " giây";
}

std::string TimeFormat::FormatHour_Minute_Second(double seconds) {
  const Parts p = Split(seconds);
  return Two(p.hours) + ":" + Two(p.minutes) + ":" + Two(p.seconds);
}
