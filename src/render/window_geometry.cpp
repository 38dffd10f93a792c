/*
 * Clamps a remembered window's size first and its position second, because the position's range
 * depends on the final size.
 */
#include "render/window_geometry.hpp"

#include <algorithm>

namespace render {

WindowGeometry FitToDisplay(WindowGeometry wanted, const DisplayRect& display) {
  if (display.w <= 0 || display.h <= 0) return wanted;
  // On a display 600 wide the minimum drops from 640 to 600, so clamp's lower bound stays within
  // its upper.
  const int min_w = std::min(kMinWindowWidth, display.w);
  const int min_h = std::min(kMinWindowHeight, display.h);
  wanted.w = std::clamp(wanted.w, min_w, display.w);
  wanted.h = std::clamp(wanted.h, min_h, display.h);
  if (wanted.positioned) {
    wanted.x = std::clamp(wanted.x, display.x, display.x + display.w - wanted.w);
    wanted.y = std::clamp(wanted.y, display.y, display.y + display.h - wanted.h);
  }
  return wanted;
}

}  // namespace render
