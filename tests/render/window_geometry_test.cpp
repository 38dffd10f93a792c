// A remembered window fitted to the display it opens on.
#include "render/window_geometry.hpp"

#include <gtest/gtest.h>

namespace {

using render::DisplayRect;
using render::FitToDisplay;
using render::WindowGeometry;

// Each case pairs a wanted window and a display with the geometry expected back. For 1280x720 at
// 1500,900 on the 1920x1040 display, x becomes 1920 - 1280 = 640 and y becomes 1040 - 720 = 320.
// On the second display the width is cut to 2560, which leaves x only the display's own left edge,
// 1920. The 640x360 minimum gives way when the display itself is smaller.
TEST(WindowGeometry, ARememberedWindowIsFittedToTheDisplay) {
  const DisplayRect fullHd{0, 0, 1920, 1040};  // a panel takes the bottom 40 pixels
  const struct {
    const char* what;
    WindowGeometry wanted;
    DisplayRect display;
    WindowGeometry fitted;
  } cases[] = {
      {"fits: unchanged",
       {100, 80, 1280, 720, true, false},
       fullHd,
       {100, 80, 1280, 720, true, false}},
      {"larger: cut to the display",
       {0, 0, 2560, 1440, true, true},
       fullHd,
       {0, 0, 1920, 1040, true, true}},
      {"partly off the right and bottom: moved in",
       {1500, 900, 1280, 720, true, false},
       fullHd,
       {640, 320, 1280, 720, true, false}},
      {"off the left and top: moved in",
       {-400, -50, 1280, 720, true, false},
       fullHd,
       {0, 0, 1280, 720, true, false}},
      {"on a second display to the right",
       {2000, 100, 3000, 900, true, false},
       {1920, 0, 2560, 1440},
       {1920, 100, 2560, 900, true, false}},
      {"not positioned: only the size",
       {-400, -50, 4000, 500, false, false},
       fullHd,
       {-400, -50, 1920, 500, false, false}},
      {"below the minimum: raised to it",
       {10, 10, 200, 100, true, false},
       fullHd,
       {10, 10, 640, 360, true, false}},
      {"a display smaller than the minimum",
       {0, 0, 1280, 720, true, false},
       {0, 0, 600, 340},
       {0, 0, 600, 340, true, false}},
      {"no display known: unchanged",
       {5, 5, 9000, 9000, true, false},
       {},
       {5, 5, 9000, 9000, true, false}},
  };
  // All six fields are compared, so the cases also hold positioned and fullscreen to passing
  // through unchanged. The unpositioned case keeps its -400 and -50 while its width is cut from
  // 4000 to 1920.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowGeometry g = FitToDisplay(c.wanted, c.display);
    EXPECT_EQ(g.x, c.fitted.x);
    EXPECT_EQ(g.y, c.fitted.y);
    EXPECT_EQ(g.w, c.fitted.w);
    EXPECT_EQ(g.h, c.fitted.h);
    EXPECT_EQ(g.positioned, c.fitted.positioned);
    EXPECT_EQ(g.fullscreen, c.fitted.fullscreen);
  }
}

}  // namespace
