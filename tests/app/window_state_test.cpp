// The window comes back between runs as it was left: its size, its place and full screen; a
// stored size larger than the display is fitted to it.
#include "app/window_state.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/prefs.hpp"
#include "support/headless_app.hpp"

namespace {

using platform::Prefs;

class WindowStateTest : public test_support::HeadlessApp {
 protected:
  // One windowed run on the stored state (the dummy video driver draws nowhere), closed at once.
  void RunWindowed() {
    options_.headless = false;
    Boot(true);
    app().Quit();
    EXPECT_EQ(app().RunWindowed(), 0);
  }
  static void Store(int w, int h, int x, int y, bool full) {
    Prefs::SetInt(window_state::KEY_WIDTH, w);
    Prefs::SetInt(window_state::KEY_HEIGHT, h);
    Prefs::SetInt(window_state::KEY_X, x);
    Prefs::SetInt(window_state::KEY_Y, y);
    Prefs::SetInt(window_state::KEY_FULLSCREEN, full ? 1 : 0);
  }
};

TEST_F(WindowStateTest, TheStoreKeepsWhatIsSaved) {
  EXPECT_FALSE(window_state::Load());  // a first run: the defaults
  for (const render::WindowGeometry g : {render::WindowGeometry{30, 40, 900, 600, true, true},
                                         render::WindowGeometry{0, 0, 1280, 720, false, false}}) {
    window_state::Save(g);
    const auto back = window_state::Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, g.w);
    EXPECT_EQ(back->h, g.h);
    EXPECT_EQ(back->positioned, g.positioned);
    if (g.positioned) {
      EXPECT_EQ(back->x, g.x);
      EXPECT_EQ(back->y, g.y);
    }
    EXPECT_EQ(back->fullscreen, g.fullscreen);
  }
  Prefs::SetInt(window_state::KEY_WIDTH, -5);  // no size: the defaults again
  EXPECT_FALSE(window_state::Load());
}

TEST_F(WindowStateTest, ARunOpensAsTheLastLeftItAndFitsALargerSizeToTheDisplay) {
  Store(800, 500, 20, 30, false);
  RunWindowed();
  auto g = window_state::Load();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, 800);
  EXPECT_EQ(g->h, 500);
  EXPECT_EQ(g->x, 20);
  EXPECT_EQ(g->y, 30);
  EXPECT_FALSE(g->fullscreen);

  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0) << SDL_GetError();
  Store(display.w + 3000, display.h + 2000, display.x + 10, display.y + 10, true);
  RunWindowed();
  g = window_state::Load();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, display.w);
  EXPECT_EQ(g->h, display.h);
  EXPECT_EQ(g->x, display.x);
  EXPECT_EQ(g->y, display.y);
  EXPECT_TRUE(g->fullscreen);

  // The command line's size wins over the stored one.
  options_.width = 700;
  options_.height = 400;
  options_.size_given = true;
  RunWindowed();
  g = window_state::Load();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, 700);
  EXPECT_EQ(g->h, 400);
}

}  // namespace
