#include <algorithm>
#include <string>
#include <vector>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The climbing tower: its night-blue room with the tower rising behind the table, the tower
// emblem, the floor button, the ranking's floor bars and highlight, and the pictures of the
// revival and result panels. Drawn at twice their canvas size.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;

struct TowerColours {
  Rgba light, dark, roof_light, roof_dark, window, outline;
};

// A tower of `tiers` storeys standing on (cx, base), `w` wide at the foot and `h` tall with its
// roof: each storey a little narrower and lower than the one below, with arched windows, and a
// pennant on the spire.
void DrawTower(Painter& p, float cx, float base, float w, float h, int tiers,
               const TowerColours& c) {
  const float roof_h = h * 0.2f;
  const float body_h = h - roof_h;
  // Storey heights shrink upwards: weights tiers, tiers - 1, …, 1.
  const float weight_sum = static_cast<float>(tiers * (tiers + 1)) / 2.f;
  float y = base;
  float half = w / 2;
  for (int i = 0; i < tiers; ++i) {
    const float th = body_h * static_cast<float>(tiers - i) / weight_sum;
    const float top_half = half * 0.86f;
    const float y1 = y - th;
    if (c.outline.a > 0) {
      const float o = std::max(1.f, w * 0.012f);
      p.FillPolygon({{cx - half - o, y + o},
                     {cx + half + o, y + o},
                     {cx + top_half + o, y1 - o},
                     {cx - top_half - o, y1 - o}},
                    c.outline);
    }
    p.FillPolygon({{cx - half, y}, {cx + half, y}, {cx + top_half, y1}, {cx - top_half, y1}},
                  Paint::Linear(cx - half, y1, c.light, cx + half, y, c.dark));
    // A ledge under the next storey.
    p.FillRect(cx - top_half * 1.06f, y1 - th * 0.06f, top_half * 2.12f, th * 0.12f, c.roof_dark);
    // Arched windows, fewer as the tower narrows.
    const int windows = std::max(1, 3 - i / 2);
    const float ww = std::min(half * 0.14f, th * 0.22f);
    for (int k = 0; k < windows; ++k) {
      const float wx = cx + (static_cast<float>(k) - (windows - 1) / 2.f) * half * 0.55f;
      const float wy = y - th * 0.5f;
      p.FillRoundRect(wx - ww / 2, wy - th * 0.16f, ww, th * 0.34f, ww / 2, c.window);
    }
    y = y1;
    half = top_half * 0.9f;
  }
  // The roof and its spire.
  p.FillPolygon({{cx - half * 1.25f, y}, {cx + half * 1.25f, y}, {cx, y - roof_h}},
                Paint::Linear(cx - half, y - roof_h, c.roof_light, cx + half, y, c.roof_dark));
  const float spire = roof_h * 0.45f;
  p.Line(cx, y - roof_h, cx, y - roof_h - spire, std::max(1.5f, w * 0.02f), c.roof_dark);
  p.FillPolygon({{cx, y - roof_h - spire},
                 {cx + spire * 0.8f, y - roof_h - spire * 0.78f},
                 {cx, y - roof_h - spire * 0.55f}},
                Hex(0xe8343a));
}

const TowerColours kGoldTower{Hex(0xfff0b0), Hex(0xc27a12), Hex(0xff6b4a),
                              Hex(0x8a2a10), Hex(0x5a2a08), Hex(0x3a1a04, 0.9f)};

// The room: a deep night blue with a glow where the table stands, stars, and two towers rising
// at the sides, dark against the sky.
Image TowerBackdrop() {
  Image img = Backdrop({0x1c2f6a, 0x060a1c, 0.45f, 0.62f, 80, 72, 6, 0.035f, 0.74f, 0.5f});
  Painter p(img);
  const float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
  // Stars from a fixed little sequence, so every run draws the same sky.
  uint32_t seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.f;
  };
  for (int i = 0; i < 90; ++i) {
    const float x = next() * w, y = next() * h * 0.55f, r = 0.8f + next() * 1.6f;
    p.FillCircle(x, y, r, Hex(0xfff6d8, 0.25f + next() * 0.45f));
  }
  const TowerColours far{Hex(0x2b3f7e, 0.85f), Hex(0x101a3e, 0.85f), Hex(0x34488a, 0.85f),
                         Hex(0x141e44, 0.85f), Hex(0xffc64a, 0.55f), Hex(0, 0.f)};
  DrawTower(p, w * 0.1f, h, w * 0.2f, h * 0.9f, 6, far);
  DrawTower(p, w * 0.9f, h, w * 0.2f, h * 0.9f, 6, far);
  // A soft mist at the foot of the towers.
  p.FillRect(0, h * 0.7f, w, h * 0.3f,
             Paint::Vertical(h * 0.7f, Hex(0x0a1230, 0.f), h, Hex(0x0a1230, 0.8f)));
  return img;
}

// The golden tower emblem on its own.
Image TowerIcon(float w, float h) {
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu;
  DrawTower(p, W / 2, H * 0.97f, W * 0.62f, H * 0.9f, 4, kGoldTower);
  p.DropShadow(0, 1.5f * kPpu, 2 * kPpu, Hex(0x000000, 0.5f));
  return img;
}

// The floor button: a blue plaque with a gold rim and the emblem at its left end; the floor
// text is the button's label.
Image FloorButton() {
  const float w = 220, h = 80;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = 22 * kPpu, L = 4 * kPpu;
  p.FillRoundRect(0, L, W, H - L, R, Hex(0x0a1230));
  p.FillRoundRect(0, 0, W, H - L, R, Paint::Linear(0, 0, Hex(0xffe58a), W, H, Hex(0x9a5a0a)));
  p.FillRoundRect(3 * kPpu, 3 * kPpu, W - 6 * kPpu, H - L - 6 * kPpu, R - 3 * kPpu,
                  Paint::Vertical(0, Hex(0x2f4fa8), H, Hex(0x142463)));
  p.FillRoundRect(R * 0.6f, 6 * kPpu, W - R * 1.2f, (H - L) * 0.32f, R * 0.5f,
                  Hex(0xffffff, 0.16f));
  DrawTower(p, 38 * kPpu, H - L - 8 * kPpu, 40 * kPpu, 62 * kPpu, 4, kGoldTower);
  return img;
}

// A floor's bar on the ranking: a stone step with a gold edge; it stretches to its width.
Image FloorBar() {
  const float w = 120, h = 56;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = 14 * kPpu;
  p.FillRoundRect(0, 3 * kPpu, W, H - 3 * kPpu, R, Hex(0x000000, 0.45f));
  p.FillRoundRect(0, 0, W, H - 4 * kPpu, R, Paint::Vertical(0, Hex(0xe0b04a), H, Hex(0x7a4a0a)));
  p.FillRoundRect(2 * kPpu, 2 * kPpu, W - 4 * kPpu, H - 8 * kPpu, R - 2 * kPpu,
                  Paint::Vertical(0, Hex(0x4d6bc2), H, Hex(0x1c2e6e)));
  p.FillRoundRect(R * 0.6f, 5 * kPpu, W - R * 1.2f, H * 0.26f, R * 0.4f, Hex(0xffffff, 0.14f));
  const int slice = static_cast<int>(R + 4 * kPpu);
  img.SetSlice(slice, slice, slice, slice);
  return img;
}

// The current floor's frame: a bright gold ring with a soft glow, hollow inside.
Image FloorHighlight() {
  const float w = 120, h = 68;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = 20 * kPpu;
  p.StrokeRoundRect(2 * kPpu, 2 * kPpu, W - 4 * kPpu, H - 4 * kPpu, R, 6 * kPpu,
                    Hex(0xffd84a, 0.35f));
  p.StrokeRoundRect(4 * kPpu, 4 * kPpu, W - 8 * kPpu, H - 8 * kPpu, R - 2 * kPpu, 3 * kPpu,
                    Paint::Vertical(0, Hex(0xfffbe0), H, Hex(0xffb020)));
  const int slice = static_cast<int>(R + 6 * kPpu);
  img.SetSlice(slice, slice, slice, slice);
  return img;
}

// The revival: a red heart with a white arrow turning round it, on a glowing disc.
Image RebornIcon() {
  const float size = 120;
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu, c = s / 2;
  p.FillCircle(c, c, s * 0.48f,
               Paint::Radial(c, c, s * 0.48f, Hex(0x7fe8ff, 0.55f), Hex(0x1c2f6a, 0.f)));
  p.FillCircle(c, c, s * 0.36f, Paint::Vertical(0, Hex(0x3a62c8), s, Hex(0x142463)));
  p.StrokeCircle(c, c, s * 0.36f, 2.5f * kPpu, Hex(0xffd36b));
  // The heart: two discs and a point.
  const float hr = s * 0.1f, hy = c - s * 0.03f;
  const Paint red = Paint::Vertical(hy - hr, Hex(0xff7a7a), hy + s * 0.18f, Hex(0xc4161c));
  p.FillCircle(c - hr * 0.95f, hy, hr, red);
  p.FillCircle(c + hr * 0.95f, hy, hr, red);
  p.FillPolygon(
      {{c - hr * 1.92f, hy + hr * 0.25f}, {c + hr * 1.92f, hy + hr * 0.25f}, {c, hy + s * 0.19f}},
      red);
  p.FillEllipse(c - hr, hy - hr * 0.35f, hr * 0.45f, hr * 0.25f, Hex(0xffffff, 0.55f));
  // The turning arrow round it.
  p.FillArc(c, c, s * 0.3f, s * 0.26f, 110, 400, Hex(0xffffff));
  const float ax = c + s * 0.28f * 0.342f, ay = c - s * 0.28f * 0.94f;
  p.FillPolygon(
      {{ax - s * 0.07f, ay - s * 0.06f}, {ax + s * 0.05f, ay}, {ax - s * 0.07f, ay + s * 0.07f}},
      Hex(0xffffff));
  p.DropShadow(0, 2 * kPpu, 3 * kPpu, Hex(0x000000, 0.5f));
  return img;
}

// The result: the golden tower in a burst of light, with sparkles.
Image ResultTrophy() {
  const float w = 200, h = 150;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, cx = W / 2;
  p.FillCircle(cx, H * 0.5f, H * 0.5f,
               Paint::Radial(cx, H * 0.5f, H * 0.5f, Hex(0xfff2b3, 0.8f), Hex(0xffcc33, 0.f)));
  for (int i = 0; i < 12; ++i) {
    const float a0 = static_cast<float>(i) * 30.f;
    p.FillArc(cx, H * 0.5f, H * 0.5f, H * 0.18f, a0, a0 + 9.f, Hex(0xfff2b3, 0.28f));
  }
  // Sparkles about the tower.
  const Pt sparkles[] = {{0.26f, 0.3f}, {0.74f, 0.24f}, {0.2f, 0.68f}, {0.8f, 0.62f}};
  for (const Pt& sp : sparkles) {
    p.FillStar(W * sp.x, H * sp.y, 9 * kPpu, 2.5f * kPpu, 4, 0.f, Hex(0xfffbe0, 0.95f));
  }
  DrawTower(p, cx, H * 0.95f, W * 0.3f, H * 0.86f, 5, kGoldTower);
  p.DropShadow(0, 2 * kPpu, 3 * kPpu, Hex(0x000000, 0.45f));
  return img;
}

}  // namespace

void RegisterTower(SpriteFactory& f) {
  f.Register("bg_tower", [](const std::string&) { return TowerBackdrop(); });
  f.Register("cl_tower_icon", [](const std::string&) { return TowerIcon(64, 80); });
  f.Register("cl_floor_button", [](const std::string&) { return FloorButton(); });
  f.Register("cl_floor_bar", [](const std::string&) { return FloorBar(); });
  f.Register("cl_floor_highlight", [](const std::string&) { return FloorHighlight(); });
  f.Register("cl_reborn_icon", [](const std::string&) { return RebornIcon(); });
  f.Register("cl_result_trophy", [](const std::string&) { return ResultTrophy(); });
}

}  // namespace render::art
