/*
 * Compares blending results byte for byte at two levels: whole scenes drawn through SdlDrawer with
 * and without a direct target, and single rows passed to BlendPixels with the source in memory or
 * given as one colour. For scenes, each case fills a list, Draw renders it twice on fresh
 * surfaces, and the first differing byte is turned into a pixel position. The lists point to
 * sprites registered in the process-wide factory, so registration has to come before any drawing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/draw_list.hpp"
#include "render/sdl/sdl_drawer.hpp"
#include "render/sprite_factory.hpp"
#include "support/test_pictures.hpp"

namespace {

constexpr int kW = 640, kH = 360;  // large enough for the blends to be shared over threads

// A picture with fully transparent margins, a translucent ring and an opaque middle: every kind
// of run the drawer treats on its own.
render::Image Framed(int w, int h) {
  return test_pictures::Gradient(w, h, [w, h](int x, int y) {
    const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
    // The distance to the nearest edge picks the alpha: 0 to 2 is transparent, 3 to 7 gives 40 to
    // 239, and 8 or more is opaque. At (5, 20) in a 90 by 70 picture the distance is 5 and 155 +
    // 340 = 495 leaves 95, so alpha is 135.
    return edge < 3 ? 0 : edge < 8 ? static_cast<uint8_t>(40 + (x * 31 + y * 17) % 200) : 255;
  });
}

render::Image Uniform(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  render::Image img(w, h);
  for (int i = 0; i < w * h; ++i) {
    uint8_t* p = &img.rgba[static_cast<size_t>(i) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  return img;
}

// The list drawn by the software drawer blending onto its surface itself, and by the same
// drawer leaving every copy to SDL.
std::vector<uint8_t> Draw(const render::DrawList& list, bool direct) {
  // RGBA32 keeps the bytes in the order R, G, B, A on either endianness, the order Uniform writes
  // them in.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::vector<uint8_t> bytes;
  {
    // The inner block ends the drawer's life while the renderer it was given still exists.
    render::SdlDrawer drawer(renderer, render::SdlDrawer::Prescale::kAlways);
    if (direct) drawer.SetDirectTarget(surface);
    drawer.SetViewport(kW, kH, kW, kH);
    drawer.Draw(list);
    // SDL may queue its draw commands; presenting flushes them to the surface before its pixels
    // are read.
    SDL_RenderPresent(renderer);
    // Rows are copied one by one because the pitch may be larger than kW * 4; padding bytes would
    // otherwise enter the comparison.
    for (int y = 0; y < kH; ++y) {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      bytes.insert(bytes.end(), row, row + kW * 4);
    }
  }
  // The software renderer draws into the surface, so it goes first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return bytes;
}

// Pictures drawn 1:1 (at their own size, sliced pieces, text) blended by the drawer give what
// SDL's own blits give, byte for byte: plain, faded, clipped, under a later opaque picture, in
// bands over threads, and around an item SDL still draws itself.
TEST(SoftwareDrawer, BlendsPicturesAsSdlWouldByteForByte) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  factory.Register("d_bg", [](const std::string&) { return Framed(kW, kH); });
  factory.Register("d_opaque", [](const std::string&) { return Uniform(kW, kH, 10, 60, 30, 255); });
  factory.Register("d_veil", [](const std::string&) { return Uniform(kW, kH, 0, 0, 20, 150); });
  factory.Register("d_block", [](const std::string&) { return Uniform(200, 150, 90, 9, 9, 255); });
  factory.Register("d_art", [](const std::string&) { return Framed(90, 70); });
  factory.Register("d_panel", [](const std::string&) {
    render::Image img = Framed(40, 40);
    img.SetSlice(12, 12, 12, 12);
    return img;
  });
  static const std::string bg = "d_bg", opaque = "d_opaque", veil = "d_veil", art = "d_art",
                           block = "d_block", panel = "d_panel", text = "Blend 1:1 ÀÉ";
  // The item keeps the address of name, so pass one of the static strings; a literal would make a
  // temporary and leave the pointer dangling.
  auto sprite = [](const std::string& name, float cx, float cy, float w, float h) {
    render::DrawItem item;
    item.sprite = &name, item.cx = cx, item.cy = cy, item.w = w, item.h = h;
    return item;
  };
  const render::ClipRect clip{true, -100, 90, 60, -40};
  struct Case {
    const char* what;
    std::function<void(render::DrawList&)> make;
  };
  const std::vector<Case> cases = {
      {"a picture at its own size over another",
       [&](render::DrawList& l) {
         l = {sprite(bg, 0, 0, kW, kH), sprite(art, 13, -7, 90, 70)};
       }},
      {"faded",
       [&](render::DrawList& l) {
         l = {sprite(bg, 0, 0, kW, kH), sprite(art, -40, 30, 90, 70)};
         l[0].color.a = 0.7f, l[1].color.a = 0.35f;
       }},
      {"clipped, partly off the output",
       [&](render::DrawList& l) {
         // The last picture spans x 255 to 345 and y 135 to 205, while the output ends at 320 and
         // 180, so 25 columns and 25 rows fall outside.
         l = {sprite(bg, 0, 0, kW, kH), sprite(art, -50, 60, 90, 70),
              sprite(art, 300, 170, 90, 70)};
         l[1].clip = clip;
       }},
      {"a one-colour veil, whole and faded",
       [&](render::DrawList& l) {
         l = {sprite(bg, 0, 0, kW, kH), sprite(veil, 0, 0, kW, kH), sprite(veil, 0, 0, kW, kH)};
         l[2].color.a = 0.4f;
       }},
      {"opaque pictures hiding the ones before them, wholly or in part",
       [&](render::DrawList& l) {
         // The third picture covers the whole output and hides the two before it. The block spans
         // x 0 to 200 and hides the art at 135 to 225 except for its last 25 columns.
         l = {sprite(bg, 0, 0, kW, kH),        sprite(art, 0, 0, 90, 70),
              sprite(opaque, 0, 0, kW, kH),    sprite(art, 180, 0, 90, 70),
              sprite(block, 100, 0, 200, 150), sprite(art, 20, 10, 90, 70)};
       }},
      {"sliced, stretched and clipped",
       [&](render::DrawList& l) {
         l = {sprite(bg, 0, 0, kW, kH), sprite(panel, -120, 40, 170, 110),
              sprite(panel, 90, -60, 37, 203), sprite(panel, -60, 70, 150, 90)};
         // This marks the background as sliced too, though d_bg is registered without slice
         // borders.
         for (auto& item : l) item.sliced = true;
         l[2].color.a = 0.6f, l[3].clip = clip;
       }},
      {"text, faded and clipped",
       [&](render::DrawList& l) {
         l = {sprite(bg, 0, 0, kW, kH), {}, {}};
         l[1].kind = render::DrawItem::Kind::kText, l[1].text = &text, l[1].w = 300;
         l[1].h = 60, l[1].style.size = 30, l[1].color = {1, 0.9f, 0.5f, 1};
         // Copied once item 1 is complete, so both share its text, size and colour before the
         // second is moved and faded.
         l[2] = l[1], l[2].cy = 40, l[2].color.a = 0.5f, l[2].clip = clip;
       }},
      {"around items SDL draws itself",
       [&](render::DrawList& l) {
         // The resized radial item and the rotated one sit between two veils over the whole
         // output, so a blend landing out of list order would change the bytes.
         l = {sprite(bg, 0, 0, kW, kH),    sprite(veil, 0, 0, kW, kH),
              sprite(art, 60, 20, 61, 47), sprite(art, -30, -20, 90, 70),
              sprite(veil, 0, 0, kW, kH),  sprite(art, 100, 80, 90, 70)};
         l[2].fill = render::FillMethod::kRadial360, l[2].fill_amount = 0.6f;
         l[3].rotation = 23;
         l[5].color = {1, 0.5f, 0.5f, 0.9f};  // colour-modulated
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    render::DrawList list;
    c.make(list);
    const std::vector<uint8_t> sdl = Draw(list, false), direct = Draw(list, true);
    // The search below bounds its index by the first buffer alone, so the sizes must agree before
    // it runs.
    ASSERT_EQ(sdl.size(), direct.size());
    size_t first = 0;
    while (first < sdl.size() && sdl[first] == direct[first]) ++first;
    // Four bytes make a pixel: byte 2570 is pixel 642, which is column 2 of row 1. With no
    // difference, first reaches the size and the check passes.
    EXPECT_EQ(first, sdl.size()) << "first different byte at pixel (" << first / 4 % kW << ", "
                                 << first / 4 / kW << ")";
  }
  factory.Reset();
}

// A one-colour source blended without reading it gives the bytes of the same colour read from
// memory, in both roundings, at any length (the eight-, four- and one-pixel steps) and alpha.
TEST(SoftwareDrawer, OneColourBlendGivesTheGenericBlendsBytes) {
  // As 37 is odd, the 256 bytes take each value from 0 to 255 exactly once, so every destination
  // value is covered.
  std::vector<uint8_t> under(64 * 4);
  for (size_t i = 0; i < under.size(); ++i) under[i] = static_cast<uint8_t>(i * 37 + 11);
  // On a little-endian machine the top byte lands fourth, as alpha: these are 0, 128, 255, 1 and
  // 254, both extremes and their neighbours.
  for (const uint32_t colour : {0x00000000u, 0x80ff4020u, 0xff102030u, 0x01ffffffu, 0xfe000000u}) {
    for (const int alpha : {255, 200, 128, 1}) {
      for (const bool as_sdl : {false, true}) {
        // Lengths mix the step sizes: 3 needs single pixels alone, 7 is 4 + 3, 13 is 8 + 4 + 1,
        // and 64 is eights throughout.
        for (const int n : {1, 3, 4, 7, 8, 13, 37, 64}) {
          std::vector<uint8_t> src(static_cast<size_t>(n) * 4);
          for (int i = 0; i < n; ++i) std::memcpy(&src[static_cast<size_t>(i) * 4], &colour, 4);
          // Both copies keep all 64 pixels whatever n is, so the comparison also catches one call
          // writing past n.
          std::vector<uint8_t> read = under, uniform = under;
          render::BlendPixels(src.data(), read.data(), n, static_cast<uint8_t>(alpha), nullptr,
                              as_sdl);
          render::BlendPixels(nullptr, uniform.data(), n, static_cast<uint8_t>(alpha), &colour,
                              as_sdl);
          EXPECT_EQ(read, uniform) << std::hex << colour << std::dec << " alpha " << alpha
                                   << (as_sdl ? " as SDL" : "") << " n " << n;
        }
      }
    }
  }
}

}  // namespace
