#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts of gold, diamond and ticket amounts. No state; reached through Singleton.
class FormatNumber {
 public:
  // The amount with `separator` between groups of three digits: 15000 gives 15.000 with ".".
  // A negative amount keeps its sign in front (callers normally put the sign themselves).
  std::string FormatAddChar(int64_t amount, std::string_view separator) const;
  std::string FormatAddChar(int32_t amount, std::string_view separator) const;
  // The short form with K, M or B and at most one digit after the point, cut, not rounded:
  // 1950 gives 1.9K, 1050 gives 1K, 80000000 gives 80M; below 1000 the plain number.
  std::string FormatShorter(int64_t amount) const;
  std::string FormatShorter(int32_t amount) const;
};
