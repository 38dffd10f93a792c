/*
 * Draws the shared interface sprites in code and gives a SpriteFactory a named lambda for each. A
 * drawing function makes an Image, paints it back to front through a Painter bound to that image,
 * sets stretch margins where the picture has to resize, and returns it. Sizes passed to ArtCanvas
 * are canvas units while Painter coordinates are pixels, hence the kPpu factors. Frame and
 * Backdrop stand outside the unnamed namespaces because the league's art builds on them too.
 */
#include <cmath>
#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// Interface art: everything is drawn at twice its size in canvas units (ppu 2) so it stays sharp
// on large windows.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;
// Frame tests the glow's alpha, so passing this gives no glow layer and no inset.
constexpr Rgba kNone{0, 0, 0, 0};

// A gold coin with a raised rim and a star.
Image Coin(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  // At size 40, s is 80 pixels. The shadow reaches down to 40 + 2.4 + 36.8 = 79.2, just inside the
  // image, so a larger radius or offset would be cut off.
  const float s = size * kPpu, c = s / 2;
  p.FillCircle(c, c + s * 0.03f, s * 0.46f, Hex(0x8a5a00, 0.55f));  // shadow under the rim
  p.FillCircle(c, c, s * 0.46f, Paint::Linear(0, 0, Hex(0xffe680), s, s, Hex(0xd98c00)));
  // This gradient is light at the bottom left where the rim's is light at the top left, which
  // makes the face look sunk below the rim.
  p.FillCircle(c, c, s * 0.36f, Paint::Linear(0, s, Hex(0xffdb4d), s, 0, Hex(0xf2a900)));
  p.StrokeCircle(c, c, s * 0.36f, s * 0.03f, Hex(0xb36b00, 0.8f));
  p.FillStar(c, c, s * 0.22f, s * 0.095f, 5, 0.f, Hex(0xfff3b0));
  // A darker, slightly smaller star 1.2 pixels lower leaves a pale edge of the first one showing.
  p.FillStar(c, c + s * 0.015f, s * 0.2f, s * 0.085f, 5, 0.f, Hex(0xf0a000, 0.55f));
  p.FillEllipse(c - s * 0.16f, c - s * 0.2f, s * 0.1f, s * 0.05f, Hex(0xffffff, 0.55f));
  return img;
}

// A faceted blue gem.
Image Diamond(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu;
  const float top = s * 0.18f, girdle = s * 0.38f, bottom = s * 0.9f;
  const float l = s * 0.06f, r = s * 0.94f, tl = s * 0.28f, tr = s * 0.72f;
  p.FillPolygon({{tl, top}, {tr, top}, {r, girdle}, {s / 2, bottom}, {l, girdle}},
                Paint::Linear(0, top, Hex(0x9ff0ff), 0, bottom, Hex(0x1a6fd6)));
  // Facets: lighter crown, darker pavilion halves.
  p.FillPolygon({{tl, top}, {tr, top}, {s * 0.62f, girdle}, {s * 0.38f, girdle}},
                Hex(0xe6fdff, 0.75f));
  // The two side facets meet at the bottom point and leave the triangle between 0.38 and 0.62 of
  // the width bare, so the base gradient shows there as a middle facet.
  p.FillPolygon({{l, girdle}, {s * 0.38f, girdle}, {s / 2, bottom}}, Hex(0x5fc8ff, 0.65f));
  p.FillPolygon({{s * 0.62f, girdle}, {r, girdle}, {s / 2, bottom}}, Hex(0x0d4fa8, 0.55f));
  p.Line(l, girdle, r, girdle, s * 0.015f, Hex(0xffffff, 0.7f));
  p.FillStar(s * 0.3f, s * 0.26f, s * 0.07f, s * 0.02f, 4, 0.f, Hex(0xffffff, 0.95f));
  return img;
}

// An event ticket: a torn-edged orange stub with a star.
Image Ticket(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu;
  const float x = s * 0.06f, y = s * 0.22f, w = s * 0.88f, h = s * 0.56f;
  p.FillRoundRect(x, y + s * 0.03f, w, h, s * 0.08f, Hex(0x7a2d00, 0.45f));
  p.FillRoundRect(x, y, w, h, s * 0.08f, Paint::Vertical(y, Hex(0xffb347), y + h, Hex(0xe8590c)));
  // The perforation.
  for (int i = 0; i < 5; ++i) {
    p.FillCircle(x + w * 0.68f, y + h * (0.14f + i * 0.18f), s * 0.018f, Hex(0xfff0d9, 0.9f));
  }
  // 0.34 is half of the perforation's 0.68, which centres the star on the part to its left.
  p.FillStar(x + w * 0.34f, y + h / 2, s * 0.16f, s * 0.07f, 5, 0.f, Hex(0xfff6cc));
  p.StrokeRoundRect(x + s * 0.03f, y + s * 0.03f, w - s * 0.06f, h - s * 0.06f, s * 0.05f,
                    s * 0.012f, Hex(0xfff0d9, 0.8f));
  return img;
}

}  // namespace

// Sizes are in canvas units, but `fill` is used as it comes, so a gradient in it must already be
// in pixels. The glow is a flat shape over the whole image; the body on top is 3 units smaller on
// each side, which leaves the glow showing as a rim.
Image Frame(float w, float h, float radius, Paint fill, Rgba border, float border_w, Rgba glow) {
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = radius * kPpu, B = border_w * kPpu;
  if (glow.a > 0) p.FillRoundRect(0, 0, W, H, R, glow);
  const float inset = glow.a > 0 ? 3 * kPpu : 0;
  p.FillRoundRect(inset, inset, W - 2 * inset, H - 2 * inset, R, fill);
  // The stroke's path is pulled in by half the border width so that its outer edge meets the
  // body's edge, and the corner radius shrinks by the same half.
  if (B > 0)
    p.StrokeRoundRect(inset + B / 2, inset + B / 2, W - 2 * inset - B, H - 2 * inset - B, R - B / 2,
                      B, border);
  // The margins must cover corner, inset and border, or stretching would distort them. For
  // panel_frame that is 56 + 6 + 6 + 2 = 70 pixels, leaving 180 of its 320 to stretch.
  const int slice = static_cast<int>(R + inset + B + 2);
  img.SetSlice(slice, slice, slice, slice);
  return img;
}

namespace {

// A glossy pill button in a colour pair (top, bottom) with a darker lip.
Image ButtonArt(uint32_t top, uint32_t bottom, uint32_t lip) {
  const float w = 120, h = 56, r = 20;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = r * kPpu, L = 5 * kPpu;
  // The lip is the same pill 5 units lower, so the face drawn next leaves just its bottom edge
  // visible.
  p.FillRoundRect(0, L, W, H - L, R, Hex(lip));
  p.FillRoundRect(0, 0, W, H - L, R, Paint::Vertical(0, Hex(top), H - L, Hex(bottom)));
  p.FillRoundRect(R * 0.5f, 3 * kPpu, W - R, (H - L) * 0.42f, R * 0.7f, Hex(0xffffff, 0.28f));
  p.StrokeRoundRect(1.5f * kPpu, 1.5f * kPpu, W - 3 * kPpu, H - L - 3 * kPpu, R - kPpu, 1.5f * kPpu,
                    Hex(0xffffff, 0.35f));
  const int sl = static_cast<int>(R + 4);
  // The last margin is larger by the lip, 54 against 44, so a taller button keeps its lip at the
  // drawn thickness.
  img.SetSlice(sl, sl, sl, sl + static_cast<int>(L));
  return img;
}

Image Solid(uint32_t rgb, float alpha) {
  Image img(4, 4);
  Painter(img).Clear(Hex(rgb, alpha));
  return img;
}

Image Glow() {
  Image img = ArtCanvas(128, 128);
  Painter p(img);
  const float s = 128 * kPpu;
  // The alpha falls to zero at the circle's own radius, so no edge shows.
  p.FillCircle(s / 2, s / 2, s / 2,
               Paint::Radial(s / 2, s / 2, s / 2, Hex(0xfff2b3, 0.9f), Hex(0xffcc33, 0.f)));
  return img;
}

Image Arrow() {
  Image img = ArtCanvas(48, 48);
  Painter p(img);
  const float s = 48 * kPpu;
  p.FillPolygon({{s * 0.5f, s * 0.95f},
                 {s * 0.1f, s * 0.5f},
                 {s * 0.32f, s * 0.5f},
                 {s * 0.32f, s * 0.08f},
                 {s * 0.68f, s * 0.08f},
                 {s * 0.68f, s * 0.5f},
                 {s * 0.9f, s * 0.5f}},
                Paint::Vertical(0, Hex(0xfff27a), s, Hex(0xffa200)));
  return img;
}

}  // namespace

// The vignette comes last so that it darkens the lattice as well as the glow. The image is made
// directly in pixels, without kPpu. cell_x and cell_y must be above zero, since both are divided
// by.
Image Backdrop(const BackdropStyle& st) {
  const float w = 1560, h = 960;
  Image img(static_cast<int>(w), static_cast<int>(h));
  Painter p(img);
  p.FillRect(0, 0, w, h,
             Paint::Radial(w / 2, h * st.glow_y, w * st.glow_radius, Hex(st.centre), Hex(st.edge)));
  const int rows = static_cast<int>(h / st.cell_y) + 1, cols = static_cast<int>(w / st.cell_x) + 1;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      // Odd rows move right by half a cell, which staggers the lattice. With cells of 74 there are
      // 22 columns, so an odd row's last diamond is centred at 1591, past the 1560 edge.
      const float cx = x * st.cell_x + (y % 2) * st.cell_x / 2, cy = y * st.cell_y;
      const float d = st.diamond;
      p.FillPolygon({{cx, cy - d}, {cx + d, cy}, {cx, cy + d}, {cx - d, cy}},
                    Hex(0xf2c14e, st.lattice_alpha));
    }
  }
  // With a vignette_radius of 0.7 the fade is 1092 pixels long, and a corner lies about 916 from
  // the middle, so even the corners stay below the full vignette_alpha.
  p.FillRect(0, 0, w, h,
             Paint::Radial(w / 2, h / 2, w * st.vignette_radius, Hex(0x000000, 0.f),
                           Hex(0x000000, st.vignette_alpha)));
  return img;
}

// The pictures are made inside the lambdas, which ignore the string they are given.
void RegisterInterface(SpriteFactory& f) {
  f.Register("item_gold", [](const std::string&) { return Coin(40); });
  f.Register("item_diamond", [](const std::string&) { return Diamond(40); });
  f.Register("icon_ticket", [](const std::string&) { return Ticket(40); });
  f.Register("white", [](const std::string&) { return Solid(0xffffff, 1.f); });
  f.Register("dim", [](const std::string&) { return Solid(0x000000, 0.6f); });
  f.Register("glow", [](const std::string&) { return Glow(); });
  f.Register("arrow_down", [](const std::string&) { return Arrow(); });
  // Deep red lacquer with a gold lattice: the lobby backdrop.
  f.Register("bg_lobby", [](const std::string&) {
    // These values go to BackdropStyle's fields by position, so the order here must follow the
    // struct.
    return Backdrop({0x8c1c13, 0x2b0505, 0.45f, 0.65f, 74, 74, 9, 0.07f, 0.7f, 0.45f});
  });
  f.Register("toast_frame", [](const std::string&) {
    return Frame(120, 64, 26, Hex(0x140a06), Hex(0xf2c14e), 2,
                 kNone);  // opaque: it reads over any table
  });
  f.Register("panel_frame", [](const std::string&) {
    // The gradient ends at 320 because that is the height of 160 in pixels; change the two
    // together.
    return Frame(160, 160, 28, Paint::Vertical(0, Hex(0x5a1410), 320, Hex(0x2e0806)), Hex(0xf2c14e),
                 3, Hex(0x000000, 0.35f));
  });
  f.Register("panel_inner", [](const std::string&) {
    return Frame(80, 80, 16, Hex(0x000000, 0.28f), Hex(0xf2c14e, 0.35f), 1.5f, kNone);
  });
  f.Register("panel_title", [](const std::string&) {
    return Frame(200, 56, 24, Paint::Vertical(0, Hex(0xffd86b), 112, Hex(0xe0a21b)), Hex(0x8a5200),
                 2, kNone);
  });
  f.Register("bar_bg", [](const std::string&) {
    return Frame(60, 20, 10, Hex(0x000000, 0.5f), Hex(0xffffff, 0.25f), 1, kNone);
  });
  f.Register("bar_fill", [](const std::string&) {
    Image img = ArtCanvas(60, 20);
    Painter p(img);
    p.FillRoundRect(0, 0, 60 * kPpu, 20 * kPpu, 10 * kPpu,
                    Paint::Vertical(0, Hex(0x9cff57), 40, Hex(0x2fa31a)));
    // 20 is the end radius in pixels, and 19 above and below leaves 2 of the 40 rows to stretch.
    img.SetSlice(20, 19, 20, 19);  // its rounded ends, for bars that grow in width
    return img;
  });
  f.Register("btn_green",
             [](const std::string&) { return ButtonArt(0x6fdc3c, 0x2b9a17, 0x1a5c0e); });
  f.Register("btn_orange",
             [](const std::string&) { return ButtonArt(0xffc247, 0xf07d0c, 0x9a4a00); });
  f.Register("btn_red", [](const std::string&) { return ButtonArt(0xff6a5c, 0xd0261c, 0x7d120b); });
  f.Register("btn_blue",
             [](const std::string&) { return ButtonArt(0x5cc8ff, 0x1a73d9, 0x0d3f80); });
  f.Register("btn_gray",
             [](const std::string&) { return ButtonArt(0xc9c9c9, 0x8a8a8a, 0x4d4d4d); });
  f.Register("btn_purple",
             [](const std::string&) { return ButtonArt(0xc58cff, 0x7b3fd9, 0x45208a); });
  f.Register("btn_close", [](const std::string&) {
    Image img = ArtCanvas(52, 52);
    Painter p(img);
    const float s = 52 * kPpu, c = s / 2;
    p.FillCircle(c, c + 2 * kPpu, s * 0.46f, Hex(0x5c0a05));
    p.FillCircle(c, c, s * 0.46f, Paint::Vertical(0, Hex(0xff7a66), s, Hex(0xc21a10)));
    p.StrokeCircle(c, c, s * 0.42f, 2 * kPpu, Hex(0xffffff, 0.6f));
    p.Line(c - s * 0.16f, c - s * 0.16f, c + s * 0.16f, c + s * 0.16f, s * 0.09f, Hex(0xffffff));
    p.Line(c + s * 0.16f, c - s * 0.16f, c - s * 0.16f, c + s * 0.16f, s * 0.09f, Hex(0xffffff));
    return img;
  });
}

}  // namespace render::art
