#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/draw_list.hpp"

namespace {

// A frame of a sprite, a label and a solid: the snapshot of it matches the same frame built
// again, and any one change that shows on screen makes it differ.
TEST(DrawListSnapshot, MatchesTheSameFrameAndNoFrameThatLooksDifferent) {
  std::string sprite = "card_id_7", text = "9 phút 49 giây";
  auto frame = [&] {
    render::DrawList list(3);
    list[0].sprite = &sprite;
    list[0].cx = 10, list[0].w = 40, list[0].h = 60;
    list[1].kind = render::DrawItem::Kind::kText;
    list[1].text = &text;
    list[1].w = 200, list[1].h = 30;
    list[2].kind = render::DrawItem::Kind::kSolid;
    list[2].color = {0, 0, 0, 0.5f};
    return list;
  };
  render::DrawListSnapshot shown;
  EXPECT_FALSE(shown.Matches(frame())) << "nothing shown yet";
  shown.Take(frame());
  EXPECT_TRUE(shown.Matches(frame()));

  struct Case {
    const char* what;
    std::function<void(render::DrawList&)> change;
  };
  const Case cases[] = {
      {"moved", [](render::DrawList& l) { l[0].cy += 1; }},
      {"scaled", [](render::DrawList& l) { l[0].w *= 1.1f; }},
      {"turned", [](render::DrawList& l) { l[0].rotation = 5; }},
      {"faded", [](render::DrawList& l) { l[2].color.a = 0.4f; }},
      {"tinted", [](render::DrawList& l) { l[0].color.g = 0.5f; }},
      {"filled", [](render::DrawList& l) { l[0].fill_amount = 0.5f; }},
      {"fill kind", [](render::DrawList& l) { l[0].fill = render::FillMethod::kRadial360; }},
      {"text style", [](render::DrawList& l) { l[1].style.bold = true; }},
      {"clipped",
       [](render::DrawList& l) {
         l[1].clip = {true, -10, -10, 10, 10};
       }},
      {"hidden", [](render::DrawList& l) { l.erase(l.begin() + 1); }},
      {"shown", [](render::DrawList& l) { l.push_back(l[2]); }},
      {"reordered", [](render::DrawList& l) { std::swap(l[0], l[2]); }},
  };
  for (const Case& c : cases) {
    render::DrawList changed = frame();
    c.change(changed);
    EXPECT_FALSE(shown.Matches(changed)) << c.what;
  }

  // The names and texts are compared by content: the scene keeps the same strings and changes
  // them in place.
  text = "9 phút 48 giây";
  EXPECT_FALSE(shown.Matches(frame())) << "text";
  shown.Take(frame());
  sprite = "card_id_8";
  EXPECT_FALSE(shown.Matches(frame())) << "sprite";
  shown.Take(frame());
  EXPECT_TRUE(shown.Matches(frame()));
  shown.Clear();
  EXPECT_FALSE(shown.Matches(frame())) << "cleared";
}

}  // namespace
