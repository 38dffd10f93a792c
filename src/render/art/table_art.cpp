#include <cmath>
#include <cstdint>
#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The card table's art: the room behind it, the felt tables (normal and VIP), the seat pieces
// (avatar frame, timer ring and its blinking dot, winner crown), the hint arrow, status and
// count badges, the Sâm countdown panel and the round back button. Drawn at twice their canvas
// size (ppu 2) unless noted, so they stay sharp on large windows.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;

// A cheap deterministic hash noise in [-1, 1] (felt grain, wood streaks).
float Noise(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffff) / 32767.5f - 1.f;
}

// Lightens or darkens every opaque pixel inside `inside` by grain of strength `k`.
template <class Inside>
void Grain(Image& img, float k, uint32_t seed, Inside inside) {
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      uint8_t* p = img.At(x, y);
      if (p[3] == 0 || !inside(static_cast<float>(x), static_cast<float>(y))) continue;
      const float n = Noise(x, y, seed) * k;
      for (int c = 0; c < 3; ++c) {
        const float v = p[c] / 255.f + n;
        p[c] = static_cast<uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255.f));
      }
    }
  }
}

// Signed distance to a stadium (a rectangle with fully rounded ends) of half extents hx, hy.
float SdStadium(float px, float py, float hx, float hy) {
  const float r = hy;
  const float qx = std::fmax(std::fabs(px) - (hx - r), 0.f);
  return std::sqrt(qx * qx + py * py) - r;
}

struct TableLook {
  Rgba rim_outer, rim_mid, rim_inner;  // the rim's gradient, top to bottom
  Rgba inlay;                          // the thin line between rim and felt
  Rgba felt_centre, felt_edge;
  Rgba print;  // the line printed on the felt
  bool studs;  // gold studs along the rim (VIP)
};

// A stadium-shaped card table: soft shadow, a lacquered rim with an inlay line, felt with
// grain, an inner shade along the rim and a printed line.
Image Table(const TableLook& look) {
  const float w = 1240, h = 640;  // one pixel a unit: a large, soft picture
  Image img(static_cast<int>(w), static_cast<int>(h));
  Painter p(img);
  const float cx = w / 2;
  const float shadow = 26.f;
  // A soft shadow under the table: stacked faint stadiums fading outwards.
  for (int i = 12; i >= 0; --i) {
    const float g = static_cast<float>(i) * 2.f;
    const float sh = h - 2 * shadow - 6 + 2 * g;
    p.FillRoundRect(shadow - g, shadow + 14 - g, w - 2 * shadow + 2 * g, sh, sh / 2,
                    Hex(0x000000, 0.07f));
  }
  // The rim.
  const float rx = shadow, ry = shadow, rw = w - 2 * shadow, rh = h - 2 * shadow - 12;
  p.FillRoundRect(rx, ry, rw, rh, rh / 2,
                  Paint::Vertical(ry, look.rim_outer, ry + rh, look.rim_inner));
  p.FillRoundRect(rx + 6, ry + 5, rw - 12, rh - 10, (rh - 10) / 2,
                  Paint::Vertical(ry, look.rim_mid, ry + rh, look.rim_outer));
  // Highlight along the top of the rim.
  p.StrokeRoundRect(rx + 9, ry + 8, rw - 18, rh - 16, (rh - 16) / 2, 2.f, Hex(0xffffff, 0.18f));
  Grain(img, 0.035f, 7u, [&](float x, float y) {
    return SdStadium(x - cx, y - (ry + rh / 2), rw / 2, rh / 2) <= 0.f;
  });
  if (look.studs) {
    // Gold studs around the rim.
    for (int i = 0; i < 28; ++i) {
      const float t = static_cast<float>(i) / 28.f;
      // Walk the stadium's perimeter.
      const float straight = rw - rh, arc = 3.14159265f * (rh / 2 - 18);
      const float per = 2 * straight + 2 * arc;
      float d = t * per, x, y;
      const float r = rh / 2 - 18, left = cx - straight / 2, right = cx + straight / 2;
      const float mid = ry + rh / 2;
      if (d < straight) {
        x = left + d, y = mid - r;
      } else if ((d -= straight) < arc) {
        const float a = -1.5707963f + d / r;
        x = right + r * std::cos(a), y = mid + r * std::sin(a);
      } else if ((d -= arc) < straight) {
        x = right - d, y = mid + r;
      } else {
        d -= straight;
        const float a = 1.5707963f + d / r;
        x = left + r * std::cos(a), y = mid + r * std::sin(a);
      }
      p.FillCircle(x, y, 4.2f,
                   Paint::Radial(x - 1.5f, y - 1.5f, 5.f, Hex(0xfff3b0), Hex(0xb07a10)));
    }
  }
  // The inlay, then the felt.
  const float inset = 40.f;
  const float fx = rx + inset, fy = ry + inset, fw = rw - 2 * inset, fh = rh - 2 * inset;
  p.FillRoundRect(fx - 5, fy - 5, fw + 10, fh + 10, (fh + 10) / 2, look.inlay);
  p.FillRoundRect(fx - 2, fy - 2, fw + 4, fh + 4, (fh + 4) / 2, Hex(0x000000, 0.55f));
  p.FillRoundRect(fx, fy, fw, fh, fh / 2,
                  Paint::Radial(cx, fy + fh * 0.45f, fw * 0.55f, look.felt_centre, look.felt_edge));
  Grain(img, 0.03f, 11u, [&](float x, float y) {
    return SdStadium(x - cx, y - (fy + fh / 2), fw / 2, fh / 2) <= 0.f;
  });
  // Inner shade near the rim.
  for (int i = 0; i < 10; ++i) {
    const float k = static_cast<float>(i);
    p.StrokeRoundRect(fx + k * 2, fy + k * 2, fw - k * 4, fh - k * 4, (fh - k * 4) / 2, 2.2f,
                      Hex(0x000000, 0.16f * (1.f - k / 10.f)));
  }
  // The printed line.
  const float pi = 72.f;
  p.StrokeRoundRect(fx + pi, fy + pi * 0.7f, fw - 2 * pi, fh - 1.4f * pi, (fh - 1.4f * pi) / 2, 2.f,
                    look.print);
  return img;
}

Image AvatarBack() {
  Image img = ArtCanvas(116, 116);
  Painter p(img);
  const float s = 116 * kPpu, c = s / 2;
  p.FillCircle(c, c, s * 0.5f, Paint::Vertical(0, Hex(0x3a4a5c), s, Hex(0x141c26)));
  // A neutral silhouette, seen whenever a portrait is missing.
  p.FillCircle(c, c * 0.8f, s * 0.19f, Hex(0x8093a8, 0.55f));
  p.FillEllipse(c, s * 0.9f, s * 0.34f, s * 0.26f, Hex(0x8093a8, 0.55f));
  return img;
}

// A gold ring with a bevel; the portrait shows through its middle.
Image AvatarFrame() {
  Image img = ArtCanvas(136, 136);
  Painter p(img);
  const float s = 136 * kPpu, c = s / 2;
  p.FillArc(c, c, s * 0.5f, s * 0.4f, 0, 360, Hex(0x2a1600, 0.7f));
  p.FillArc(c, c, s * 0.49f, s * 0.415f, 0, 360,
            Paint::Linear(0, 0, Hex(0xfff0a0), s, s, Hex(0xa0620a)));
  p.FillArc(c, c, s * 0.465f, s * 0.44f, 0, 360,
            Paint::Linear(s, 0, Hex(0xffe27a), 0, s, Hex(0xc8860f)));
  p.StrokeCircle(c, c, s * 0.415f, 1.5f * kPpu, Hex(0x4a2a00, 0.9f));
  p.StrokeCircle(c, c, s * 0.49f, 1.2f * kPpu, Hex(0x4a2a00, 0.7f));
  // Small gems at the four points.
  for (int i = 0; i < 4; ++i) {
    const float a = 0.785398f + i * 1.570796f;
    const float x = c + std::cos(a) * s * 0.452f, y = c + std::sin(a) * s * 0.452f;
    p.FillCircle(x, y, s * 0.03f,
                 Paint::Radial(x - 2, y - 2, s * 0.035f, Hex(0xfff6d0), Hex(0xd9480f)));
  }
  return img;
}

// The turn timer: a white ring (tinted green to red by the table) around the avatar.
Image TimerRing() {
  Image img = ArtCanvas(150, 150);
  Painter p(img);
  const float s = 150 * kPpu, c = s / 2;
  p.FillArc(c, c, s * 0.5f, s * 0.44f, 0, 360, Hex(0xffffff));
  p.FillArc(c, c, s * 0.485f, s * 0.455f, 0, 360, Hex(0xffffff, 0.75f));
  return img;
}

// The dot that blinks once a turn's time has run out.
Image TimerDot() {
  Image img = ArtCanvas(30, 30);
  Painter p(img);
  const float s = 30 * kPpu, c = s / 2;
  p.FillCircle(c, c, s * 0.5f,
               Paint::Radial(c, c, s * 0.5f, Hex(0xff5a3c, 0.65f), Hex(0xff2a00, 0.f)));
  p.FillCircle(c, c, s * 0.26f,
               Paint::Radial(c - 3, c - 3, s * 0.3f, Hex(0xffd0c0), Hex(0xe01a00)));
  p.StrokeCircle(c, c, s * 0.26f, 1.2f * kPpu, Hex(0xffffff, 0.9f));
  return img;
}

// The winner's crown over the avatar, with a glow.
Image WinnerMark() {
  const float w = 104, h = 72;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu;
  p.FillEllipse(
      W / 2, H * 0.62f, W * 0.5f, H * 0.42f,
      Paint::Radial(W / 2, H * 0.62f, W * 0.5f, Hex(0xfff2a0, 0.55f), Hex(0xffc400, 0.f)));
  const float base = H * 0.86f, top = H * 0.2f, l = W * 0.2f, r = W * 0.8f;
  std::vector<Pt> crown{{l, base},
                        {l - W * 0.03f, top + H * 0.18f},
                        {W * 0.35f, H * 0.5f},
                        {W * 0.5f, top},
                        {W * 0.65f, H * 0.5f},
                        {r + W * 0.03f, top + H * 0.18f},
                        {r, base}};
  p.FillPolygon(crown, Hex(0x6b3a00));
  for (auto& pt : crown) pt.y -= 3.f;
  p.FillPolygon(crown, Paint::Vertical(top, Hex(0xfff3a8), base, Hex(0xd98e0c)));
  p.FillRoundRect(l - 2, base - H * 0.14f, r - l + 4, H * 0.14f, 4,
                  Paint::Vertical(0, Hex(0xffe170), H, Hex(0xb8700a)));
  for (Pt tip : {Pt{l - W * 0.03f, top + H * 0.18f}, Pt{W * 0.5f, top},
                 Pt{r + W * 0.03f, top + H * 0.18f}}) {
    p.FillCircle(tip.x, tip.y - 2, W * 0.035f,
                 Paint::Radial(tip.x - 2, tip.y - 4, W * 0.04f, Hex(0xffffff), Hex(0xffb300)));
  }
  p.FillCircle(W / 2, base - H * 0.07f, W * 0.035f,
               Paint::Radial(W / 2 - 2, base - H * 0.09f, W * 0.04f, Hex(0xffc7c7), Hex(0xc2101a)));
  p.FillCircle(
      W * 0.33f, base - H * 0.07f, W * 0.028f,
      Paint::Radial(W * 0.33f - 1, base - H * 0.09f, W * 0.03f, Hex(0xc7ffe0), Hex(0x0a8a3a)));
  p.FillCircle(
      W * 0.67f, base - H * 0.07f, W * 0.028f,
      Paint::Radial(W * 0.67f - 1, base - H * 0.09f, W * 0.03f, Hex(0xc7e4ff), Hex(0x1050c2)));
  p.FillStar(W * 0.86f, H * 0.2f, W * 0.06f, W * 0.015f, 4, 0, Hex(0xffffff, 0.95f));
  p.FillStar(W * 0.12f, H * 0.42f, W * 0.04f, W * 0.01f, 4, 0, Hex(0xffffff, 0.85f));
  return img;
}

// A bobbing hint over the pass button: a golden arrow pointing down.
Image HintArrow() {
  Image img = ArtCanvas(48, 48);
  Painter p(img);
  const float s = 48 * kPpu;
  std::vector<Pt> arrow{{s * 0.5f, s * 0.94f}, {s * 0.08f, s * 0.5f}, {s * 0.3f, s * 0.5f},
                        {s * 0.3f, s * 0.06f}, {s * 0.7f, s * 0.06f}, {s * 0.7f, s * 0.5f},
                        {s * 0.92f, s * 0.5f}};
  p.FillPolygon(arrow, Hex(0x5a2a00));
  for (auto& pt : arrow) {
    pt.x = s * 0.5f + (pt.x - s * 0.5f) * 0.84f;
    pt.y = s * 0.5f + (pt.y - s * 0.5f) * 0.84f - s * 0.02f;
  }
  p.FillPolygon(arrow, Paint::Vertical(0, Hex(0xfff59a), s, Hex(0xff9a00)));
  p.FillRect(s * 0.38f, s * 0.14f, s * 0.08f, s * 0.3f, Hex(0xffffff, 0.45f));
  p.DropShadow(0, 3 * kPpu, 5 * kPpu, Hex(0x000000, 0.45f));
  return img;
}

// The keyboard's focus around a hand card: a gold outline in a soft glow, hollow so the card's
// index stays readable.
Image CardFocus() {
  const float w = 96, h = 126;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, m = 6 * kPpu;
  for (int k = 3; k >= 1; --k) {
    const float g = static_cast<float>(k) * 1.6f * kPpu;
    p.StrokeRoundRect(m - g, m - g, W - 2 * (m - g), H - 2 * (m - g), 8 * kPpu + g, 2.4f * kPpu,
                      Hex(0xffd24a, 0.16f * static_cast<float>(4 - k)));
  }
  p.StrokeRoundRect(m, m, W - 2 * m, H - 2 * m, 8 * kPpu, 3.2f * kPpu, Hex(0x7a4a00));
  p.StrokeRoundRect(m + 0.8f * kPpu, m + 0.8f * kPpu, W - 2 * m - 1.6f * kPpu,
                    H - 2 * m - 1.6f * kPpu, 7.2f * kPpu, 2.f * kPpu,
                    Paint::Vertical(0, Hex(0xfff3a8), H, Hex(0xf2a80c)));
  return img;
}

// The halo behind the seat whose turn it is: a soft gold glow with a bright rim just outside
// the avatar's frame.
Image SeatGlow() {
  Image img = ArtCanvas(240, 240);
  Painter p(img);
  const float s = 240 * kPpu, c = s / 2;
  // Stacked discs: strongest at the timer ring, fading out to the edge.
  for (int k = 0; k < 10; ++k) {
    p.FillCircle(c, c, s * (0.32f + 0.018f * static_cast<float>(k)), Hex(0xffc93a, 0.15f));
  }
  p.FillArc(c, c, s * 0.335f, s * 0.31f, 0, 360, Hex(0xfff3b0, 0.85f));
  return img;
}

// A stretchable rounded pill (9-slice).
Image Pill(float w, float h, float r, Paint fill, Rgba border, float bw) {
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = r * kPpu, B = bw * kPpu;
  p.FillRoundRect(0, 0, W, H, R, fill);
  if (B > 0) p.StrokeRoundRect(B / 2, B / 2, W - B, H - B, R - B / 2, B, border);
  const int slice = static_cast<int>(R + B + 2);
  img.SetSlice(slice, slice, slice, slice);
  return img;
}

Image CountBadge() {
  Image img = ArtCanvas(46, 46);
  Painter p(img);
  const float s = 46 * kPpu, c = s / 2;
  p.FillCircle(c, c + 2 * kPpu, s * 0.46f, Hex(0x000000, 0.4f));
  p.FillCircle(c, c, s * 0.46f, Hex(0xfff4d6));
  p.FillCircle(c, c, s * 0.4f, Paint::Vertical(0, Hex(0xff8a3d), s, Hex(0xc43a0a)));
  p.FillEllipse(c, c - s * 0.2f, s * 0.26f, s * 0.12f, Hex(0xffffff, 0.3f));
  return img;
}

// The countdown's dark disc with a thin rim; the gold ring over it (a radial fill) shrinks.
Image CountdownRing() {
  Image img = ArtCanvas(76, 76);
  Painter p(img);
  const float s = 76 * kPpu, c = s / 2;
  p.FillCircle(c, c, s * 0.46f, Paint::Radial(c, c * 0.8f, s * 0.5f, Hex(0x9c2418), Hex(0x3a0804)));
  p.FillArc(c, c, s * 0.5f, s * 0.42f, 0, 360, Hex(0x000000, 0.45f));
  return img;
}

Image CountdownFill() {
  Image img = ArtCanvas(76, 76);
  Painter p(img);
  const float s = 76 * kPpu, c = s / 2;
  p.FillArc(c, c, s * 0.5f, s * 0.42f, 0, 360,
            Paint::Linear(0, 0, Hex(0xfff0a0), s, s, Hex(0xd08a10)));
  return img;
}

// Round button with a left arrow: back to the lobby.
// The round, gold-rimmed face of the table's corner buttons.
constexpr float kCornerButtonSize = 64 * kPpu;
Image CornerButton() {
  Image img = ArtCanvas(64, 64);
  Painter p(img);
  const float s = kCornerButtonSize, c = s / 2;
  p.FillCircle(c, c + 2 * kPpu, s * 0.47f, Hex(0x000000, 0.45f));
  p.FillCircle(c, c, s * 0.47f, Paint::Linear(0, 0, Hex(0xfff0a0), s, s, Hex(0xa0620a)));
  p.FillCircle(c, c, s * 0.4f, Paint::Vertical(0, Hex(0x7a2016), s, Hex(0x3a0a06)));
  return img;
}

Image BackButton() {
  Image img = CornerButton();
  Painter p(img);
  const float s = kCornerButtonSize, c = s / 2;
  p.FillPolygon({{s * 0.26f, c},
                 {s * 0.5f, s * 0.28f},
                 {s * 0.5f, s * 0.42f},
                 {s * 0.74f, s * 0.42f},
                 {s * 0.74f, s * 0.58f},
                 {s * 0.5f, s * 0.58f},
                 {s * 0.5f, s * 0.72f}},
                Hex(0xffe9b0));
  return img;
}

// The round button of the rules, beside the back button and in its style.
Image RulesButton() {
  Image img = CornerButton();
  Painter p(img);
  const float s = kCornerButtonSize, c = s / 2;
  p.Text("?", c, c, s * 0.55f, Hex(0xffe9b0), 0, FontFace::kBold);
  return img;
}

}  // namespace

void RegisterTable(SpriteFactory& f) {
  // The room behind the table: a dark green glow with a faint lattice.
  f.Register("bg_table", [](const std::string&) {
    return Backdrop({0x24443a, 0x07120f, 0.48f, 0.62f, 68, 62, 7, 0.045f, 0.72f, 0.55f});
  });
  f.Register("table_normal", [](const std::string&) {
    return Table({Hex(0x3e1d0b), Hex(0x8a4b22), Hex(0x24100a), Hex(0xe0b04a, 0.9f), Hex(0x2f9a55),
                  Hex(0x0f4f2a), Hex(0xffffff, 0.12f), false});
  });
  f.Register("table_vip", [](const std::string&) {
    return Table({Hex(0x1a0f08), Hex(0x3a2414), Hex(0x0a0503), Hex(0xffd36b), Hex(0xa8242a),
                  Hex(0x4a0a10), Hex(0xffd36b, 0.16f), true});
  });
  // The league's room: night-blue felt in a dark rim with a gold inlay.
  f.Register("table_league", [](const std::string&) {
    return Table({Hex(0x140c2a), Hex(0x3a2a6a), Hex(0x0a0618), Hex(0xf2c14e, 0.9f), Hex(0x2c4ab0),
                  Hex(0x0e1a52), Hex(0xffd36b, 0.14f), true});
  });
  f.Register("avatar_back", [](const std::string&) { return AvatarBack(); });
  f.Register("avatar_frame", [](const std::string&) { return AvatarFrame(); });
  f.Register("timer_ring", [](const std::string&) { return TimerRing(); });
  f.Register("timer_dot", [](const std::string&) { return TimerDot(); });
  f.Register("mark_winner", [](const std::string&) { return WinnerMark(); });
  f.Register("hint_arrow", [](const std::string&) { return HintArrow(); });
  f.Register("card_focus", [](const std::string&) { return CardFocus(); });
  f.Register("seat_plate", [](const std::string&) {
    return Pill(60, 40, 14, Hex(0x000000, 0.55f), Hex(0xf2c14e, 0.45f), 1.5f);
  });
  // The name plate of the seat whose turn it is.
  f.Register("seat_plate_lit", [](const std::string&) {
    return Pill(60, 40, 14, Paint::Vertical(0, Hex(0x8a5a06, 0.92f), 80, Hex(0x3a2200, 0.92f)),
                Hex(0xffe27a), 2.5f);
  });
  f.Register("seat_glow", [](const std::string&) { return SeatGlow(); });
  f.Register("status_frame", [](const std::string&) {
    return Pill(80, 50, 18, Paint::Vertical(0, Hex(0x3a1a10, 0.92f), 100, Hex(0x140805, 0.92f)),
                Hex(0xf2c14e, 0.85f), 2.f);
  });
  f.Register("info_plate", [](const std::string&) {
    return Pill(60, 40, 16, Hex(0x000000, 0.42f), Hex(0xf2c14e, 0.3f), 1.2f);
  });
  f.Register("notify_panel", [](const std::string&) {
    return Pill(100, 80, 24, Paint::Vertical(0, Hex(0x5a1410, 0.94f), 160, Hex(0x2a0705, 0.94f)),
                Hex(0xf2c14e), 3.f);
  });
  f.Register("count_badge", [](const std::string&) { return CountBadge(); });
  f.Register("countdown_ring", [](const std::string&) { return CountdownRing(); });
  f.Register("countdown_fill", [](const std::string&) { return CountdownFill(); });
  f.Register("btn_back", [](const std::string&) { return BackButton(); });
  f.Register("btn_rules", [](const std::string&) { return RulesButton(); });
}

}  // namespace render::art
