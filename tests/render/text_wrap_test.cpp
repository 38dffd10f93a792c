#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/draw_list.hpp"
#include "render/fonts.hpp"

namespace {

render::TextStyle Style(float wrap) {
  render::TextStyle s;
  s.size = 20.f;
  s.wrap_width = wrap;
  return s;
}

// A bold span in plain text that would be split at the line end goes to the next line whole.
TEST(TextWrap, AShortBoldSpanIsNotSplit) {
  if (!render::Fonts::Get().Available()) GTEST_SKIP() << "no fonts";
  const float plain = render::MeasureText("Có lá 2 cơ?", Style(0)).w;
  const float marked = render::MeasureText("[b](1 : 5)[/b]", Style(0)).w;
  const float line = render::MeasureText("Có lá 2 cơ? [b](1 :[/b]", Style(0)).w;
  const auto wrapped = render::MeasureText("Có lá 2 cơ? [b](1 : 5)[/b]", Style(line + 1.f));
  EXPECT_EQ(wrapped.w, std::max(plain, marked));
  EXPECT_EQ(wrapped.h, 2 * render::MeasureText("x", Style(0)).h);
  // A plain text still breaks at its spaces.
  const auto words = render::MeasureText("Có lá 2 cơ? (1 : 5)", Style(line + 1.f));
  EXPECT_GT(words.w, std::max(plain, marked));
}

}  // namespace

// A frame's texts rasterised together, each thread with fonts of its own, are the texts
// rasterised one by one with the shared fonts: outlines, shadows, bold spans, wrapping, symbols.
TEST(TextRaster, TextsRasterisedTogetherAreTheTextsRasterisedAlone) {
  if (!render::Fonts::Get().Available()) GTEST_SKIP() << "no fonts";
  const std::vector<std::string> texts = {"Sâm lốc",
                                          "[b]Thắng[/b] 12.500 vàng",
                                          "Ván 3 · ♠ ♥ ♦ ♣",
                                          "Có lá 2 cơ? [b](1 : 5)[/b]",
                                          "Báo Sâm",
                                          "Bỏ lượt",
                                          "10",
                                          "Nhiệm vụ hằng ngày: đánh 5 ván"};
  std::vector<render::TextJob> jobs;
  for (size_t i = 0; i < texts.size() * 3; ++i) {
    render::TextStyle style = Style(i % 4 == 3 ? 120.f : 0.f);
    style.size = 16.f + static_cast<float>(i % 5) * 3.f;
    style.bold = i % 3 == 1;
    if (i % 2 == 0) {
      style.outline = render::Rgba{0, 0, 0, 1};
      style.outline_width = 1.f + static_cast<float>(i % 3);
    }
    if (i % 3 == 2) {
      style.shadow = render::Rgba{0, 0, 0, 0.6f};
      style.shadow_dx = 1.f;
      style.shadow_dy = -2.f;
    }
    jobs.push_back({&texts[i % texts.size()], style, render::Rgba{1, 0.9f, 0.3f, 1},
                    i < texts.size() ? 1.f : 1.5f});
  }
  std::vector<render::Image> alone;
  for (const render::TextJob& job : jobs) {
    alone.push_back(render::RasteriseText(*job.markup, job.style, job.color, job.pixel_scale));
  }
  const std::vector<render::Image> together = render::RasteriseTexts(jobs);
  ASSERT_EQ(together.size(), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_FALSE(alone[i].empty()) << i;
    EXPECT_EQ(together[i].w, alone[i].w) << i << " " << *jobs[i].markup;
    EXPECT_EQ(together[i].h, alone[i].h) << i;
    EXPECT_TRUE(together[i].rgba == alone[i].rgba) << i << " " << *jobs[i].markup;
  }
}
