/*
 * Turns a sprite name into a finished picture: the name's trailing number picks a row of kLooks,
 * and Portrait paints that row with layered shapes. Inside Portrait the order is depth: backdrop,
 * BackHair, Body, Face, FrontHair, each covering part of what came before. These steps share no
 * state beyond the Painter and the Look, so a new face needs only a new row unless it wants a new
 * hair style. Mark and ShopCard stand apart from the table and draw fixed pictures.
 */
#include <cmath>
#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The fourteen player avatars: friendly head-and-shoulders portraits in a gold ring. Ids 3–8 are
// women and 9–14 men (the computer players' names follow this); 1 and 2, the starting pair, a
// young man and a young woman. Each portrait is painted on its own layer and cut to the circle,
// so hair and shoulders never spill over the ring.
namespace render::art {

namespace {

// Drawing coordinates are pixels: S is the 256-pixel side and C its centre, 128. Dividing by kPpu
// gives the size in units, 256 / 2 = 128.
constexpr float kSize = 128, kPpu = 2, S = kSize * kPpu, C = S / 2;

// BackHair and FrontHair both switch on the style. FrontHair has no default, so a style added here
// without a case there gets the sheen alone, on a bald head.
enum class Hair {
  kShortMessy,
  kLong,
  kBob,
  kBun,
  kWavy,
  kPigtails,
  kPixie,
  kNeat,
  kSpiky,
  kSidePart,
  kCap,
  kCurly,
  kBuzz,
  kLongBand
};

// The rows of kLooks fill this by position, so a field inserted or moved here shifts the meaning
// of the values after it. Fields with a default may be left off the end of a row.
struct Look {
  uint32_t bg_in, bg_out;  // backdrop gradient
  uint32_t skin;
  // The exact value 0x8a8a8a is special: Face then draws the brows from 0x5a5a5a, so changing that
  // row's colour changes how its brows are chosen too.
  uint32_t hair;
  Hair style;
  uint32_t shirt;
  uint32_t accent;  // bow, band, cap or earrings
  bool female;
  bool glasses = false;
  bool earrings = false;
  bool beard = false;
  uint32_t eyes = 0x3b2416;
};

// Ids 1 … 14.
const Look kLooks[] = {
    {0x9be7a0, 0x2f8f4e, 0xf3c9a5, 0x3a2418, Hair::kShortMessy, 0x2f6fd6, 0xffffff, false},
    {0xffc4dc, 0xd9487c, 0xf6d2b8, 0x2a1a14, Hair::kLongBand, 0xffffff, 0xff5c8a, true},
    {0xffd1e1, 0xe0557f, 0xf6d5bd, 0x16100e, Hair::kLong, 0xe8365e, 0xffd86b, true, false, true},
    {0xc8f5e6, 0x2aa58a, 0xe9b894, 0x6b3a1f, Hair::kBob, 0xffb347, 0xffffff, true},
    {0xffe7b3, 0xe89a2c, 0xf3cdb0, 0x2e1c14, Hair::kBun, 0x7b3fd9, 0xd94a38, true, false, true},
    {0xe3d1ff, 0x7d4fd6, 0xf7dac6, 0x9c4321, Hair::kWavy, 0x1ea69a, 0xffd86b, true, false, true},
    {0xfff3a8, 0xf2b705, 0xeec09b, 0x1c120d, Hair::kPigtails, 0xff6a5c, 0xff3d7f, true},
    {0xbfeeff, 0x1b8fc9, 0xd9a27c, 0x3d2416, Hair::kPixie, 0xf2f2f2, 0x3ec7ff, true, true, true},
    {0xbcd7ff, 0x2c5fc4, 0xf0c49f, 0x141010, Hair::kNeat, 0x26374f, 0xffffff, false},
    {0xffd2a8, 0xe0672a, 0xe6b48e, 0x5a3216, Hair::kSpiky, 0x2fa31a, 0xffffff, false},
    {0xcff5c2, 0x3f9a36, 0xf3cfb1, 0x2b1d14, Hair::kSidePart, 0x8c1c13, 0xffffff, false, true},
    {0xc4ecff, 0x2a9fd6, 0xd49a72, 0x1f1410, Hair::kCap, 0xffffff, 0xe53935, false},
    {0xe6cdf7, 0x8e44ad, 0xb97f57, 0x17100c, Hair::kCurly, 0xf2a900, 0xffffff, false, false, false,
     true},
    {0xfff0c2, 0xd9a21b, 0xeec5a3, 0x8a8a8a, Hair::kBuzz, 0x3c6e71, 0xffffff, false, true, false,
     true, 0x2b3a4a},
};

// Below 1, k multiplies the channels; from 1 up, it gives Mix a weight of k - 1 towards white,
// capped at 1. So 0.8 keeps 80% of each channel, and 1.15 asks for a weight of 0.15. Alpha is
// passed through as given.
Rgba Shade(uint32_t rgb, float k, float alpha = 1.f) {
  const Rgba c = Hex(rgb, alpha);
  return k < 1.f ? Rgba{c.r * k, c.g * k, c.b * k, alpha}
                 : Mix(c, Rgba{1, 1, 1, alpha}, std::min(1.f, k - 1.f));
}

// Hair that falls behind the head and shoulders.
void BackHair(Painter& p, const Look& l) {
  // The gradient is fixed to the canvas, not to a shape, so the overlapping pieces of one style
  // agree in tone where they meet.
  const Paint hair = Paint::Vertical(40, Shade(l.hair, 1.15f), 230, Shade(l.hair, 0.8f));
  switch (l.style) {
    case Hair::kLong:
    case Hair::kLongBand:
      p.FillRoundRect(C - 66, 70, 132, 170, 60, hair);
      break;
    case Hair::kWavy:
      p.FillRoundRect(C - 68, 70, 136, 150, 60, hair);
      // Curls along the lower edge: the left ones sit at x = 64, 72, 80, 88 with y alternating 200
      // and 210, and the right ones mirror them.
      for (int i = 0; i < 4; ++i) {
        p.FillCircle(C - 64 + i * 8, 200 + (i % 2) * 10, 20, hair);
        p.FillCircle(C + 64 - i * 8, 200 + (i % 2) * 10, 20, hair);
      }
      break;
    case Hair::kBob:
      p.FillRoundRect(C - 62, 66, 124, 110, 48, hair);
      break;
    case Hair::kBun:
      p.FillCircle(C, 44, 30, hair);
      // The pin runs from x = 88 to 164 while the bun spans 98 to 158, so both ends stick out.
      p.Line(C - 40, 36, C + 36, 58, 5, Hex(l.accent));
      break;
    case Hair::kPigtails:
      p.FillEllipse(C - 66, 150, 20, 44, hair);
      p.FillEllipse(C + 66, 150, 20, 44, hair);
      break;
    // The other styles are drawn by FrontHair alone.
    default:
      break;
  }
}

void Body(Painter& p, const Look& l) {
  // Shoulders and shirt, with a soft fold of shadow under the chin.
  p.FillEllipse(C, S + 18, 104, 88,
                Paint::Vertical(180, Shade(l.shirt, 1.08f), S, Shade(l.shirt, 0.78f)));
  const Rgba skin = Hex(l.skin), skin_dark = Shade(l.skin, 0.82f);
  // The neck starts at 150, above the chin at 174, so Face hides its top and leaves no gap.
  p.FillRoundRect(C - 20, 150, 40, 50, 16, Paint::Vertical(150, skin_dark, 200, skin));
  p.FillPolygon({{C - 24, 188}, {C + 24, 188}, {C, 218}}, skin);
  p.FillEllipse(C, 196, 24, 7, Shade(l.skin, 0.7f, 0.35f));
  if (l.female) {
    // These two lines follow the slanted edges of the skin triangle above, making a V neckline.
    p.Line(C - 26, 190, C, 220, 5, Shade(l.shirt, 0.7f));
    p.Line(C + 26, 190, C, 220, 5, Shade(l.shirt, 0.7f));
  } else {
    // A collar.
    p.FillPolygon({{C - 30, 188}, {C - 6, 204}, {C - 20, 218}}, Shade(l.shirt, 1.25f));
    p.FillPolygon({{C + 30, 188}, {C + 6, 204}, {C + 20, 218}}, Shade(l.shirt, 1.25f));
  }
}

// The features are placed relative to fy, but the neck and hair use absolute positions, so moving
// fy means moving those as well.
void Face(Painter& p, const Look& l) {
  const float fy = 116;
  // Ears, then the face lit from the upper left.
  p.FillEllipse(C - 50, fy + 4, 10, 15, Shade(l.skin, 0.9f));
  p.FillEllipse(C + 50, fy + 4, 10, 15, Shade(l.skin, 0.9f));
  p.FillEllipse(C, fy, 50, 58,
                Paint::Radial(C - 14, fy - 22, 76, Shade(l.skin, 1.08f), Shade(l.skin, 0.86f)));
  if (l.earrings) {
    // The ear ends at fy + 19 and the earring's top is at the same height, so it hangs from the
    // lobe.
    p.FillCircle(C - 50, fy + 24, 5, Hex(l.accent));
    p.FillCircle(C + 50, fy + 24, 5, Hex(l.accent));
  }
  // Eyes.
  for (int side = -1; side <= 1; side += 2) {
    const float ex = C + side * 19, ey = fy + 4;
    p.FillEllipse(ex, ey, 9, 10, Hex(0xffffff));
    // The offset is not multiplied by side, so both irises shift the same way and the eyes look in
    // one direction; the highlights do likewise.
    p.FillCircle(ex + 1, ey + 1, 7, Hex(l.eyes));
    p.FillCircle(ex + 1, ey + 1, 3.5f, Hex(0x0d0806));
    p.FillCircle(ex + 3.5f, ey - 2, 2.4f, Hex(0xffffff, 0.95f));
    if (l.female) {
      // Lashes at the outer corner.
      p.Line(ex + side * 6, ey - 7, ex + side * 12, ey - 11, 2.5f, Hex(0x1a0f0a));
      p.Line(ex + side * 8, ey - 4, ex + side * 13, ey - 6, 2.f, Hex(0x1a0f0a));
    }
    // Brows.
    p.Line(ex - 9, ey - 17 + (side < 0 ? 1 : 0), ex + 9, ey - 18, l.female ? 3.f : 4.5f,
           Shade(l.hair == 0x8a8a8a ? 0x5a5a5a : l.hair, 0.85f));
  }
  // Nose, blush and a smile.
  p.FillEllipse(C, fy + 22, 4, 3, Shade(l.skin, 0.78f, 0.7f));
  p.FillEllipse(C - 30, fy + 26, 9, 5, Hex(0xff6b81, l.female ? 0.35f : 0.18f));
  p.FillEllipse(C + 30, fy + 26, 9, 5, Hex(0xff6b81, l.female ? 0.35f : 0.18f));
  p.FillArc(C, fy + 28, 14, 9, 205, 335, Hex(l.female ? 0xc2384f : 0x8a3b2c));
  // Both pieces are translucent, so the skin shows through.
  if (l.beard) {
    p.FillArc(C, fy + 8, 48, 36, 200, 340, Shade(l.hair, 0.9f, 0.55f));
    p.FillRoundRect(C - 14, fy + 30, 28, 6, 3, Shade(l.hair, 0.9f, 0.7f));
  }
  // Drawn last so that the frames lie over the eyes. The rims, 13 in radius around x = 109 and
  // 147, reach 122 and 134, just where the bridge begins and ends.
  if (l.glasses) {
    const Rgba frame = Hex(0x2b2b2b);
    p.StrokeCircle(C - 19, fy + 5, 13, 3, frame);
    p.StrokeCircle(C + 19, fy + 5, 13, 3, frame);
    p.Line(C - 6, fy + 3, C + 6, fy + 3, 3, frame);
    p.FillCircle(C - 23, fy, 4, Hex(0xffffff, 0.3f));
    p.FillCircle(C + 15, fy, 4, Hex(0xffffff, 0.3f));
  }
}

// Hair over the forehead, with a sheen.
void FrontHair(Painter& p, const Look& l) {
  const Paint hair = Paint::Vertical(40, Shade(l.hair, 1.2f), 130, Shade(l.hair, 0.85f));
  const Rgba sheen = Hex(0xffffff, 0.22f);
  switch (l.style) {
    case Hair::kShortMessy:
      p.FillEllipse(C, 74, 54, 32, hair);
      // Five fringe points, 22 apart, from x = 78 to 182; each tip lies off the middle of its
      // base, which gives the untidy look.
      for (int i = 0; i < 5; ++i) {
        p.FillPolygon({{C - 50 + i * 22.f, 70}, {C - 34 + i * 22.f, 70}, {C - 44 + i * 22.f, 96}},
                      hair);
      }
      p.FillEllipse(C - 50, 96, 8, 20, hair);
      p.FillEllipse(C + 50, 96, 8, 20, hair);
      break;
    case Hair::kLong:
    case Hair::kLongBand:
    case Hair::kWavy:
      p.FillEllipse(C, 76, 56, 36, hair);
      p.FillPolygon({{C - 56, 76}, {C - 10, 64}, {C - 40, 118}, {C - 56, 140}}, hair);
      p.FillPolygon({{C + 56, 76}, {C + 6, 62}, {C + 44, 112}, {C + 56, 140}}, hair);
      // The three styles share a front, and the band goes on after the hair so that it stays on
      // top.
      if (l.style == Hair::kLongBand) p.FillArc(C, 104, 58, 50, 25, 155, Hex(l.accent));
      break;
    case Hair::kBob:
      p.FillEllipse(C, 76, 58, 36, hair);
      p.FillRoundRect(C - 50, 70, 100, 28, 12, hair);
      // The side locks share their outer edges, 66 and 190, with the box in BackHair, so front and
      // back read as one shape.
      p.FillRoundRect(C - 62, 80, 22, 92, 11, hair);
      p.FillRoundRect(C + 40, 80, 22, 92, 11, hair);
      break;
    case Hair::kBun:
      p.FillEllipse(C, 78, 54, 32, hair);
      p.FillPolygon({{C - 52, 82}, {C, 66}, {C - 30, 100}}, hair);
      break;
    case Hair::kPigtails:
      p.FillEllipse(C, 76, 54, 32, hair);
      p.FillRoundRect(C - 46, 70, 92, 24, 10, hair);
      for (int side = -1; side <= 1; side += 2) {
        const float bx = C + side * 56;
        // A star with two points serves as the loops of a bow, and the circle covers its middle as
        // the knot.
        p.FillStar(bx, 100, 14, 6, 2, 0, Hex(l.accent));
        p.FillCircle(bx, 100, 6, Shade(l.accent, 0.8f));
      }
      break;
    case Hair::kPixie:
      p.FillEllipse(C, 74, 56, 34, hair);
      p.FillPolygon({{C - 56, 78}, {C + 34, 60}, {C + 14, 96}, {C - 44, 104}}, hair);
      p.FillRoundRect(C - 62, 80, 20, 78, 10, hair);
      p.FillRoundRect(C + 44, 80, 18, 60, 9, hair);
      p.FillRoundRect(C + 20, 66, 26, 9, 4, Hex(l.accent));
      break;
    case Hair::kNeat:
      p.FillEllipse(C, 74, 54, 30, hair);
      p.FillRoundRect(C - 52, 70, 104, 20, 10, hair);
      p.FillEllipse(C - 50, 92, 7, 16, hair);
      p.FillEllipse(C + 50, 92, 7, 16, hair);
      break;
    case Hair::kSpiky:
      // Each spike is 26 wide at the base but they step by 18, so neighbours overlap by 8; tips
      // alternate between y = 40 and 50. The ellipse afterwards joins the bases.
      for (int i = 0; i < 7; ++i) {
        const float x = C - 54 + i * 18.f;
        p.FillPolygon({{x - 10, 90}, {x + 4, 40 + (i % 2) * 10.f}, {x + 16, 90}}, hair);
      }
      p.FillEllipse(C, 80, 52, 24, hair);
      break;
    case Hair::kSidePart:
      p.FillEllipse(C, 74, 55, 31, hair);
      p.FillPolygon({{C - 54, 80}, {C - 20, 62}, {C + 54, 72}, {C + 50, 92}, {C - 10, 82}}, hair);
      p.Line(C - 22, 60, C - 14, 84, 2, Shade(l.hair, 0.6f));
      break;
    case Hair::kCap:
      // The cap takes the accent colour; hair shows only as the sideburn below.
      p.FillEllipse(C, 76, 56, 36,
                    Paint::Vertical(40, Shade(l.accent, 1.15f), 110, Shade(l.accent, 0.8f)));
      p.FillRoundRect(C - 56, 82, 112, 14, 7, Shade(l.accent, 0.7f));
      p.FillEllipse(C + 30, 92, 44, 9, Shade(l.accent, 0.62f));
      p.FillCircle(C, 44, 6, Shade(l.accent, 1.3f));
      p.FillEllipse(C - 50, 100, 7, 10, hair);
      break;
    case Hair::kCurly:
      for (int i = 0; i < 9; ++i) {
        // With y growing downwards, 200 to 340 degrees has a negative sine, so the curls arch over
        // the crown. Steps of 17.5 degrees put them closer than their 32-pixel diameter, so they
        // overlap.
        const float a = (200 + i * 17.5f) * 3.14159f / 180.f;
        p.FillCircle(C + std::cos(a) * 50, 96 + std::sin(a) * 44, 16, hair);
      }
      p.FillEllipse(C, 72, 46, 26, hair);
      break;
    case Hair::kBuzz:
      // A factor of 1.0 leaves the colour alone; the alpha of 0.92 lets a little skin through.
      p.FillEllipse(C, 78, 52, 30, Shade(l.hair, 1.0f, 0.92f));
      p.FillRoundRect(C - 50, 74, 100, 14, 7, Shade(l.hair, 1.0f, 0.92f));
      break;
  }
  if (l.style != Hair::kCap) p.FillEllipse(C - 20, 62, 16, 6, sheen);
}

Image Portrait(const Look& l) {
  Image layer(static_cast<int>(S), static_cast<int>(S));
  {
    Painter p(layer);
    // The backdrop fills the whole square; the cut further down gives it its round edge.
    p.FillRect(0, 0, S, S, Paint::Radial(C, C - 20, S * 0.62f, Hex(l.bg_in), Hex(l.bg_out)));
    p.FillCircle(C - 60, 50, 40, Hex(0xffffff, 0.12f));
    BackHair(p, l);
    Body(p, l);
    Face(p, l);
    FrontHair(p, l);
  }
  // Cut the layer to the inner circle, with an anti-aliased edge.
  const float r = S * 0.445f;
  for (int y = 0; y < layer.h; ++y) {
    for (int x = 0; x < layer.w; ++x) {
      // Distance is taken from the pixel's centre, hence the half. With r = 113.92, a pixel at d =
      // 113 keeps full coverage, one at 114 gets 0.42 and one at 115 none.
      const float d = std::hypot(x + 0.5f - C, y + 0.5f - C);
      const float cov = std::clamp(r - d + 0.5f, 0.f, 1.f);
      uint8_t* px = layer.At(x, y);
      // Only alpha is scaled; the colour bytes stay as painted.
      px[3] = static_cast<uint8_t>(px[3] * cov);
    }
  }
  Image img(static_cast<int>(S), static_cast<int>(S));
  img.ppu = kPpu;
  Painter p(img);
  p.FillCircle(C, C + 3, S * 0.49f, Hex(0x000000, 0.35f));
  // The discs nest by radius: gold to about 124, dark brown to 116.5, then the portrait to 114.
  // That leaves a gold band nearly 8 pixels wide and a thin dark line inside it.
  p.FillCircle(C, C, S * 0.485f, Paint::Linear(0, 0, Hex(0xfff0a8), S, S, Hex(0xc27c0e)));
  p.FillCircle(C, C, S * 0.455f, Hex(0x6b3b05));
  p.Blit(layer, 0, 0, S, S);
  p.StrokeCircle(C, C, S * 0.47f, 2, Hex(0xffffff, 0.45f));
  // A glint on the ring.
  p.FillArc(C, C, S * 0.482f, S * 0.462f, 110, 160, Hex(0xffffff, 0.55f));
  return img;
}

// The ring that marks the current avatar, with a check in a green badge.
Image Mark() {
  Image img(static_cast<int>(S), static_cast<int>(S));
  img.ppu = kPpu;
  Painter p(img);
  p.StrokeCircle(C, C, S * 0.47f, 10, Hex(0x8dff6a));
  p.StrokeCircle(C, C, S * 0.47f, 3, Hex(0xffffff, 0.9f));
  const float bx = S * 0.8f, by = S * 0.8f, br = S * 0.15f;
  p.FillCircle(bx, by + 3, br, Hex(0x000000, 0.35f));
  p.FillCircle(bx, by, br, Paint::Vertical(by - br, Hex(0x7ee04a), by + br, Hex(0x2b9a17)));
  p.StrokeCircle(bx, by, br - 2, 3, Hex(0xffffff));
  p.Line(bx - br * 0.45f, by, bx - br * 0.1f, by + br * 0.38f, br * 0.22f, Hex(0xffffff));
  // Starts where the first stroke ends, so the two meet at the tick's elbow.
  p.Line(bx - br * 0.1f, by + br * 0.38f, bx + br * 0.5f, by - br * 0.35f, br * 0.22f,
         Hex(0xffffff));
  return img;
}

// The card behind a shop avatar.
Image ShopCard() {
  const float w = 100, h = 118;
  Image img(static_cast<int>(w * kPpu), static_cast<int>(h * kPpu));
  img.ppu = kPpu;
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = 18 * kPpu;
  p.FillRoundRect(0, 0, W, H, R, Paint::Vertical(0, Hex(0x7a2418), H, Hex(0x3d0c08)));
  p.FillRoundRect(6, 6, W - 12, H * 0.4f, R - 4, Hex(0xffffff, 0.035f));
  p.StrokeRoundRect(2, 2, W - 4, H - 4, R - 2, 3, Hex(0xf2c14e, 0.8f));
  // The slice margin is 36 + 6 = 42 pixels, wider than the corner radius, so stretching leaves the
  // rounded corners and their border intact.
  const int sl = static_cast<int>(R + 6);
  img.SetSlice(sl, sl, sl, sl);
  return img;
}

}  // namespace

void RegisterAvatars(SpriteFactory& f) {
  f.RegisterPrefix("avatar_id_", [](const std::string& name) {
    int id = 1;
    // std::stoi throws when no number follows the prefix or it is too large for an int; both give
    // avatar 1. It stops at the first non-digit, so "3x" reads as 3.
    try {
      id = std::stoi(name.substr(std::string("avatar_id_").size()));
    } catch (...) {
      id = 1;
    }
    // Ids outside the table, such as 0 or 15, also give avatar 1. The limit follows the table's
    // size, and since an id is a row's position, new rows belong at the end.
    if (id < 1 || id > static_cast<int>(std::size(kLooks))) id = 1;
    return Portrait(kLooks[id - 1]);
  });
  f.Register("avatar_mark", [](const std::string&) { return Mark(); });
  f.Register("shop_card", [](const std::string&) { return ShopCard(); });
}

}  // namespace render::art
