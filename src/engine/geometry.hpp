/*
 * Supplies the vector and rectangle arithmetic used for placing nodes and testing points, as small
 * value types.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
  constexpr Vec2 Mul(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

// Axis-aligned rectangle: left, bottom, right, top (y upwards).
struct Rect {
  float left = 0, bottom = 0, right = 0, top = 0;
  // All four edges count as inside, so a point on a border shared by two rectangles is in both.
  bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  // Disjoint inputs give an inverted result, which Empty reports: spans 0..10 and 20..30 yield
  // left 20, right 10.
  Rect Intersect(const Rect& o) const {
    return {std::fmax(left, o.left), std::fmax(bottom, o.bottom), std::fmin(right, o.right),
            std::fmin(top, o.top)};
  }
  bool Empty() const { return right <= left || top <= bottom; }
};

}  // namespace engine
