#include <gtest/gtest.h>

#include <algorithm>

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
