/*
 * Holds a colour as four floats with constexpr helpers to build or vary it; Rgb divides each byte
 * by 255, so 51 becomes 0.2 and 255 becomes 1.
 */
#pragma once

#include <cstdint>

namespace engine {

// RGBA, each 0..1 (the widget toolkit's colour).
struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

  static constexpr Color White(float alpha = 1.f) { return {1.f, 1.f, 1.f, alpha}; }
  static constexpr Color Gray(float v, float alpha = 1.f) { return {v, v, v, alpha}; }
  static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
