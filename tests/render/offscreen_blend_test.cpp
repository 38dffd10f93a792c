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

// A half-transparent red sprite drawn at twice its size over white, half of it clipped away
// and a second copy at half alpha: the screenshot's pixels are the "over" blend of the two.
TEST(OffscreenRenderer, ScaledSpritesBlendOverWhatIsDrawnAndKeepToTheClip) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  factory.Register("test_half_red", [](const std::string&) {
    render::Image img(2, 2);
    for (int i = 0; i < 4; ++i) {
      img.rgba[i * 4 + 0] = 255, img.rgba[i * 4 + 3] = 128;
    }
    return img;
  });
  static const std::string name = "test_half_red";
  render::DrawList list(4);
  list[0].kind = render::DrawItem::Kind::kSolid;
  list[0].w = 16, list[0].h = 8;
  list[1].sprite = &name;  // left half of the canvas, clipped to its top half
  list[1].cx = -4, list[1].w = 4, list[1].h = 4;
  list[1].clip = {true, -8, 0, 0, 4};
  list[2] = list[1];  // right half, half alpha, unclipped
  list[2].cx = 4, list[2].color.a = 0.5f, list[2].clip = {};
  list.resize(3);

  const std::string path = testing::TempDir() + "/blend.png";
  std::string error;
  ASSERT_TRUE(render::RenderToPng(list, 16, 8, 16, 8, path, error)) << error;
  SDL_Surface* raw = IMG_Load(path.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  auto px = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(png->pixels) + y * png->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(got[i] - want[i]) > 1) return false;
    }
    return true;
  };
  // The sprites' middles (their edges fade with the scaling).
  EXPECT_TRUE(near(px(3, 3), {255, 127, 127}));   // inside the clip
  EXPECT_TRUE(near(px(3, 4), {255, 255, 255}));   // clipped away
  EXPECT_TRUE(near(px(11, 4), {255, 191, 191}));  // half alpha
  EXPECT_TRUE(near(px(0, 0), {255, 255, 255}));   // outside both sprites
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
  factory.Reset();
}

}  // namespace
