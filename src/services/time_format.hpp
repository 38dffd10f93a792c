#pragma once

#include <string>

// Countdown texts of the panels. A negative or non-finite duration reads as 0.
class TimeFormat {
 public:
  // Vietnamese, from the largest unit the duration reaches down to two or three units:
  // "1 ngày 01 giờ 01 phút", "1 giờ 02 phút 05 giây", "5 phút 00 giây", "05 giây".
  static std::string FormatWithColon(double seconds);
  // "HH:MM:SS", whole days dropped: 3725 gives "01:02:05".
  static std::string FormatHour_Minute_Second(double seconds);
};
