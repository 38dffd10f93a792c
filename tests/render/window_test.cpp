/*
 * Opens windows through MakeWindowRenderer and checks which SDL video drivers count as a display
 * and how a remembered geometry is fitted to the screen. The tests steer SDL through environment
 * variables, which belong to the whole process, so guards declared before the first change restore
 * them on every way out of a test, skips and failed assertions included.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "render/renderer.hpp"

namespace {

// Puts an environment variable back as it was when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // The value is copied because a later setenv may invalidate getenv's pointer.
    if (const char* v = std::getenv(name)) value_ = v, had_ = true;
  }
  ~EnvGuard() {
    if (had_)
      setenv(name_, value_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string value_;
  bool had_ = false;
};

TEST(WindowRenderer, ADriverThatDrawsNowhereIsNoDisplayUnlessItWasAskedFor) {
  EnvGuard display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  EXPECT_NE(render::MakeWindowRenderer("test", {0, 0, 640, 360, false, false}, error), nullptr)
      << error;

  // With no driver named and neither X11 nor Wayland to find, a driver that draws nowhere must end
  // in an error, not a window.
  unsetenv("SDL_VIDEODRIVER");
  error.clear();
  auto window = render::MakeWindowRenderer("test", {0, 0, 640, 360, false, false}, error);
  if (window) {
    const std::string used = SDL_GetCurrentVideoDriver();
    ASSERT_NE(used, "offscreen");
    ASSERT_NE(used, "dummy");
    GTEST_SKIP() << "this machine has a display without X11 or Wayland: " << used;
  }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(error.rfind("display: ", 0), 0u) << error;
}

// A remembered window larger than the display, or off it, opens fitted to the display.
TEST(WindowRenderer, AWindowLargerThanTheDisplayOpensFittedToIt) {
  EnvGuard driver("SDL_VIDEODRIVER");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto window = render::MakeWindowRenderer("test", {9000, 9000, 5000, 4000, true, false}, error);
  ASSERT_NE(window, nullptr) << error;
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0) << SDL_GetError();
  const auto g = window->Geometry();
  ASSERT_TRUE(g);
  EXPECT_LE(g->w, display.w);
  EXPECT_LE(g->h, display.h);
  EXPECT_GE(g->w, std::min(render::kMinWindowWidth, display.w));
  EXPECT_FALSE(g->fullscreen);
  window->ToggleFullscreen();
  EXPECT_TRUE(window->Geometry()->fullscreen);
  // Full screen keeps the size to come back to.
  EXPECT_EQ(window->Geometry()->w, g->w);
}

}  // namespace
