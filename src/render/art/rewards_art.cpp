/*
 * Draws the small pictures of the reward panels out of plain shapes and registers them with the
 * sprite factory by name. A drawing function makes a canvas in canvas units, paints it back to
 * front in pixels through a Painter and returns the finished image. Coordinates in the sized icons
 * are fractions of the side, so one function can serve several sizes. RegisterRewards ties these
 * functions to sprite names through lambdas, and the drawing runs when a lambda is called, not
 * while registering. The functions share constants only, so the order of registration does not
 * affect a picture.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// Art of the reward panels (missions, time bonus packs, online rewards), drawn at twice its size
// in canvas units (ppu 2).
namespace render::art {

namespace {

// Pixels per canvas unit. ArtCanvas takes canvas units while the Painter takes pixels, so a size
// is multiplied by this once before drawing: Star(40) works on a side of 80 pixels.
constexpr float kPpu = kArtPpu;
constexpr float kPi = 3.14159265f;

// A plump gold star with a darker rim and a highlight.
Image Star(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu, c = s / 2;
  // Painted first and 4% lower, so only a sliver of it shows under the gold star that covers it.
  p.FillStar(c, c + s * 0.04f, s * 0.48f, s * 0.24f, 5, 0.f, Hex(0x8a4b00, 0.6f));
  p.FillStar(c, c, s * 0.48f, s * 0.24f, 5, 0.f,
             Paint::Linear(0, 0, Hex(0xfff1a1), s, s, Hex(0xf29d00)));
  // This gradient runs along the other diagonal from the one beneath, which keeps the inner star
  // distinct from the rim.
  p.FillStar(c, c, s * 0.34f, s * 0.17f, 5, 0.f,
             Paint::Linear(0, s, Hex(0xffc21a), s, 0, Hex(0xffe066)));
  p.FillEllipse(c - s * 0.1f, c - s * 0.14f, s * 0.08f, s * 0.045f, Hex(0xffffff, 0.7f));
  return img;
}

// A green disc with a white tick: "claimed".
Image Check(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu, c = s / 2;
  // The shadow disc reaches 0.5 + 0.03 + 0.46 = 0.99 of the side, just inside the canvas; a larger
  // offset or radius would be cut off at the bottom.
  p.FillCircle(c, c + s * 0.03f, s * 0.46f, Hex(0x0d4d0a, 0.7f));
  p.FillCircle(c, c, s * 0.46f, Paint::Vertical(0, Hex(0x8ff05a), s, Hex(0x2c9a17)));
  p.StrokeCircle(c, c, s * 0.42f, s * 0.035f, Hex(0xffffff, 0.55f));
  // Both strokes of the tick share the point (0.44, 0.68); move it in both lines or the tick
  // breaks apart.
  p.Line(s * 0.27f, s * 0.52f, s * 0.44f, s * 0.68f, s * 0.1f, Hex(0xffffff));
  p.Line(s * 0.44f, s * 0.68f, s * 0.74f, s * 0.34f, s * 0.1f, Hex(0xffffff));
  return img;
}

// A gold padlock.
Image Lock(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu;
  // The ring is 0.24 - 0.15 = 0.09 thick. The two rectangles below have that width and start at
  // 0.5 - 0.24 and 0.5 + 0.15, so they carry on its ends as straight legs.
  p.FillArc(s * 0.5f, s * 0.42f, s * 0.24f, s * 0.15f, 0.f, 180.f, Hex(0xc9ced6));
  p.FillRect(s * 0.26f, s * 0.42f, s * 0.09f, s * 0.06f, Hex(0xc9ced6));
  p.FillRect(s * 0.65f, s * 0.42f, s * 0.09f, s * 0.06f, Hex(0xc9ced6));
  // Starts at 0.44, above the legs' lower end at 0.48, and is painted after them, so no gap shows
  // between shackle and body.
  p.FillRoundRect(s * 0.16f, s * 0.44f, s * 0.68f, s * 0.5f, s * 0.08f,
                  Paint::Vertical(s * 0.44f, Hex(0xffd66b), s * 0.94f, Hex(0xd08a00)));
  p.StrokeRoundRect(s * 0.16f, s * 0.44f, s * 0.68f, s * 0.5f, s * 0.08f, s * 0.03f,
                    Hex(0x7a4a00, 0.8f));
  p.FillCircle(s * 0.5f, s * 0.63f, s * 0.07f, Hex(0x5c3300));
  p.FillRect(s * 0.47f, s * 0.65f, s * 0.06f, s * 0.14f, Hex(0x5c3300));
  return img;
}

// A round wall clock showing ten past ten.
Image Clock(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu, c = s / 2;
  p.FillCircle(c, c + s * 0.03f, s * 0.46f, Hex(0x000000, 0.35f));
  p.FillCircle(c, c, s * 0.46f, Paint::Vertical(0, Hex(0xffd86b), s, Hex(0xe08a00)));
  p.FillCircle(c, c, s * 0.36f, Paint::Vertical(0, Hex(0xffffff), s, Hex(0xe9e4d8)));
  // One mark per 30 degrees. Every third one starts nearer the centre (0.26 instead of 0.29) and
  // is thicker; all end at 0.33, inside the white face of radius 0.36.
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6;
    const float r0 = s * (i % 3 == 0 ? 0.26f : 0.29f), r1 = s * 0.33f;
    p.Line(c + std::cos(a) * r0, c + std::sin(a) * r0, c + std::cos(a) * r1, c + std::sin(a) * r1,
           s * (i % 3 == 0 ? 0.035f : 0.02f), Hex(0x5c3a10));
  }
  // The y axis points down, so negative offsets go up. The hour hand is about 0.16 of the side
  // long, the minute hand about 0.23 and thinner.
  p.Line(c, c, c - s * 0.12f, c - s * 0.1f, s * 0.05f, Hex(0x3d2606));
  p.Line(c, c, c + s * 0.2f, c - s * 0.12f, s * 0.035f, Hex(0x3d2606));
  // Drawn last to cover the point where the hands meet.
  p.FillCircle(c, c, s * 0.04f, Hex(0xd0261c));
  return img;
}

// A play triangle on a small screen: "watch a video".
Image Video(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu;
  p.FillRoundRect(s * 0.06f, s * 0.18f, s * 0.88f, s * 0.64f, s * 0.14f, Hex(0xffffff));
  // The triangle's box sits right of the middle, but its centroid, (0.41 + 0.66 + 0.41) / 3 =
  // 0.49, is near the centre, so it looks balanced.
  p.FillPolygon({{s * 0.41f, s * 0.34f}, {s * 0.66f, s * 0.5f}, {s * 0.41f, s * 0.66f}},
                Hex(0xe0531a));
  return img;
}

// Two fanned playing cards: a classic table mission.
Image MissionSam(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu;
  // Draws one card centred at (cx, cy). The tilt is in radians, positive clockwise; `heart` picks
  // both the suit and the letter in the corner.
  auto card = [&](float cx, float cy, float tilt, uint32_t ink, bool heart) {
    const float w = s * 0.42f, h = s * 0.58f;
    const float co = std::cos(tilt), si = std::sin(tilt);
    // Turns an offset from the card's centre into a canvas point. Only positions pass through it:
    // the suit's shapes are built upright around their turned centre.
    auto at = [&](float x, float y) { return Pt{cx + x * co - y * si, cy + x * si + y * co}; };
    // Full-size dark backing; the paper on top is inset by 0.025 of the side, which leaves a thin
    // edge that separates the overlapping cards.
    p.FillPolygon({at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)},
                  Hex(0x3d1a0a, 0.5f));
    const float in = s * 0.025f;
    p.FillPolygon({at(-w / 2 + in, -h / 2 + in), at(w / 2 - in, -h / 2 + in),
                   at(w / 2 - in, h / 2 - in), at(-w / 2 + in, h / 2 - in)},
                  Hex(0xfffdf5));
    const Pt m = at(0, s * 0.02f);
    if (heart) {
      p.FillCircle(m.x - s * 0.05f, m.y - s * 0.03f, s * 0.06f, Hex(ink));
      p.FillCircle(m.x + s * 0.05f, m.y - s * 0.03f, s * 0.06f, Hex(ink));
      p.FillPolygon({{m.x - s * 0.105f, m.y - s * 0.01f},
                     {m.x + s * 0.105f, m.y - s * 0.01f},
                     {m.x, m.y + s * 0.12f}},
                    Hex(ink));
    } else {  // a spade: the heart upside down on a stem
      p.FillCircle(m.x - s * 0.05f, m.y + s * 0.03f, s * 0.06f, Hex(ink));
      p.FillCircle(m.x + s * 0.05f, m.y + s * 0.03f, s * 0.06f, Hex(ink));
      p.FillPolygon({{m.x - s * 0.105f, m.y + s * 0.01f},
                     {m.x + s * 0.105f, m.y + s * 0.01f},
                     {m.x, m.y - s * 0.12f}},
                    Hex(ink));
      p.FillPolygon({{m.x, m.y + s * 0.03f},
                     {m.x + s * 0.05f, m.y + s * 0.14f},
                     {m.x - s * 0.05f, m.y + s * 0.14f}},
                    Hex(ink));
    }
    const Pt corner = at(-w * 0.3f, -h * 0.33f);
    p.Text(heart ? "A" : "2", corner.x, corner.y, s * 0.13f, Hex(ink), 0);
  };
  // The spade leans left by about 16 degrees and goes first, so the heart, leaning right by about
  // 13, overlaps it.
  card(s * 0.4f, s * 0.52f, -0.28f, 0x1a1a1a, false);
  card(s * 0.6f, s * 0.5f, 0.22f, 0xd0261c, true);
  return img;
}

// A stone tower with a red roof and a pennant: a climbing tower mission.
Image MissionTower(float size) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu;
  p.FillRect(s * 0.3f, s * 0.36f, s * 0.4f, s * 0.56f,
             Paint::Linear(s * 0.3f, 0, Hex(0xd9cdb8), s * 0.7f, 0, Hex(0x8f7f66)));
  // Joints at 0.48, 0.59, 0.70 and 0.81 of the height. The door and window come afterwards and
  // hide the parts that would cross them.
  for (int row = 0; row < 4; ++row) {
    p.Line(s * 0.3f, s * (0.48f + row * 0.11f), s * 0.7f, s * (0.48f + row * 0.11f), s * 0.012f,
           Hex(0x5c4f3d, 0.6f));
  }
  p.FillRoundRect(s * 0.43f, s * 0.72f, s * 0.14f, s * 0.2f, s * 0.07f, Hex(0x3d2606));
  p.FillRect(s * 0.45f, s * 0.46f, s * 0.1f, s * 0.1f, Hex(0xffd86b));
  // The roof overhangs the wall by 0.06 on each side and ends 0.02 below its top, hiding the
  // wall's upper edge.
  p.FillPolygon({{s * 0.24f, s * 0.38f}, {s * 0.5f, s * 0.1f}, {s * 0.76f, s * 0.38f}},
                Paint::Vertical(s * 0.1f, Hex(0xff6a4d), s * 0.38f, Hex(0xa3160d)));
  p.Line(s * 0.5f, s * 0.1f, s * 0.5f, s * 0.02f, s * 0.02f, Hex(0x5c3a10));
  p.FillPolygon({{s * 0.5f, s * 0.02f}, {s * 0.66f, s * 0.05f}, {s * 0.5f, s * 0.08f}},
                Hex(0xffd23f));
  return img;
}

// A wrapped present; `level` 0 … 4 makes it richer (colour, size of its bow, sparkles).
Image GiftBox(float size, int level) {
  // Indexed by `level` without a check here, so callers must pass 0 to 4; a further level needs an
  // entry in both tables and another sparkle position.
  static constexpr uint32_t kTop[] = {0x6fdc3c, 0x5cc8ff, 0xc58cff, 0xffa64d, 0xff5a4d};
  static constexpr uint32_t kBottom[] = {0x2b9a17, 0x1a73d9, 0x7b3fd9, 0xd0600c, 0xb3120a};
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu;
  const Rgba ribbon = Hex(0xffd23f), ribbon_dark = Hex(0xc98a00);
  // Box and lid.
  p.FillRoundRect(s * 0.16f, s * 0.46f, s * 0.68f, s * 0.46f, s * 0.05f,
                  Paint::Vertical(s * 0.46f, Hex(kTop[level]), s * 0.92f, Hex(kBottom[level])));
  p.FillRoundRect(s * 0.1f, s * 0.34f, s * 0.8f, s * 0.16f, s * 0.05f,
                  Paint::Vertical(s * 0.34f, Hex(kTop[level]), s * 0.5f, Hex(kBottom[level])));
  p.FillRect(s * 0.1f, s * 0.47f, s * 0.8f, s * 0.03f, Hex(0x000000, 0.25f));
  // Ribbon across and the bow.
  p.FillRect(s * 0.44f, s * 0.34f, s * 0.12f, s * 0.58f,
             Paint::Linear(s * 0.44f, 0, ribbon, s * 0.56f, 0, ribbon_dark));
  // Grows from 0.13 of the side at level 0 to 0.178 at level 4, where the loops reach out to about
  // 0.18 and 0.82, still inside the canvas.
  const float bow = s * (0.13f + level * 0.012f);
  p.FillEllipse(s * 0.5f - bow * 0.8f, s * 0.27f, bow, bow * 0.55f, ribbon);
  p.FillEllipse(s * 0.5f + bow * 0.8f, s * 0.27f, bow, bow * 0.55f, ribbon);
  // Smaller dark ellipses on the same centres make the loops look hollow.
  p.FillEllipse(s * 0.5f - bow * 0.8f, s * 0.27f, bow * 0.5f, bow * 0.25f, ribbon_dark);
  p.FillEllipse(s * 0.5f + bow * 0.8f, s * 0.27f, bow * 0.5f, bow * 0.25f, ribbon_dark);
  p.FillCircle(s * 0.5f, s * 0.3f, s * 0.065f, ribbon_dark);
  // Highlights and, for the richer ones, sparkles.
  p.FillRoundRect(s * 0.2f, s * 0.5f, s * 0.08f, s * 0.34f, s * 0.04f, Hex(0xffffff, 0.22f));
  // One sparkle per level: none at 0, all four positions at 4.
  for (int i = 0; i < level; ++i) {
    static constexpr float kSpark[][2] = {
        {0.12f, 0.18f}, {0.86f, 0.16f}, {0.9f, 0.62f}, {0.08f, 0.7f}};
    p.FillStar(s * kSpark[i][0], s * kSpark[i][1], s * 0.07f, s * 0.018f, 4, 0.f,
               Hex(0xfffbe0, 0.95f));
  }
  p.DropShadow(0, s * 0.02f, s * 0.02f, Hex(0x000000, 0.45f));
  return img;
}

// A slanted rubber stamp "ĐÃ NHẬN" over a claimed reward.
Image ClaimedStamp() {
  const float w = 132, h = 52;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  // Lower-case sizes are canvas units, upper-case ones pixels: 132 × 52 becomes 264 × 104.
  const float W = w * kPpu, H = h * kPpu;
  const Rgba ink = Hex(0x2fbf3a, 0.95f);
  p.FillRoundRect(0, 0, W, H, H * 0.3f, Hex(0x0b2e0d, 0.75f));
  p.StrokeRoundRect(3 * kPpu, 3 * kPpu, W - 6 * kPpu, H - 6 * kPpu, H * 0.26f, 2.5f * kPpu, ink);
  p.Text("ĐÃ NHẬN", W / 2, H / 2, 24 * kPpu, Hex(0x8dff7a), 0, FontFace::kBold);
  return img;
}

// A glowing disc drawn behind a reward that can be claimed now.
Image RewardRay() {
  Image img = ArtCanvas(128, 128);
  Painter p(img);
  const float s = 128 * kPpu, c = s / 2;
  // Twelve rays start 30 degrees apart and are 13 wide, leaving gaps of 17.
  for (int i = 0; i < 12; ++i) {
    const float a0 = i * 30.f, a1 = a0 + 13.f;
    p.FillArc(c, c, s * 0.5f, s * 0.08f, a0, a1, Hex(0xffe680, 0.35f));
  }
  // Covers the inner ends of the rays and fades to clear at 0.32 of the side, while the rays run
  // on to 0.5, the canvas edge.
  p.FillCircle(c, c, s * 0.32f,
               Paint::Radial(c, c, s * 0.32f, Hex(0xfff6c2, 0.85f), Hex(0xffcc33, 0.f)));
  return img;
}

// The gold fill of the star and online-time bars (9-sliced like the green one).
Image GoldBarFill() {
  Image img = ArtCanvas(60, 20);
  Painter p(img);
  const float W = 60 * kPpu, H = 20 * kPpu;
  p.FillRoundRect(0, 0, W, H, H / 2, Paint::Vertical(0, Hex(0xfff08a), H, Hex(0xe89a00)));
  p.FillRoundRect(H * 0.3f, H * 0.12f, W - H * 0.6f, H * 0.3f, H * 0.15f, Hex(0xffffff, 0.45f));
  // The image is 120 × 40 pixels and its round ends have a radius of 20, which the slice matches;
  // change the canvas size or the rounding and these numbers must follow.
  img.SetSlice(20, 19, 20, 19);
  return img;
}

}  // namespace

// The fixed sprites ignore the name passed to their lambda; only the gift boxes read it, to find
// their level.
void RegisterRewards(SpriteFactory& f) {
  f.Register("icon_star", [](const std::string&) { return Star(40); });
  f.Register("icon_check", [](const std::string&) { return Check(40); });
  f.Register("icon_lock", [](const std::string&) { return Lock(40); });
  // The same padlock at the size of the lobby's locked mode cards.
  f.Register("icon_lock_big", [](const std::string&) { return Lock(96); });
  f.Register("icon_clock", [](const std::string&) { return Clock(40); });
  f.Register("icon_video", [](const std::string&) { return Video(40); });
  f.Register("mission_icon_sam", [](const std::string&) { return MissionSam(64); });
  f.Register("mission_icon_tower", [](const std::string&) { return MissionTower(64); });
  f.Register("stamp_claimed", [](const std::string&) { return ClaimedStamp(); });
  f.Register("bar_fill_gold", [](const std::string&) { return GoldBarFill(); });
  f.Register("reward_ray", [](const std::string&) { return RewardRay(); });
  // "gift_box_0" … "gift_box_4": plainer to richer.
  f.RegisterPrefix("gift_box_", [](const std::string& name) {
    // 9 is the length of "gift_box_", so the number is read from what follows. Text without digits
    // gives 0, and the clamp keeps the table lookups in GiftBox within range: "gift_box_7" is
    // drawn as level 4.
    const int level = std::clamp(std::atoi(name.c_str() + 9), 0, 4);
    return GiftBox(96, level);
  });
}

}  // namespace render::art
