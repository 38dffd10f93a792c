/*
 * Draws the lobby's sprites in code and hands them to a SpriteFactory as named lambdas. Small
 * helpers turn points and paint suits, cards, a cup and a gift into a Painter they are given; the
 * functions that return an Image create the canvas and call them. The three mode pictures start
 * from the finished image of ModeFrame and paint over it, and the icons start from the blank
 * canvas of Icon. Painting is back to front, so the order of calls decides what covers what.
 * Coordinates are pixels, taken from the image's size or from canvas units times kPpu.
 */
#include <cmath>
#include <string>
#include <vector>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The lobby's art: the mode cards, the round menu icons, the player card pieces, notification
// dots and the leaderboard rows. Drawn at twice the canvas size (ppu 2), like the interface art.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;
constexpr float kPi = 3.14159265f;

// Points of a rounded rectangle of size (w, h) centred at (cx, cy), turned by `deg` degrees.
std::vector<Pt> RoundRectPoints(float cx, float cy, float w, float h, float r, float deg) {
  // Yields 28 points, seven for each corner in steps of 15 degrees. The radius must not exceed
  // half the shorter side, or the corner centres swap sides and the outline crosses itself.
  std::vector<Pt> pts;
  const float a = deg * kPi / 180.f, ca = std::cos(a), sa = std::sin(a);
  const float hx = w / 2 - r, hy = h / 2 - r;
  // The order has to match the quarter turns below: corner 0 is swept from 0 to 90 degrees, corner
  // 1 from 90 to 180, and so on. Any other order would bend the arcs inwards.
  const Pt corners[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= 6; ++i) {
      const float t = (c * 90.f + i * 15.f) * kPi / 180.f;
      const float x = corners[c].x + r * std::cos(t), y = corners[c].y + r * std::sin(t);
      // The point is turned about the rectangle's centre first and moved to (cx, cy) after, the
      // same rotation as in Turn.
      pts.push_back({cx + x * ca - y * sa, cy + x * sa + y * ca});
    }
  }
  return pts;
}

// A point (x, y) relative to (cx, cy) turned by `deg` degrees.
Pt Turn(float cx, float cy, float x, float y, float deg) {
  // As y grows downwards, a positive angle turns clockwise on screen. The point (0, -120) turned
  // by 30 degrees lands at about (60, -104), up and to the right.
  const float a = deg * kPi / 180.f;
  return {cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
}

// A card suit as shapes (0 hearts, 1 diamonds, 2 clubs, 3 spades), `s` its height.
void Suit(Painter& p, int suit, float cx, float cy, float s, float deg, const Paint& paint) {
  // Shapes below are given as fractions of the height around the suit's centre; this scales them
  // and then turns them.
  auto at = [&](float x, float y) { return Turn(cx, cy, x * s, y * s, deg); };
  switch (suit) {
    case 0: {  // heart: two lobes and a point
      const Pt l = at(-0.22f, -0.16f), r = at(0.22f, -0.16f);
      // A circle looks the same at any angle, so just its centre is turned. The lobes overlap the
      // triangle, so a translucent paint would show darker patches where they meet.
      p.FillCircle(l.x, l.y, s * 0.27f, paint);
      p.FillCircle(r.x, r.y, s * 0.27f, paint);
      p.FillPolygon({at(-0.47f, -0.08f), at(0.47f, -0.08f), at(0.f, 0.48f)}, paint);
      break;
    }
    case 1:
      p.FillPolygon({at(0, -0.5f), at(0.36f, 0), at(0, 0.5f), at(-0.36f, 0)}, paint);
      break;
    case 2: {  // club: three leaves and a stem
      for (const Pt c : {at(0, -0.22f), at(-0.24f, 0.08f), at(0.24f, 0.08f)}) {
        p.FillCircle(c.x, c.y, s * 0.2f, paint);
      }
      p.FillPolygon({at(-0.06f, 0.f), at(0.06f, 0.f), at(0.16f, 0.5f), at(-0.16f, 0.5f)}, paint);
      break;
    }
    default: {  // spade: an upturned heart and a stem
      // Any suit number other than 0, 1 or 2 ends up here.
      const Pt l = at(-0.21f, 0.1f), r = at(0.21f, 0.1f);
      p.FillCircle(l.x, l.y, s * 0.24f, paint);
      p.FillCircle(r.x, r.y, s * 0.24f, paint);
      p.FillPolygon({at(-0.44f, 0.04f), at(0.44f, 0.04f), at(0.f, -0.5f)}, paint);
      p.FillPolygon({at(-0.05f, 0.1f), at(0.05f, 0.1f), at(0.17f, 0.5f), at(-0.17f, 0.5f)}, paint);
      break;
    }
  }
}

// A playing card seen from the front: white face, thin border, a large suit in the middle and
// small ones in two corners.
void Card(Painter& p, float cx, float cy, float w, float h, float deg, int suit) {
  // The red suits are 0 and 1, so this test depends on the numbering that Suit uses.
  const Rgba ink = suit < 2 ? Hex(0xd0261c) : Hex(0x1c1c28);
  // The shadow's offset is not turned with the card, so all the cards of a fan seem lit from the
  // same side.
  p.FillPolygon(RoundRectPoints(cx + 3 * kPpu, cy + 5 * kPpu, w, h, w * 0.1f, deg),
                Hex(0x000000, 0.35f));
  p.FillPolygon(RoundRectPoints(cx, cy, w, h, w * 0.1f, deg), Hex(0xb9a27a));
  // The face is 3 units smaller in width and height than the shape below it, which leaves a border
  // of 1.5 units on each side.
  p.FillPolygon(RoundRectPoints(cx, cy, w - 3 * kPpu, h - 3 * kPpu, w * 0.09f, deg),
                Paint::Vertical(cy - h / 2, Hex(0xffffff), cy + h / 2, Hex(0xf1eadb)));
  Suit(p, suit, cx, cy, w * 0.5f, deg, ink);
  const Pt tl = Turn(cx, cy, -w * 0.32f, -h * 0.36f, deg);
  const Pt br = Turn(cx, cy, w * 0.32f, h * 0.36f, deg);
  Suit(p, suit, tl.x, tl.y, w * 0.17f, deg, ink);
  // The extra half turn makes the lower right suit stand upside down relative to the upper left
  // one.
  Suit(p, suit, br.x, br.y, w * 0.17f, deg + 180.f, ink);
}

// The frame of a mode card: a lacquered panel in two colours with a gold rim and a dark band at
// the bottom for the title.
Image ModeFrame(uint32_t top, uint32_t bottom) {
  // The image is 600 by 800 pixels. LockVeil repeats this size and the corner radius of 30, so a
  // change here has to be made there too.
  const float w = 300, h = 400;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = 30 * kPpu, B = 5 * kPpu;
  p.FillRoundRect(0, 0, W, H, R, Paint::Vertical(0, Hex(0xffe58a), H, Hex(0xb8720f)));
  // The panel leaves 10 pixels of the gold shape showing as the rim. Its radius is smaller by the
  // same amount, which keeps the rim equally wide around the corners.
  p.FillRoundRect(B, B, W - 2 * B, H - 2 * B, R - B, Paint::Vertical(B, Hex(top), H, Hex(bottom)));
  // A soft light behind the picture.
  p.FillCircle(W / 2, H * 0.4f, W * 0.46f,
               Paint::Radial(W / 2, H * 0.4f, W * 0.46f, Hex(0xffffff, 0.28f), Hex(0xffffff, 0.f)));
  // Rays.
  for (int i = 0; i < 12; ++i) {
    const float a0 = i * 30.f, a1 = a0 + 12.f;
    // The rays are 372 pixels long, more than the half width of 300, so they run out to the sides.
    // The rounded corners begin about 397 pixels from the centre, so no ray paints outside the
    // card's shape.
    p.FillArc(W / 2, H * 0.4f, W * 0.62f, W * 0.1f, a0, a1, Hex(0xffffff, 0.05f));
  }
  // The title band: the frame's bottom colour, darker, with rounded corners below only.
  const float band = H * 0.72f;
  const Rgba dark = Mix(Hex(bottom), Hex(0x000000), 0.5f);
  // The band starts at 576 of 800 and covers the lower ends of the light and the rays, so it must
  // be drawn after them.
  p.FillRoundRect(B, band, W - 2 * B, H - band - B, R - B, dark);
  // The shape above has four round corners of 50 pixels. This strip, 60 pixels tall, fills in the
  // upper two and leaves the lower ones round.
  p.FillRect(B, band, W - 2 * B, R, dark);
  p.Line(B, band, W - B, band, 1.5f * kPpu, Hex(0xffd86b, 0.8f));
  // Glossy top edge.
  p.FillRoundRect(B * 2, B * 2, W - 4 * B, H * 0.1f, R * 0.7f, Hex(0xffffff, 0.12f));
  return img;
}

// A fan of five playing cards over a red card frame, with three coins in front.
Image ModeSam() {
  Image img = ModeFrame(0xd8462a, 0x6e0d08);
  Painter p(img);
  const float W = img.w, H = img.h;
  const float cx = W / 2, cy = H * 0.42f, cw = 92 * kPpu, ch = 132 * kPpu;
  const int suits[5] = {3, 0, 1, 2, 0};
  for (int i = 0; i < 5; ++i) {
    const float deg = -30.f + i * 15.f;
    // The cards turn around a pivot 90 units below cy, each centre 120 units out from it, so the
    // middle card sits 30 units above cy. They go from left to right, each over the one before.
    const Pt c = Turn(cx, cy + 90 * kPpu, 0, -120 * kPpu, deg);
    Card(p, c.x, c.y, cw, ch, deg, suits[i]);
  }
  // Coins at the foot of the fan.
  for (int i = 0; i < 3; ++i) {
    // Each coin is 48 pixels further right and 8 higher than the last. With a diameter of 68
    // pixels they overlap, and the lowest still ends above the title band.
    const float x = cx - 70 * kPpu + i * 24 * kPpu, y = H * 0.64f - i * 4 * kPpu;
    p.FillCircle(x, y + 3 * kPpu, 17 * kPpu, Hex(0x6b3a00, 0.6f));
    p.FillCircle(x, y, 17 * kPpu,
                 Paint::Linear(x - 17 * kPpu, y - 17 * kPpu, Hex(0xfff0a0), x + 17 * kPpu,
                               y + 17 * kPpu, Hex(0xd98c00)));
    p.FillStar(x, y, 8 * kPpu, 3.5f * kPpu, 5, 0.f, Hex(0xfff6c8));
  }
  return img;
}

// A pagoda of four tiers with upturned eaves, a golden spire and a pennant.
Image ModeTower() {
  Image img = ModeFrame(0x6a4bd6, 0x1d0e5c);
  Painter p(img);
  // The base is at 536 pixels and a tier is 92 tall, so the four tiers with spire and pennant
  // reach up to 24. A fifth tier would run off the top of the card.
  const float W = img.w, H = img.h, cx = W / 2, base = H * 0.67f, tier = 46 * kPpu;
  p.FillEllipse(cx, base + 4 * kPpu, 118 * kPpu, 20 * kPpu, Hex(0x120838, 0.7f));
  // The gradient spans all four tiers, so the shading runs on from one wall to the next instead of
  // starting again at each.
  const Paint wall = Paint::Vertical(base - 4 * tier, Hex(0xfff0c8), base, Hex(0xd99a3c));
  for (int i = 0; i < 4; ++i) {
    // Widths go 92, 76, 60 and 44 units from the bottom tier to the top one.
    const float bw = (92 - i * 16) * kPpu;
    const float y = base - (i + 1) * tier;  // top of this tier's wall
    p.FillRect(cx - bw / 2, y, bw, tier, wall);
    p.FillRect(cx - bw / 2, y + tier - 5 * kPpu, bw, 5 * kPpu, Hex(0x8a4a14));
    for (int d = -1; d <= 1; d += 2) {
      // On the top tier, 88 pixels wide, the windows sit 22 from the middle and are 24 wide, which
      // leaves 10 pixels to the wall's edge.
      const float wx = cx + d * bw / 4;
      p.FillRoundRect(wx - 6 * kPpu, y + 16 * kPpu, 12 * kPpu, 18 * kPpu, 6 * kPpu, Hex(0x5a2a00));
      p.FillRoundRect(wx - 4 * kPpu, y + 18 * kPpu, 8 * kPpu, 14 * kPpu, 4 * kPpu,
                      Hex(0xffd24d, 0.9f));
    }
    // The roof over this tier: wide eaves that curl up at the tips.
    const float rw = bw + 56 * kPpu, top = y - 16 * kPpu, eave = y + 8 * kPpu;
    // The ridge is 16 units narrower than this wall, exactly the width of the next tier. That
    // tier's wall is drawn later and stands on the ridge, hiding the middle of this roof, so the
    // tiers must be drawn from the bottom up.
    const std::vector<Pt> roof = {{cx - rw / 2 - 6 * kPpu, eave - 12 * kPpu},
                                  {cx - rw / 2 + 10 * kPpu, eave},
                                  {cx + rw / 2 - 10 * kPpu, eave},
                                  {cx + rw / 2 + 6 * kPpu, eave - 12 * kPpu},
                                  {cx + rw / 2 - 14 * kPpu, eave - 8 * kPpu},
                                  {cx + bw / 2 - 8 * kPpu, top},
                                  {cx - bw / 2 + 8 * kPpu, top},
                                  {cx - rw / 2 + 14 * kPpu, eave - 8 * kPpu}};
    p.FillPolygon(roof, Paint::Vertical(top, Hex(0xff7a5c), eave, Hex(0xa3160b)));
    p.Line(cx - bw / 2 + 8 * kPpu, top, cx + bw / 2 - 8 * kPpu, top, 3 * kPpu, Hex(0xffd24d));
  }
  // This repeats the ridge height the loop reached for its last tier, 136 pixels, so it has to
  // follow any change to the number of tiers or the 16 unit rise.
  const float roof_top = base - 4 * tier - 16 * kPpu;
  p.FillPolygon({{cx - 9 * kPpu, roof_top}, {cx + 9 * kPpu, roof_top}, {cx, roof_top - 34 * kPpu}},
                Hex(0xffd24d));
  p.FillCircle(cx, roof_top - 12 * kPpu, 5 * kPpu, Hex(0xfff3b0));
  p.Line(cx, roof_top - 34 * kPpu, cx, roof_top - 56 * kPpu, 2.5f * kPpu, Hex(0xffe9a8));
  p.FillPolygon({{cx, roof_top - 56 * kPpu},
                 {cx + 26 * kPpu, roof_top - 50 * kPpu},
                 {cx, roof_top - 44 * kPpu}},
                Hex(0xff3b2f));
  for (const Pt st : {Pt{W * 0.18f, H * 0.18f}, Pt{W * 0.84f, H * 0.24f}, Pt{W * 0.2f, H * 0.46f},
                      Pt{W * 0.82f, H * 0.52f}}) {
    p.FillStar(st.x, st.y, 9 * kPpu, 3 * kPpu, 4, 0.f, Hex(0xffffff, 0.85f));
  }
  return img;
}

// A gold cup on a plinth, framed by laurels.
void Trophy(Painter& p, float cx, float cy, float s) {
  // cy is not the middle of the cup: the drawing runs from 0.82 s above it to 0.62 s below. This
  // paints the cup and plinth alone; the laurels come from ModeLeague.
  const Paint gold = Paint::Linear(cx - s, cy - s, Hex(0xfff3a6), cx + s, cy + s, Hex(0xd08a00));
  // Handles.
  p.StrokeCircle(cx - s * 0.52f, cy - s * 0.42f, s * 0.2f, s * 0.07f, Hex(0xe0a21b));
  // Both handles are full rings. The bowl painted next hides their inner parts.
  p.StrokeCircle(cx + s * 0.52f, cy - s * 0.42f, s * 0.2f, s * 0.07f, Hex(0xe0a21b));
  // Bowl.
  p.FillPolygon({{cx - s * 0.56f, cy - s * 0.72f},
                 {cx + s * 0.56f, cy - s * 0.72f},
                 {cx + s * 0.42f, cy - s * 0.2f},
                 {cx + s * 0.16f, cy + s * 0.04f},
                 {cx - s * 0.16f, cy + s * 0.04f},
                 {cx - s * 0.42f, cy - s * 0.2f}},
                gold);
  p.FillEllipse(cx, cy - s * 0.72f, s * 0.56f, s * 0.1f, Hex(0xb36b00));
  p.FillPolygon({{cx - s * 0.34f, cy - s * 0.62f},
                 {cx - s * 0.2f, cy - s * 0.62f},
                 {cx - s * 0.12f, cy - s * 0.16f},
                 {cx - s * 0.22f, cy - s * 0.22f}},
                Hex(0xffffff, 0.45f));
  // Stem and plinth.
  p.FillRect(cx - s * 0.08f, cy, s * 0.16f, s * 0.3f, gold);
  p.FillRoundRect(cx - s * 0.36f, cy + s * 0.28f, s * 0.72f, s * 0.14f, s * 0.05f, gold);
  p.FillRoundRect(cx - s * 0.46f, cy + s * 0.4f, s * 0.92f, s * 0.22f, s * 0.06f,
                  Paint::Vertical(cy + s * 0.4f, Hex(0x7a3b12), cy + s * 0.62f, Hex(0x3d1a05)));
  p.FillStar(cx, cy - s * 0.4f, s * 0.17f, s * 0.07f, 5, 0.f, Hex(0xfff8d6));
}

// The cup from Trophy in front of laurel leaves, under three stars, on a green card frame.
Image ModeLeague() {
  Image img = ModeFrame(0x16a37a, 0x053b2e);
  Painter p(img);
  const float W = img.w, H = img.h, cx = W / 2, cy = H * 0.42f, s = 110 * kPpu;
  // Laurel branches: leaves along two arcs, each leaf pointing along its branch.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 8; ++i) {
      const float t = (205.f + i * 19.f) * kPi / 180.f;
      // The angles run from 205 to 338 degrees, where the sine is negative, so subtracting it puts
      // the leaves below the centre. On the right-hand pass the first lies at about x 97, y 455,
      // and `side` mirrors x for the other pass.
      const float x = cx + side * std::cos(t) * s * 1.02f,
                  y = cy + 14 * kPpu - std::sin(t) * s * 0.98f;
      // 90 minus the branch angle is the direction of the tangent there. A mirrored direction is
      // 180 minus the original: the first leaf has -115 degrees on one side and 115 + 180 = 295 on
      // the other.
      const float along = side * (90.f - (205.f + i * 19.f)) + (side > 0 ? 0.f : 180.f);
      for (const float off : {-38.f, 38.f}) {
        const float a = along + off;
        // A leaf is 24 units long and 14 wide at its middle. The pair splays 38 degrees to either
        // side of the branch.
        const Pt tip = Turn(x, y, 24 * kPpu, 0, a), mid1 = Turn(x, y, 12 * kPpu, 7 * kPpu, a),
                 mid2 = Turn(x, y, 12 * kPpu, -7 * kPpu, a);
        // The points must go round the leaf, with the tip between the two middle points, or the
        // shape would cross itself.
        p.FillPolygon({{x, y}, mid1, tip, mid2},
                      Paint::Linear(x, y, Hex(0x4fb82a), tip.x, tip.y, Hex(0xb6f07a)));
      }
    }
  }
  // Drawn after the leaves so that the cup covers those behind it.
  Trophy(p, cx, cy + 10 * kPpu, s);
  for (int i = 0; i < 3; ++i) {
    // The middle star is 10 units higher than its neighbours, which stand 44 units to either side.
    p.FillStar(cx + (i - 1) * 44 * kPpu, cy - s * 1.0f + (i == 1 ? -10 : 0) * kPpu, 15 * kPpu,
               6 * kPpu, 5, 0.f, Hex(0xffe14d));
  }
  return img;
}

// A round glossy button face for the bottom menu (the icon is drawn over it).
Image RoundButton(uint32_t top, uint32_t bottom, uint32_t rim) {
  const float s = 88;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  p.FillCircle(c, c + 3 * kPpu, S * 0.47f, Hex(0x000000, 0.4f));
  p.FillCircle(c, c, S * 0.47f, Paint::Vertical(0, Hex(0xffe9a0), S, Hex(rim)));
  // The gradient runs from 0.08 to 0.92 of the size, exactly the face's extent of 0.5 plus or
  // minus 0.42, so both colours are reached at its edges.
  p.FillCircle(c, c, S * 0.42f, Paint::Vertical(S * 0.08f, Hex(top), S * 0.92f, Hex(bottom)));
  p.FillEllipse(c, c - S * 0.2f, S * 0.3f, S * 0.15f, Hex(0xffffff, 0.22f));
  return img;
}

// Icons, 72 units square.
Image Icon() {
  // The icons drawn on this 144 pixel canvas use fractions of its width, so changing the size here
  // rescales them all.
  return ArtCanvas(72, 72);
}

// A clipboard with three ticked lines.
Image IconMission() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w;
  p.FillRoundRect(S * 0.18f, S * 0.12f, S * 0.64f, S * 0.8f, S * 0.08f,
                  Paint::Vertical(0, Hex(0xc9793a), S, Hex(0x7a3b12)));
  p.FillRoundRect(S * 0.24f, S * 0.2f, S * 0.52f, S * 0.66f, S * 0.04f, Hex(0xfffaf0));
  p.FillRoundRect(S * 0.36f, S * 0.06f, S * 0.28f, S * 0.12f, S * 0.04f, Hex(0xd9d9d9));
  for (int i = 0; i < 3; ++i) {
    const float y = S * (0.34f + i * 0.17f);
    // The short and the long stroke of the tick share the point at 0.36 of the width; move both
    // ends together.
    p.Line(S * 0.3f, y, S * 0.36f, y + S * 0.05f, S * 0.035f, Hex(0x2fa31a));
    p.Line(S * 0.36f, y + S * 0.05f, S * 0.45f, y - S * 0.05f, S * 0.035f, Hex(0x2fa31a));
    p.FillRoundRect(S * 0.5f, y - S * 0.015f, S * 0.2f, S * 0.035f, S * 0.015f, Hex(0x8a7a66));
  }
  return img;
}

// The cup is placed at 0.52 of the height with a size of 0.44, so it spans from about 23 to 114 of
// the 144 pixels.
Image IconLeaderBoard() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w;
  Trophy(p, S / 2, S * 0.52f, S * 0.44f);
  return img;
}

// A red gift box with a gold ribbon and bow.
void Gift(Painter& p, float x, float y, float w, float h) {
  // The body is 6 % narrower than the lid on each side, which makes the lid overhang. The bow
  // reaches 0.17 of the lid's height above y, so callers need some room over the box.
  const float lid = h * 0.28f;
  p.FillRoundRect(x + w * 0.06f, y + lid, w * 0.88f, h - lid, w * 0.06f,
                  Paint::Vertical(y, Hex(0xff5a4a), y + h, Hex(0xb3140a)));
  p.FillRoundRect(x, y + lid * 0.3f, w, lid, w * 0.06f,
                  Paint::Vertical(y, Hex(0xff7a66), y + lid, Hex(0xd0261c)));
  // The ribbon comes after body and lid because it has to run over both.
  p.FillRect(x + w * 0.42f, y + lid * 0.3f, w * 0.16f, h - lid * 0.3f, Hex(0xffd24d));
  p.FillEllipse(x + w * 0.32f, y + lid * 0.15f, w * 0.16f, lid * 0.32f, Hex(0xffd24d));
  p.FillEllipse(x + w * 0.68f, y + lid * 0.15f, w * 0.16f, lid * 0.32f, Hex(0xffd24d));
  p.FillCircle(x + w * 0.5f, y + lid * 0.3f, w * 0.08f, Hex(0xffb300));
}

// A gift box with a clock over its lower right corner.
Image IconTimeBonus() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w;
  Gift(p, S * 0.1f, S * 0.16f, S * 0.62f, S * 0.66f);
  // A clock badge.
  const float cx = S * 0.7f, cy = S * 0.68f, r = S * 0.2f;
  p.FillCircle(cx, cy, r + S * 0.03f, Hex(0x1a3f80));
  // The white disc is opaque and hides the gift behind it; the larger blue one below stays visible
  // as a thin ring.
  p.FillCircle(cx, cy, r, Hex(0xffffff));
  // The long hand points up and the short one right, so the clock shows three.
  p.Line(cx, cy, cx, cy - r * 0.7f, S * 0.03f, Hex(0x1a1a1a));
  p.Line(cx, cy, cx + r * 0.5f, cy, S * 0.03f, Hex(0x1a1a1a));
  return img;
}

Image IconOnlineReward() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w;
  // A treasure chest.
  const float x = S * 0.12f, y = S * 0.26f, w = S * 0.76f, h = S * 0.56f;
  p.FillRoundRect(x, y, w, h * 0.42f, w * 0.14f,
                  Paint::Vertical(y, Hex(0xd98a3c), y + h * 0.42f, Hex(0x8a4a14)));
  // The body starts at 0.4 of the height while the lid ends at 0.42, an overlap that leaves no gap
  // between them.
  p.FillRect(x, y + h * 0.4f, w, h * 0.6f,
             Paint::Vertical(y + h * 0.4f, Hex(0xb86a28), y + h, Hex(0x6e3208)));
  // The second strap starts at 0.8 because 1 - 0.12 - 0.08 gives the same distance from the right
  // edge as the first has from the left.
  for (const float bx : {x + w * 0.12f, x + w * 0.8f}) {
    p.FillRect(bx, y, w * 0.08f, h, Hex(0xffc93d));
  }
  p.FillRect(x, y + h * 0.38f, w, h * 0.07f, Hex(0xffc93d));
  // The lock is painted after the straps and the band so that it lies over the seam.
  p.FillRoundRect(x + w * 0.42f, y + h * 0.3f, w * 0.16f, h * 0.26f, w * 0.03f, Hex(0xffe27a));
  p.FillCircle(x + w * 0.5f, y + h * 0.42f, w * 0.03f, Hex(0x5a2a00));
  // Sparkles of what is inside.
  p.FillStar(S * 0.3f, S * 0.16f, S * 0.08f, S * 0.025f, 4, 0.f, Hex(0xfff6b0));
  p.FillStar(S * 0.72f, S * 0.12f, S * 0.06f, S * 0.02f, 4, 0.f, Hex(0xfff6b0));
  return img;
}

Image IconShop() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w;
  // A shopping bag with a coin.
  p.StrokeCircle(S * 0.5f, S * 0.3f, S * 0.15f, S * 0.05f, Hex(0x4d1f8a));
  // The handle's ring is centred on the bag's top edge, so the bag covers its lower half and
  // leaves an arch.
  p.FillRoundRect(S * 0.16f, S * 0.3f, S * 0.68f, S * 0.58f, S * 0.08f,
                  Paint::Vertical(S * 0.3f, Hex(0xc58cff), S * 0.88f, Hex(0x6a2fc9)));
  p.FillRoundRect(S * 0.16f, S * 0.3f, S * 0.68f, S * 0.1f, S * 0.04f, Hex(0xffffff, 0.25f));
  const float cx = S * 0.5f, cy = S * 0.62f, r = S * 0.15f;
  p.FillCircle(cx, cy, r,
               Paint::Linear(cx - r, cy - r, Hex(0xfff0a0), cx + r, cy + r, Hex(0xd98c00)));
  p.FillStar(cx, cy, r * 0.55f, r * 0.24f, 5, 0.f, Hex(0xfff6c8));
  return img;
}

Image IconMenu() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w, c = S / 2;
  // Eight teeth of four points each, 32 in all. Within a tooth the angles are -14, 14, 17 and 28
  // degrees, and the next tooth begins at 31. They keep rising, so the outline never crosses
  // itself.
  std::vector<Pt> gear;
  for (int i = 0; i < 8; ++i) {
    const float a = i * 45.f;
    for (const float da : {-14.f, 14.f}) {
      const float t = (a + da) * kPi / 180.f;
      gear.push_back({c + S * 0.42f * std::cos(t), c + S * 0.42f * std::sin(t)});
    }
    // The valley points lie at 0.31 of the size, just outside the disc of 0.3 drawn later, so the
    // disc does not cover the gaps between the teeth.
    for (const float da : {17.f, 28.f}) {
      const float t = (a + da) * kPi / 180.f;
      gear.push_back({c + S * 0.31f * std::cos(t), c + S * 0.31f * std::sin(t)});
    }
  }
  p.FillPolygon(gear, Paint::Vertical(0, Hex(0xfff2c2), S, Hex(0xd9a53c)));
  p.FillCircle(c, c, S * 0.3f, Paint::Vertical(0, Hex(0xffe9a0), S, Hex(0xc98a1b)));
  // The hole is painted in dark red, not cut out, so it keeps that colour on any background.
  p.FillCircle(c, c, S * 0.13f, Hex(0x5a1410));
  return img;
}

Image IconSound() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w;
  const Paint gold = Paint::Vertical(0, Hex(0xfff2c2), S, Hex(0xd9a53c));
  p.FillRect(S * 0.14f, S * 0.38f, S * 0.16f, S * 0.24f, gold);
  p.FillPolygon({{S * 0.28f, S * 0.38f},
                 {S * 0.52f, S * 0.18f},
                 {S * 0.52f, S * 0.82f},
                 {S * 0.28f, S * 0.62f}},
                gold);
  // Both waves share a centre on the speaker's mouth and cover 45 degrees above and below the
  // horizontal. The outer one ends at 0.88 of the width.
  p.FillArc(S * 0.52f, S * 0.5f, S * 0.22f, S * 0.16f, -45.f, 45.f, gold);
  p.FillArc(S * 0.52f, S * 0.5f, S * 0.36f, S * 0.3f, -45.f, 45.f, gold);
  return img;
}

Image IconMusic() {
  Image img = Icon();
  Painter p(img);
  const float S = img.w;
  const Paint gold = Paint::Vertical(0, Hex(0xfff2c2), S, Hex(0xd9a53c));
  p.FillEllipse(S * 0.3f, S * 0.74f, S * 0.13f, S * 0.1f, gold);
  p.FillEllipse(S * 0.72f, S * 0.66f, S * 0.13f, S * 0.1f, gold);
  // The stems end at the height of the note heads' centres and overlap their right sides, so head
  // and stem read as one shape.
  p.FillRect(S * 0.39f, S * 0.22f, S * 0.06f, S * 0.52f, gold);
  p.FillRect(S * 0.81f, S * 0.14f, S * 0.06f, S * 0.52f, gold);
  // The beam spans from the left stem's outer edge at 0.39 to the right one's at 0.87 and rises by
  // a tenth of the size.
  p.FillPolygon({{S * 0.39f, S * 0.22f},
                 {S * 0.87f, S * 0.12f},
                 {S * 0.87f, S * 0.26f},
                 {S * 0.39f, S * 0.36f}},
                gold);
  return img;
}

// The red notification dot with a white mark.
Image Dot() {
  const float s = 28;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  p.FillCircle(c, c, S * 0.48f, Hex(0xffffff));
  p.FillCircle(c, c, S * 0.4f, Paint::Vertical(0, Hex(0xff6a5c), S, Hex(0xc21a10)));
  // The bar and the small circle below it make an exclamation mark.
  p.FillRoundRect(c - S * 0.05f, S * 0.24f, S * 0.1f, S * 0.3f, S * 0.05f, Hex(0xffffff));
  p.FillCircle(c, S * 0.68f, S * 0.055f, Hex(0xffffff));
  return img;
}

// A gold rounded square ring around the avatar.
Image AvatarFrame() {
  const float s = 104;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, R = 22 * kPpu, B = 6 * kPpu;
  // The path is inset by half the stroke, so the 12 pixel ring ends at the image's edge. Nothing
  // is painted inside the ring, which leaves the avatar visible.
  p.StrokeRoundRect(B / 2, B / 2, S - B, S - B, R, B,
                    Paint::Linear(0, 0, Hex(0xfff0a0), S, S, Hex(0xc07a10)));
  // A thin dark line along the ring's inner edge sets it off from the picture.
  p.StrokeRoundRect(B, B, S - 2 * B, S - 2 * B, R - B / 2, 1 * kPpu, Hex(0x5a2a00, 0.8f));
  return img;
}

// The dark pill behind a currency counter.
Image Pill() {
  Image img = ArtCanvas(120, 44);
  Painter p(img);
  // Half the height as radius makes the ends full half circles.
  const float W = img.w, H = img.h, R = H / 2;
  p.FillRoundRect(0, 0, W, H, R, Hex(0x000000, 0.45f));
  p.StrokeRoundRect(1 * kPpu, 1 * kPpu, W - 2 * kPpu, H - 2 * kPpu, R - kPpu, 1.5f * kPpu,
                    Hex(0xf2c14e, 0.7f));
  const int sl = static_cast<int>(R + 2);
  img.SetSlice(sl, sl, sl, sl);
  return img;
}

Image Plus() {
  const float s = 40;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  p.FillCircle(c, c + kPpu, S * 0.46f, Hex(0x1a5c0e));
  p.FillCircle(c, c, S * 0.46f, Paint::Vertical(0, Hex(0x8ae85a), S, Hex(0x2b9a17)));
  // The two bars have the same length and thickness with the sides swapped, and both are centred
  // on c.
  p.FillRoundRect(c - S * 0.26f, c - S * 0.07f, S * 0.52f, S * 0.14f, S * 0.05f, Hex(0xffffff));
  p.FillRoundRect(c - S * 0.07f, c - S * 0.26f, S * 0.14f, S * 0.52f, S * 0.05f, Hex(0xffffff));
  return img;
}

// A bar across the screen: dark lacquer with a gold edge on the side facing the room.
Image Bar(bool gold_below) {
  Image img = ArtCanvas(64, 64);
  Painter p(img);
  const float W = img.w, H = img.h;
  // The lighter red lies next to the gold edge, so the gradient has to turn over together with
  // `gold_below`.
  p.FillRect(0, 0, W, H,
             gold_below ? Paint::Vertical(0, Hex(0x1a0302, 0.92f), H, Hex(0x4a0d08, 0.92f))
                        : Paint::Vertical(0, Hex(0x4a0d08, 0.92f), H, Hex(0x1a0302, 0.92f)));
  const float y = gold_below ? H - 3 * kPpu : 0;
  p.FillRect(0, y, W, 3 * kPpu, Paint::Vertical(y, Hex(0xffe08a), y + 3 * kPpu, Hex(0xb8720f)));
  // The 16 pixel margins at top and bottom hold the gold edge of 6 pixels, so it keeps its
  // thickness when the bar is stretched.
  img.SetSlice(8, 16, 8, 16);
  return img;
}

Image RowFrame() {
  Image img = ArtCanvas(60, 40);
  Painter p(img);
  p.FillRoundRect(0, 0, img.w, img.h, 10 * kPpu, Hex(0xffffff));
  // The margin of 24 pixels covers the 20 pixel corners, which keeps them round at any row size,
  // and leaves 32 of the 80 pixel height to stretch.
  const int sl = static_cast<int>(12 * kPpu);
  img.SetSlice(sl, sl, sl, sl);
  return img;
}

// Rank medals for the first three rows.
Image Medal(uint32_t light, uint32_t dark) {
  const float s = 44;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  // The ribbon tails start at half the height, behind the disc that ends at 0.82, so they must be
  // painted before it.
  p.FillPolygon({{c - S * 0.3f, S * 0.5f},
                 {c - S * 0.1f, S * 0.5f},
                 {c - S * 0.18f, S},
                 {c - S * 0.34f, S * 0.88f}},
                Hex(0xd0261c));
  p.FillPolygon({{c + S * 0.1f, S * 0.5f},
                 {c + S * 0.3f, S * 0.5f},
                 {c + S * 0.34f, S * 0.88f},
                 {c + S * 0.18f, S}},
                Hex(0x1a73d9));
  p.FillCircle(c, S * 0.42f, S * 0.4f, Hex(dark));
  p.FillCircle(c, S * 0.42f, S * 0.34f, Paint::Linear(0, 0, Hex(light), S, S, Hex(dark)));
  p.FillEllipse(c - S * 0.12f, S * 0.26f, S * 0.12f, S * 0.06f, Hex(0xffffff, 0.5f));
  return img;
}

Image SliderKnob() {
  const float s = 40;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  // The shadow's lower edge is at 40 + 4 + 35.2 = 79.2 of 80 pixels, so there is almost no room
  // for a larger knob or offset.
  p.FillCircle(c, c + 2 * kPpu, S * 0.44f, Hex(0x000000, 0.4f));
  p.FillCircle(c, c, S * 0.44f, Paint::Vertical(0, Hex(0xfff2c2), S, Hex(0xc98a1b)));
  p.FillCircle(c, c, S * 0.2f, Hex(0xffffff, 0.55f));
  return img;
}

Image BarGold() {
  Image img = ArtCanvas(60, 20);
  Painter p(img);
  // The corner radius is half the height, so both ends are half circles.
  p.FillRoundRect(0, 0, img.w, img.h, 10 * kPpu,
                  Paint::Vertical(0, Hex(0xffe27a), img.h, Hex(0xe07b0c)));
  p.FillRoundRect(4 * kPpu, 2 * kPpu, img.w - 8 * kPpu, img.h * 0.35f, 4 * kPpu,
                  Hex(0xffffff, 0.35f));
  return img;
}

// A darker veil with a soft edge over a locked mode card.
Image LockVeil() {
  // Size and corner radius are those of ModeFrame, so the veil covers a mode card exactly when
  // both are drawn at the same place and scale.
  Image img = ArtCanvas(300, 400);
  Painter p(img);
  p.FillRoundRect(0, 0, img.w, img.h, 30 * kPpu, Hex(0x000000, 0.62f));
  return img;
}

}  // namespace

// The names are the link between this art and whoever asks the factory for it. The lambdas ignore
// their string argument; colours and variants are fixed here, such as Bar(true) for the top bar,
// whose gold edge is at its bottom.
void RegisterLobby(SpriteFactory& f) {
  f.Register("mode_sam", [](const std::string&) { return ModeSam(); });
  f.Register("mode_tower", [](const std::string&) { return ModeTower(); });
  f.Register("mode_league", [](const std::string&) { return ModeLeague(); });
  f.Register("mode_lock", [](const std::string&) { return LockVeil(); });
  f.Register("btn_round_red",
             [](const std::string&) { return RoundButton(0xd8462a, 0x6e0d08, 0xb8720f); });
  f.Register("icon_mission", [](const std::string&) { return IconMission(); });
  f.Register("icon_leaderboard", [](const std::string&) { return IconLeaderBoard(); });
  f.Register("icon_time_bonus", [](const std::string&) { return IconTimeBonus(); });
  f.Register("icon_online_reward", [](const std::string&) { return IconOnlineReward(); });
  f.Register("icon_shop", [](const std::string&) { return IconShop(); });
  f.Register("icon_menu", [](const std::string&) { return IconMenu(); });
  f.Register("icon_sound", [](const std::string&) { return IconSound(); });
  f.Register("icon_music", [](const std::string&) { return IconMusic(); });
  f.Register("dot_red", [](const std::string&) { return Dot(); });
  f.Register("frame_avatar", [](const std::string&) { return AvatarFrame(); });
  f.Register("pill_dark", [](const std::string&) { return Pill(); });
  f.Register("btn_plus", [](const std::string&) { return Plus(); });
  f.Register("bar_top", [](const std::string&) { return Bar(true); });
  f.Register("bar_bottom", [](const std::string&) { return Bar(false); });
  f.Register("frame_row", [](const std::string&) { return RowFrame(); });
  f.Register("medal_1", [](const std::string&) { return Medal(0xfff3a6, 0xd08a00); });
  f.Register("medal_2", [](const std::string&) { return Medal(0xffffff, 0x9aa4b0); });
  f.Register("medal_3", [](const std::string&) { return Medal(0xffc89a, 0xa8561c); });
  f.Register("slider_knob", [](const std::string&) { return SliderKnob(); });
  f.Register("bar_gold", [](const std::string&) { return BarGold(); });
}

}  // namespace render::art
