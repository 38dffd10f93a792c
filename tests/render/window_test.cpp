#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/renderer.hpp"

namespace {

// Puts an environment variable back as it was when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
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
  EXPECT_NE(render::MakeWindowRenderer("test", 320, 180, false, error), nullptr) << error;

  unsetenv("SDL_VIDEODRIVER");
  error.clear();
  auto window = render::MakeWindowRenderer("test", 320, 180, false, error);
  if (window) {
    const std::string used = SDL_GetCurrentVideoDriver();
    ASSERT_NE(used, "offscreen");
    ASSERT_NE(used, "dummy");
    GTEST_SKIP() << "this machine has a display without X11 or Wayland: " << used;
  }
  EXPECT_EQ(error.rfind("display: ", 0), 0u) << error;
}

}  // namespace
