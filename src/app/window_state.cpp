/*
 * Copies the window geometry to and from the preference store; a stored width and height are
 * required, a position is optional.
 */
#include "app/window_state.hpp"

#include "platform/prefs.hpp"

namespace window_state {

using platform::Prefs;

std::optional<render::WindowGeometry> Load() {
  if (!Prefs::HasKey(KEY_WIDTH) || !Prefs::HasKey(KEY_HEIGHT)) return std::nullopt;
  render::WindowGeometry g;
  g.w = Prefs::GetInt(KEY_WIDTH, 0);
  g.h = Prefs::GetInt(KEY_HEIGHT, 0);
  // Far beyond any display; the window is fitted to the real one when it opens.
  constexpr int kLargest = 1 << 15;
  // Sizes from 1 to 32768 pass; one bad dimension discards the whole record, position and full
  // screen included.
  if (g.w <= 0 || g.h <= 0 || g.w > kLargest || g.h > kLargest) return std::nullopt;
  if (Prefs::HasKey(KEY_X) && Prefs::HasKey(KEY_Y)) {
    g.x = Prefs::GetInt(KEY_X, 0);
    g.y = Prefs::GetInt(KEY_Y, 0);
    g.positioned = true;
  }
  g.fullscreen = Prefs::GetInt(KEY_FULLSCREEN, 0) == 1;
  return g;
}

void Save(const render::WindowGeometry& g) {
  Prefs::SetInt(KEY_WIDTH, g.w);
  Prefs::SetInt(KEY_HEIGHT, g.h);
  if (g.positioned) {
    Prefs::SetInt(KEY_X, g.x);
    Prefs::SetInt(KEY_Y, g.y);
  } else {
    // Load trusts any stored pair, so a position left from an earlier save would come back.
    Prefs::DeleteKey(KEY_X);
    Prefs::DeleteKey(KEY_Y);
  }
  Prefs::SetInt(KEY_FULLSCREEN, g.fullscreen ? 1 : 0);
}

}  // namespace window_state
