#pragma once

#include <limits>
#include <type_traits>

// Arithmetic for stored counters and amounts, which stop at the ends of their type instead of
// wrapping around.
namespace engine {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T>);
  T sum{};
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }
  return sum;
}

template <class T>
constexpr T SaturatingIncrement(T counter) {
  return SaturatingAdd(counter, T{1});
}

}  // namespace engine
