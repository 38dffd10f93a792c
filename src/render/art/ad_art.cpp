#include <cmath>
#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The simulated ad service's picture: a bright poster for a made-up bubble-tea shop, so that a
// shown "video" reads at once as an advertisement and not as part of the game.
namespace render::art {

namespace {

Image Poster() {
  const float w = 1000, h = 563;
  Image img(static_cast<int>(w), static_cast<int>(h));
  Painter p(img);
  p.FillRoundRect(0, 0, w, h, 18, Paint::Linear(0, 0, Hex(0xffc2d4), w, h, Hex(0xffe6bf)));
  // Sun rays behind the cup.
  const float cx = 730, cy = 250;
  for (int i = 0; i < 16; ++i) {
    const float a0 = i * 22.5f, a1 = a0 + 10.f;
    p.FillArc(cx, cy, 620, 0, a0, a1, Hex(0xffffff, 0.16f));
  }
  // Soft clouds.
  const struct {
    float x, y, r;
  } clouds[] = {{90, 470, 90},  {190, 500, 70}, {20, 520, 60},  {880, 80, 70},
                {960, 120, 60}, {800, 60, 50},  {560, 520, 60}, {640, 540, 70}};
  for (const auto& c : clouds) p.FillCircle(c.x, c.y, c.r, Hex(0xffffff, 0.55f));

  // The cup: a clear tumbler of milk tea with pearls, a dome lid and a straw.
  const float top = 150, bottom = 500, tl = 615, tr = 845, bl = 645, br = 815;
  p.FillEllipse(cx, bottom + 8, 110, 18, Hex(0x7a2340, 0.18f));  // shadow on the table
  p.Line(760, 40, 712, 330, 26, Hex(0xff5c8a));                  // straw, behind the lid
  p.Line(760, 40, 712, 330, 8, Hex(0xffffff, 0.35f));
  p.FillPolygon({{tl, top}, {tr, top}, {br, bottom}, {bl, bottom}}, Hex(0xffffff, 0.45f));
  p.FillPolygon(
      {{tl + 8, top + 40}, {tr - 8, top + 40}, {br - 4, bottom - 6}, {bl + 4, bottom - 6}},
      Paint::Vertical(top + 40, Hex(0xf3d3b0), bottom, Hex(0xc98d5e)));
  // Pearls at the bottom.
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 7; ++i) {
      const float x = bl + 22 + i * 25.f + (row % 2) * 12.f;
      const float y = bottom - 24 - row * 22.f;
      if (x > br - 14) continue;
      p.FillCircle(x, y, 11, Paint::Radial(x - 3, y - 3, 12, Hex(0x6b3a22), Hex(0x2a120a)));
      p.FillCircle(x - 4, y - 4, 3, Hex(0xffffff, 0.5f));
    }
  }
  // Cream top and the glass's shine.
  p.FillEllipse(cx, top + 44, (tr - tl) / 2 - 10, 14, Hex(0xfff4e6, 0.9f));
  p.FillPolygon(
      {{tl + 22, top + 20}, {tl + 44, top + 20}, {bl + 40, bottom - 20}, {bl + 22, bottom - 20}},
      Hex(0xffffff, 0.35f));
  // Lid.
  p.FillEllipse(cx, top - 8, 108, 40, Hex(0xffffff, 0.55f));
  p.FillRoundRect(tl - 10, top - 8, (tr - tl) + 20, 22, 11, Hex(0xffffff, 0.85f));
  p.StrokeRoundRect(tl - 10, top - 8, (tr - tl) + 20, 22, 11, 2, Hex(0xd9829c, 0.7f));
  // A cloud-shaped label on the cup.
  p.FillCircle(cx - 28, 300, 26, Hex(0xffffff, 0.92f));
  p.FillCircle(cx + 4, 288, 32, Hex(0xffffff, 0.92f));
  p.FillCircle(cx + 36, 302, 24, Hex(0xffffff, 0.92f));
  p.FillRoundRect(cx - 52, 298, 112, 28, 14, Hex(0xffffff, 0.92f));
  p.FillCircle(cx - 10, 304, 4, Hex(0x7a2340));
  p.FillCircle(cx + 18, 304, 4, Hex(0x7a2340));
  p.FillArc(cx + 4, 310, 10, 7, 200, 340, Hex(0x7a2340));
  // Sparkles.
  const struct {
    float x, y, r;
  } stars[] = {{560, 120, 18}, {905, 260, 14}, {600, 380, 12}, {470, 60, 10}, {940, 420, 16}};
  for (const auto& s : stars) p.FillStar(s.x, s.y, s.r, s.r * 0.35f, 4, 0, Hex(0xffffff, 0.9f));
  // The clouds and rays spill past the rounded corners: cut the picture to its card.
  Image mask(img.w, img.h);
  Painter(mask).FillRoundRect(0, 0, w, h, 18, Hex(0xffffff));
  for (size_t i = 3; i < img.rgba.size(); i += 4) {
    img.rgba[i] = static_cast<uint8_t>(img.rgba[i] * mask.rgba[i] / 255);
  }
  return img;
}

// The small yellow tag that marks an advertisement.
Image Badge() {
  const float w = 80, h = 32, s = 2;
  Image img(static_cast<int>(w * s), static_cast<int>(h * s));
  img.ppu = s;
  Painter p(img);
  p.FillRoundRect(0, 0, w * s, h * s, 12 * s,
                  Paint::Vertical(0, Hex(0xffe066), h * s, Hex(0xf2b705)));
  p.StrokeRoundRect(1, 1, w * s - 2, h * s - 2, 12 * s - 1, 2, Hex(0x8a6100, 0.6f));
  const int sl = static_cast<int>(13 * s);
  img.SetSlice(sl, sl, sl, sl);
  return img;
}

}  // namespace

void RegisterAds(SpriteFactory& f) {
  f.Register("ad_promo", [](const std::string&) { return Poster(); });
  f.Register("ad_badge", [](const std::string&) { return Badge(); });
}

}  // namespace render::art
