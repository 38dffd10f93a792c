/*
 * Draws one shared list through two offscreen renderers, the first redrawing whole frames and the
 * second only what changed, and compares the PNG files they save. Each step edits the list in
 * place, so it starts from the frame the step before it left, and the order of the steps matters.
 * The sprites come from the process-wide factory, which is reset at both ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "render/renderer.hpp"
#include "render/sprite_factory.hpp"
#include "support/fresh_app.hpp"
#include "support/test_pictures.hpp"

namespace {

// A file that cannot be opened reads as an empty string, and two of those would compare equal;
// expect_same therefore asserts both saves before it compares.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A gradient with a translucent ring: stretched, its edges and its sampling show any shift.
render::Image Art(int w, int h, bool opaque) {
  // Translucent art gets diagonal bands of alpha 90 and 230: at (3, 3) the sum 6 leaves 1, so 90;
  // at (3, 4) it leaves 2, so 230.
  return test_pictures::Gradient(w, h, [opaque](int x, int y) {
    return static_cast<uint8_t>(opaque ? 255 : (x + y) % 5 < 2 ? 90 : 230);
  });
}

// Scene changes one at a time, each drawn whole and drawn only where it changed over the
// last frame: the two pictures must be the same bytes, for stretched, sliced, rotated,
// filled, clipped, faded and reordered items.
TEST(OffscreenRenderer, RedrawingOnlyTheChangesGivesTheWholeFramesPixels) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  factory.Register("t_bg", [](const std::string&) { return Art(64, 36, true); });
  factory.Register("t_art", [](const std::string&) { return Art(24, 20, false); });
  factory.Register("t_panel", [](const std::string&) {
    render::Image img = Art(30, 30, false);
    img.SetSlice(8, 8, 8, 8);
    return img;
  });
  // Items hold pointers to these strings, so the strings must outlive the list.
  static const std::string bg = "t_bg", art = "t_art", panel = "t_panel";
  using Kind = render::DrawItem::Kind;
  render::DrawList list(9);
  // Positions are item centres measured from the middle of the canvas, so 320 by 180 at 0, 0
  // covers it all.
  list[0].sprite = &bg, list[0].w = 320, list[0].h = 180;
  list[1].sprite = &panel, list[1].sliced = true, list[1].cx = -60, list[1].w = 130, list[1].h = 97;
  list[2].sprite = &art, list[2].cx = 40, list[2].cy = 20, list[2].w = 47, list[2].h = 33,
  list[2].rotation = 17;
  list[3].sprite = &art, list[3].cx = 100, list[3].cy = -40, list[3].w = 50, list[3].h = 50,
  list[3].fill = render::FillMethod::kRadial360, list[3].fill_amount = 0.4f;
  list[4].sprite = &art, list[4].cx = -110, list[4].cy = 60, list[4].w = 61, list[4].h = 21,
  list[4].fill = render::FillMethod::kHorizontal, list[4].fill_amount = 0.6f;
  // Spans x from -8.65 to 28.65, so the clip cuts its left edge at -5. The later slide of 9.1
  // moves it to 0.45 to 37.75, and the cut is then on the right, at 35.
  list[5].sprite = &art, list[5].cx = 10, list[5].cy = -50, list[5].w = 37.3f, list[5].h = 29.1f,
  list[5].clip = {true, -5, -80, 35, -30};
  list[6].kind = Kind::kSolid, list[6].cx = 70, list[6].cy = 50, list[6].w = 90, list[6].h = 40,
  list[6].color = {0.2f, 0.4f, 0.9f, 0.5f};
  list[7].sprite = &art, list[7].cx = -20, list[7].cy = 10, list[7].w = 24, list[7].h = 20;
  list[8].sprite = &art, list[8].cx = 120, list[8].cy = 70, list[8].w = 33, list[8].h = 27,
  list[8].color = {1, 0.5f, 0.5f, 0.8f};

  std::string error;
  auto whole = render::MakeOffscreenRenderer(320, 180, error);
  auto changes = render::MakeOffscreenRenderer(320, 180, error);
  ASSERT_TRUE(whole && changes) << error;
  changes->SetRedrawOnlyChanges(true);
  const test_support::TempDir temp;  // its own: test runs share the system's
  const std::string& dir = temp.path();
  // A failed assertion in here returns from the lambda alone; the remaining steps still run.
  auto expect_same = [&](const std::string& step) {
    for (auto* r : {whole.get(), changes.get()}) {
      r->SetCanvasSize(320, 180);
      r->DrawFrame(list);
      ASSERT_TRUE(r->SavePng(dir + (r == whole.get() ? "/w.png" : "/c.png"), error)) << error;
    }
    EXPECT_TRUE(Bytes(dir + "/w.png") == Bytes(dir + "/c.png")) << step;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // Indexes mean the list as it stands at that step. After the swap the solid is item 7; erasing
  // item 4 moves the later ones down by one, while item 3 is still the radial one when it leaves
  // the canvas.
  const std::vector<Step> steps = {
      {"first", [] {}},
      {"nothing", [] {}},
      {"rotated moves", [&] { list[2].cx += 3.3f, list[2].rotation = 31; }},
      {"radial grows", [&] { list[3].fill_amount = 0.75f; }},
      {"linear fill shrinks", [&] { list[4].fill_amount = 0.35f; }},
      {"sliced panel moves a fraction", [&] { list[1].cx += 0.4f, list[1].cy -= 1.7f; }},
      {"clipped item slides under its clip", [&] { list[5].cx += 9.1f; }},
      {"solid fades", [&] { list[6].color.a = 0.8f; }},
      {"plain item moves onto the panel", [&] { list[7].cx = -70, list[7].cy = -5; }},
      {"tinted item scales", [&] { list[8].w = 41, list[8].h = 35; }},
      {"two items swap order", [&] { std::swap(list[6], list[7]); }},
      {"an item is hidden", [&] { list[2].color.a = 0; }},
      {"an item leaves the list", [&] { list.erase(list.begin() + 4); }},
      {"an item comes back", [&] { list.push_back(list[1]), list.back().cx = 90; }},
      {"its sprite changes", [&] { list.back().sprite = &art, list.back().sliced = false; }},
      {"off the canvas", [&] { list[3].cx = 400; }},
  };
  for (const Step& s : steps) {
    s.change();
    expect_same(s.what);
  }
  factory.Reset();
}

}  // namespace
