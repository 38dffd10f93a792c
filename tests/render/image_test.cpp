#include "render/image.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Painter, ADropShadowKeepsTheImagesDensityAndSliceBorders) {
  render::Image img(40, 20);
  img.ppu = 2.f;
  img.SetSlice(4, 5, 6, 7);
  render::Painter p(img);
  p.FillRect(10, 5, 20, 10, render::Hex(0xff0000));
  p.DropShadow(0, 2, 4, render::Hex(0x000000, 0.5f));
  EXPECT_EQ(img.ppu, 2.f);
  EXPECT_EQ(img.slice_left, 4);
  EXPECT_EQ(img.slice_top, 5);
  EXPECT_EQ(img.slice_right, 6);
  EXPECT_EQ(img.slice_bottom, 7);
  // The content stays on top; the shadow shows just below it.
  EXPECT_EQ(img.At(20, 10)[0], 255);
  EXPECT_GT(img.At(20, 16)[3], 0);
  EXPECT_EQ(img.At(2, 2)[3], 0);
}

}  // namespace
