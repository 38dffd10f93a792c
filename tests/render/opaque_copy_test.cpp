#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/renderer.hpp"
#include "render/sprite_factory.hpp"

namespace {

std::array<int, 3> Pixel(SDL_Surface* png, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(png->pixels) + y * png->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

SDL_Surface* Draw(const render::DrawList& list, const std::string& file) {
  const std::string path = testing::TempDir() + "/" + file;
  std::string error;
  EXPECT_TRUE(render::RenderToPng(list, 16, 8, 16, 8, path, error)) << error;
  SDL_Surface* raw = IMG_Load(path.c_str());
  EXPECT_NE(raw, nullptr);
  SDL_Surface* png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  std::filesystem::remove(path);
  return png;
}

// An opaque blue sprite over white, shrunk, at its own size, and shrunk at half alpha: copied
// opaque it shows its own pixels; faded it is still blended over what is under it.
TEST(OffscreenRenderer, OpaqueSpritesAreCopiedAndFadedOnesStillBlend) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  factory.Register("test_opaque_blue", [](const std::string&) {
    render::Image img(8, 8);
    for (int i = 0; i < 64; ++i) img.rgba[i * 4 + 2] = 200, img.rgba[i * 4 + 3] = 255;
    return img;
  });
  ASSERT_TRUE(render::IsOpaque(*factory.Find("test_opaque_blue")));
  static const std::string name = "test_opaque_blue";
  render::DrawList list(4);
  list[0].kind = render::DrawItem::Kind::kSolid;
  list[0].w = 16, list[0].h = 8;
  list[1].sprite = &name;  // shrunk to half, left
  list[1].cx = -6, list[1].w = 4, list[1].h = 4;
  list[2] = list[1];  // its own size, right
  list[2].cx = 4, list[2].w = 8, list[2].h = 8;
  list[3] = list[1];  // shrunk, half alpha, middle
  list[3].cx = -2, list[3].color.a = 0.5f;
  SDL_Surface* png = Draw(list, "opaque.png");
  ASSERT_NE(png, nullptr);
  const std::array<int, 3> blue{0, 0, 200}, half{128, 128, 228};
  EXPECT_EQ(Pixel(png, 0, 2), blue);
  EXPECT_EQ(Pixel(png, 3, 5), blue);
  EXPECT_EQ(Pixel(png, 8, 0), blue);
  EXPECT_EQ(Pixel(png, 15, 7), blue);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Pixel(png, 5, 3)[i], half[i], 1) << i;
  EXPECT_EQ(Pixel(png, 0, 0), (std::array<int, 3>{255, 255, 255}));
  SDL_FreeSurface(png);
  factory.Reset();
}

// The window and the screenshots ask for the same sizes: one copy serves both while either
// holds it, and repainted art drops the copies.
TEST(SpriteFactory, OneScaledCopyASizeIsSharedWhileHeld) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  render::Image img(8, 8);
  auto a = factory.Scaled("x", img, 4, 4);
  auto b = factory.Scaled("x", img, 4, 4);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->w, 4);
  EXPECT_NE(factory.Scaled("x", img, 2, 2).get(), a.get());
  EXPECT_NE(factory.Scaled("y", img, 4, 4).get(), a.get());
  factory.ClearCache();
  EXPECT_NE(factory.Scaled("x", img, 4, 4).get(), a.get());
  factory.Reset();
}

}  // namespace
