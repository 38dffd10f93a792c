#include <cmath>
#include <string>
#include <vector>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The league's art: the eight league badges, the zone's backdrop, the standings rows and their
// movement markers, the player's row highlight and the versus plate. Drawn at ppu 2 like the
// interface art.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;
constexpr float kPi = 3.14159265f;
constexpr Rgba kNone{0, 0, 0, 0};

// Each league's metal, from the lowest to the highest.
struct BadgeLook {
  uint32_t light, dark, rim, gem;
};
constexpr BadgeLook kBadges[8] = {
    {0xd9a36a, 0x7a4a22, 0x4a2a10, 0xfff0c8},  // wood-brown
    {0xf0a868, 0x9a4e1c, 0x5a2a0c, 0xffd2a0},  // bronze
    {0xf4f6fa, 0x8c96a6, 0x4c5566, 0x9fe3ff},  // silver
    {0xfff0a0, 0xd08a00, 0x7a4a00, 0xff5a4a},  // gold
    {0x9cf0c0, 0x1a9a5a, 0x0a4a2a, 0xfff3a6},  // emerald
    {0x9cd4ff, 0x1a5ad0, 0x0a2a6a, 0xfff3a6},  // sapphire
    {0xe8a8ff, 0x8a2ad0, 0x40106a, 0xfff3a6},  // amethyst
    {0xffb0a0, 0xd0261c, 0x6a0a06, 0xfff3a6},  // ruby, for the legends
};

std::vector<Pt> Shield(float cx, float top, float w, float h) {
  std::vector<Pt> pts;
  const float hw = w / 2;
  pts.push_back({cx - hw, top + h * 0.08f});
  pts.push_back({cx - hw * 0.5f, top});
  pts.push_back({cx, top + h * 0.05f});
  pts.push_back({cx + hw * 0.5f, top});
  pts.push_back({cx + hw, top + h * 0.08f});
  // The lower sides curve in to the point.
  for (int i = 0; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10.f;
    pts.push_back({cx + hw * std::cos(t * kPi / 2),
                   top + h * 0.08f + (h * 0.92f) * std::sin(t * kPi / 2) * 0.999f});
  }
  for (int i = 10; i >= 0; --i) {
    const float t = static_cast<float>(i) / 10.f;
    pts.push_back({cx - hw * std::cos(t * kPi / 2),
                   top + h * 0.08f + (h * 0.92f) * std::sin(t * kPi / 2) * 0.999f});
  }
  return pts;
}

// A shield in the league's metal with its number of stars over a large gem; wings from the
// fifth league up and a crown on the last three.
Image Badge(int league) {
  const BadgeLook& k = kBadges[league];
  const float w = 160, h = 180;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, cx = W / 2;
  if (league >= 4) {
    for (const float side : {-1.f, 1.f}) {
      for (int f = 0; f < 4; ++f) {
        const float y = H * (0.36f + f * 0.09f);
        const float x0 = cx + side * W * 0.26f, x1 = cx + side * W * (0.49f - f * 0.05f);
        p.FillPolygon({{x0, y},
                       {x1, y - H * 0.06f},
                       {x1 - side * W * 0.04f, y + H * 0.05f},
                       {x0, y + H * 0.07f}},
                      Mix(Hex(k.light), Hex(0xffffff), 0.3f));
      }
    }
  }
  const float top = H * (league >= 5 ? 0.2f : 0.12f), sh = H * (league >= 5 ? 0.76f : 0.84f);
  const float sw = W * 0.6f;
  p.FillPolygon(Shield(cx, top, sw + 10 * kPpu, sh + 8 * kPpu), Hex(k.rim));
  p.FillPolygon(Shield(cx, top + 4 * kPpu, sw, sh),
                Paint::Linear(0, top, Hex(k.light), W, top + sh, Hex(k.dark)));
  p.FillPolygon(
      Shield(cx, top + 14 * kPpu, sw * 0.72f, sh * 0.72f),
      Paint::Vertical(top, Hex(k.dark), top + sh, Mix(Hex(k.dark), Hex(0x000000), 0.35f)));
  // The gem.
  const float gy = top + sh * 0.46f, gr = sw * 0.2f;
  p.FillPolygon({{cx, gy - gr}, {cx + gr * 0.85f, gy}, {cx, gy + gr}, {cx - gr * 0.85f, gy}},
                Paint::Linear(cx - gr, gy - gr, Hex(0xffffff), cx + gr, gy + gr, Hex(k.gem)));
  p.FillPolygon(
      {{cx, gy - gr}, {cx + gr * 0.3f, gy - gr * 0.2f}, {cx, gy}, {cx - gr * 0.3f, gy - gr * 0.2f}},
      Hex(0xffffff, 0.55f));
  // One star per league, on an arc under the gem.
  const int stars = league + 1;
  for (int i = 0; i < stars; ++i) {
    const float t = stars == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(stars - 1);
    const float a = (200.f + 140.f * t) * kPi / 180.f;
    const float rx = sw * 0.3f, ry = sh * 0.16f;
    const float x = cx + rx * std::cos(a), y = gy + gr * 1.5f - ry * std::sin(a) * -1.f;
    p.FillStar(x, y, 7.f * kPpu, 3.f * kPpu, 5, -90.f, Hex(0xfff3a6));
  }
  if (league >= 5) {  // the crown
    const float cy = H * 0.12f, cw = W * 0.34f;
    p.FillPolygon({{cx - cw / 2, cy + H * 0.07f},
                   {cx - cw / 2, cy - H * 0.02f},
                   {cx - cw / 4, cy + H * 0.03f},
                   {cx, cy - H * 0.07f},
                   {cx + cw / 4, cy + H * 0.03f},
                   {cx + cw / 2, cy - H * 0.02f},
                   {cx + cw / 2, cy + H * 0.07f}},
                  Paint::Vertical(cy - H * 0.07f, Hex(0xfff3a6), cy + H * 0.07f, Hex(0xd08a00)));
    for (const float x : {cx - cw / 2, cx, cx + cw / 2}) {
      p.FillCircle(x, cx == x ? cy - H * 0.07f : cy - H * 0.02f, 4 * kPpu, Hex(0xff5a4a));
    }
  }
  p.FillEllipse(cx - sw * 0.18f, top + sh * 0.16f, sw * 0.16f, sh * 0.05f, Hex(0xffffff, 0.35f));
  p.DropShadow(0, 4 * kPpu, 6 * kPpu, Hex(0x000000, 0.45f));
  return img;
}

// A violet row that the standings tint (its alpha alternates), dark enough under white text at
// either strength.
Image Row() {
  return Frame(80, 44, 10, Paint::Vertical(0, Hex(0x6a58c8), 88, Hex(0x4a3a9a)), Hex(0xb8a8ff),
               1.5f, kNone);
}

// The player's own row: warm gold with a bright border.
Image RowYou() {
  return Frame(80, 44, 10, Paint::Vertical(0, Hex(0xffe9a6, 0.95f), 88, Hex(0xf2b33a, 0.95f)),
               Hex(0xfff6d0), 2.5f, Hex(0xffd86b, 0.5f));
}

// Movement markers: a green triangle up, a red one down, a grey bar for none.
Image Marker(int kind) {
  const float s = 24;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  if (kind > 0) {
    p.FillPolygon({{c, S * 0.14f}, {S * 0.9f, S * 0.8f}, {S * 0.1f, S * 0.8f}},
                  Paint::Vertical(0, Hex(0x9cff57), S, Hex(0x1f9a17)));
  } else if (kind < 0) {
    p.FillPolygon({{S * 0.1f, S * 0.2f}, {S * 0.9f, S * 0.2f}, {c, S * 0.86f}},
                  Paint::Vertical(0, Hex(0xff7a6a), S, Hex(0xc0180e)));
  } else {
    p.FillRoundRect(S * 0.14f, S * 0.4f, S * 0.72f, S * 0.2f, S * 0.1f, Hex(0xb8c0cc));
  }
  return img;
}

// The round's plate between the two avatars: "VS" in gold on a dark disc.
Image Versus() {
  const float s = 84;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  p.FillCircle(c, c, S * 0.46f, Hex(0xf2c14e));
  p.FillCircle(c, c, S * 0.42f, Paint::Vertical(0, Hex(0x3a1a6a), S, Hex(0x120626)));
  p.Text("VS", c, c, S * 0.36f, Hex(0xffe27a), 0, FontFace::kBold, 2.f * kPpu, Hex(0x5a2a00));
  return img;
}

// A trophy for the prize rows and the done block.
Image Trophy() {
  const float s = 60;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  const Paint gold = Paint::Vertical(0, Hex(0xfff3a6), S, Hex(0xc07a00));
  p.StrokeCircle(c - S * 0.26f, S * 0.32f, S * 0.13f, 3 * kPpu, gold);
  p.StrokeCircle(c + S * 0.26f, S * 0.32f, S * 0.13f, 3 * kPpu, gold);
  p.FillPolygon({{c - S * 0.3f, S * 0.12f},
                 {c + S * 0.3f, S * 0.12f},
                 {c + S * 0.2f, S * 0.5f},
                 {c + S * 0.06f, S * 0.6f},
                 {c - S * 0.06f, S * 0.6f},
                 {c - S * 0.2f, S * 0.5f}},
                gold);
  p.FillRect(c - S * 0.05f, S * 0.58f, S * 0.1f, S * 0.18f, gold);
  p.FillRoundRect(c - S * 0.22f, S * 0.74f, S * 0.44f, S * 0.14f, S * 0.04f, Hex(0x7a3d00));
  p.FillEllipse(c - S * 0.1f, S * 0.24f, S * 0.06f, S * 0.1f, Hex(0xffffff, 0.5f));
  return img;
}

}  // namespace

void RegisterLeague(SpriteFactory& f) {
  for (int i = 0; i < 8; ++i) {
    f.Register("league_" + std::to_string(i + 1), [i](const std::string&) { return Badge(i); });
  }
  // Night blue with a violet glow and the gold lattice: the league's own room.
  f.Register("bg_league", [](const std::string&) {
    return Backdrop({0x34287a, 0x070620, 0.4f, 0.7f, 74, 74, 9, 0.06f, 0.72f, 0.5f});
  });
  f.Register("league_row", [](const std::string&) { return Row(); });
  f.Register("league_row_you", [](const std::string&) { return RowYou(); });
  f.Register("league_up", [](const std::string&) { return Marker(1); });
  f.Register("league_down", [](const std::string&) { return Marker(-1); });
  f.Register("league_same", [](const std::string&) { return Marker(0); });
  f.Register("league_vs", [](const std::string&) { return Versus(); });
  f.Register("league_trophy", [](const std::string&) { return Trophy(); });
  f.Register("league_panel", [](const std::string&) {
    return Frame(160, 160, 24, Paint::Vertical(0, Hex(0x2a2266, 0.94f), 320, Hex(0x0e0a2e, 0.94f)),
                 Hex(0xf2c14e), 2.5f, Hex(0x000000, 0.35f));
  });
}

}  // namespace render::art
