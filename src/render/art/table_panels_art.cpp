/*
 * Paints the small pictures of the classic table and hands them to the sprite factory under their
 * names. RegisterTablePanels ties each name to a callback that returns a newly painted image when
 * it is run. The painters open a canvas in canvas units, multiply by kPpu to work in pixels and
 * lay shapes from back to front, so the order of the calls decides what covers what. Plain framed
 * panels are left to Frame. Two name families end in a number that picks the medal or the seats.
 * No painter keeps anything between calls.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The classic table's panels: the results board's rows and rank medals, the side question's
// frame, badge and wrong-answer sign, the stake slider and the seat-mode tiles with their
// little tables. Drawn at twice their canvas size.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;

// A medal for a place on the board: a ribbon-notched disc in the place's metal with its number.
Image RankMedal(int place) {
  struct Metal {
    uint32_t light, mid, dark, text;
  };
  static constexpr Metal kMetals[4] = {{0xfff3a8, 0xf5b800, 0x9a5a00, 0x6a3300},
                                       {0xffffff, 0xc5d0dc, 0x6f7d8c, 0x2e3a48},
                                       {0xffd7b0, 0xd9853b, 0x7c3f12, 0x4a2208},
                                       {0x9aa4b4, 0x5a6474, 0x2c3440, 0xe8edf4}};
  // Only the metal is clamped, while the number drawn stays as given: place 2 takes kMetals[1] and
  // shows 2, place 7 takes kMetals[3] and shows 7. The clamp also keeps the index inside the table
  // when place is 0 or negative.
  const Metal& m = kMetals[std::clamp(place, 1, 4) - 1];
  const float size = 60;
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu, c = s / 2;
  // Two ribbon tails behind.
  p.FillPolygon({{c - s * 0.28f, c},
                 {c - s * 0.06f, c},
                 {c - s * 0.14f, s * 0.98f},
                 {c - s * 0.22f, s * 0.88f},
                 {c - s * 0.34f, s * 0.94f}},
                Hex(0xb3202a));
  p.FillPolygon({{c + s * 0.28f, c},
                 {c + s * 0.06f, c},
                 {c + s * 0.14f, s * 0.98f},
                 {c + s * 0.22f, s * 0.88f},
                 {c + s * 0.34f, s * 0.94f}},
                Hex(0x8c1620));
  // The rim is larger and sits lower than the face: both reach 0.4 s above the centre, but below
  // it the rim ends at 0.32 s and the face at 0.28 s, so the dark edge shows thickest at the
  // bottom.
  p.FillCircle(c, c - s * 0.04f, s * 0.36f, Hex(m.dark));
  p.FillCircle(
      c, c - s * 0.06f, s * 0.34f,
      Paint::Linear(c - s * 0.3f, s * 0.1f, Hex(m.light), c + s * 0.3f, s * 0.8f, Hex(m.dark)));
  p.FillCircle(
      c, c - s * 0.06f, s * 0.26f,
      Paint::Linear(c + s * 0.2f, s * 0.1f, Hex(m.light), c - s * 0.2f, s * 0.7f, Hex(m.mid)));
  p.Text(std::to_string(place), c, c - s * 0.07f, s * 0.36f, Hex(m.text), 0, FontFace::kBold);
  p.FillEllipse(c - s * 0.12f, c - s * 0.26f, s * 0.1f, s * 0.05f, Hex(0xffffff, 0.5f));
  // The shadow is given no shape of its own, so it comes after everything that should cast it.
  p.DropShadow(0, 1.5f * kPpu, 2 * kPpu, Hex(0x000000, 0.5f));
  return img;
}

// A disc sign: the question badge ("?") and the wrong answer (a cross).
Image Disc(float size, uint32_t top, uint32_t bottom, uint32_t rim) {
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu, c = s / 2;
  // Dropped by 0.03 s, this circle ends at 0.99 s, just inside the canvas; a larger drop or radius
  // would be cut off.
  p.FillCircle(c, c + s * 0.03f, s * 0.46f, Hex(0x000000, 0.35f));
  p.FillCircle(c, c, s * 0.46f, Hex(rim));
  p.FillCircle(c, c, s * 0.41f, Paint::Vertical(0, Hex(top), s, Hex(bottom)));
  p.FillEllipse(c, c - s * 0.22f, s * 0.26f, s * 0.11f, Hex(0xffffff, 0.35f));
  return img;
}

Image QuestionBadge() {
  Image img = Disc(50, 0xffe27a, 0xe08a00, 0x7a3d00);
  Painter p(img);
  // Must match the size passed to Disc, because the sign is drawn onto that finished image in its
  // own pixels.
  const float s = 50 * kPpu;
  p.Text("?", s / 2, s / 2 + s * 0.02f, s * 0.62f, Hex(0x5a1a00), 0, FontFace::kBold);
  return img;
}

Image WrongSign() {
  Image img = Disc(64, 0xff6b5e, 0xc4161c, 0x6e0a0c);
  Painter p(img);
  // The two factors add up to 1, so both strokes cross exactly in the middle: at two pixels per
  // unit s is 128, and the ends lie at 39.68 and 88.32 around 64.
  const float s = 64 * kPpu, a = s * 0.31f, b = s * 0.69f;
  p.Line(a, a, b, b, s * 0.11f, Hex(0xffffff));
  p.Line(b, a, a, b, s * 0.11f, Hex(0xffffff));
  return img;
}

// The slider: a dark groove, a gold fill and a gold knob with a coin's star.
Image SliderFill() {
  const float w = 600, h = 18;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu;
  // A radius of half the height turns both ends into half circles; the gloss below does the same
  // with 0.16 H for its 0.32 H.
  p.FillRoundRect(0, 0, W, H, H / 2, Paint::Vertical(0, Hex(0xfff0a0), H, Hex(0xe08a00)));
  p.FillRoundRect(H * 0.3f, H * 0.12f, W - H * 0.6f, H * 0.32f, H * 0.16f, Hex(0xffffff, 0.45f));
  return img;
}

Image SliderHandle() {
  const float size = 58;
  Image img = ArtCanvas(size, size);
  Painter p(img);
  const float s = size * kPpu, c = s / 2;
  p.FillCircle(c, c, s * 0.44f, Hex(0x6a3300));
  p.FillCircle(c, c, s * 0.4f, Paint::Linear(0, 0, Hex(0xfff3a8), s, s, Hex(0xd98a00)));
  p.FillCircle(c, c, s * 0.3f, Paint::Linear(s, 0, Hex(0xffd23a), 0, s, Hex(0xf5a800)));
  p.FillStar(c, c, s * 0.2f, s * 0.09f, 5, 0.f, Hex(0xfff8d8));
  p.FillEllipse(c - s * 0.12f, c - s * 0.2f, s * 0.12f, s * 0.06f, Hex(0xffffff, 0.6f));
  p.DropShadow(0, 2 * kPpu, 3 * kPpu, Hex(0x000000, 0.55f));
  return img;
}

// A little table seen from above with `seats` players around it, in the places the classic
// table seats them: the player below, then the right, the top and the left.
Image ModeSeats(int seats) {
  const float w = 96, h = 62;
  Image img = ArtCanvas(w, h);
  Painter p(img);
  const float s = kPpu, cx = w * s / 2, cy = h * s / 2;
  p.FillEllipse(cx, cy + 2 * s, 30 * s, 16 * s, Hex(0x000000, 0.3f));
  p.FillEllipse(cx, cy, 30 * s, 16 * s,
                Paint::Vertical(cy - 16 * s, Hex(0xd99a3a), cy + 16 * s, Hex(0x7a4210)));
  p.FillEllipse(cx, cy, 25 * s, 12 * s,
                Paint::Radial(cx, cy - 3 * s, 26 * s, Hex(0x36b36a), Hex(0x125a34)));
  struct Place {
    float x, y;
  };
  // In canvas units the centre is (48, 31), so the lower seat lies at y 53 and the right one at x
  // 87. With a radius of 8 they reach 61 of 62 and 95 of 96, which leaves no room to move them
  // outwards.
  const Place bottom{cx, cy + 22 * s}, right{cx + 39 * s, cy}, top{cx, cy - 22 * s},
      left{cx - 39 * s, cy};
  Place places[4];
  int n = 0;
  // The player must go in first, since the loop paints index 0 in gold. Two seats give bottom and
  // top, three add the right, four add the left; a count below 2 still draws two and one above 4
  // draws four, so the array cannot overflow.
  places[n++] = bottom;
  if (seats >= 3) places[n++] = right;
  places[n++] = top;
  if (seats >= 4) places[n++] = left;
  for (int i = 0; i < n; ++i) {
    const Place q = places[i];
    const bool you = i == 0;
    const uint32_t body = you ? 0xffc94a : 0xe8e2d6, shade = you ? 0xc07a00 : 0x9a9284;
    p.FillCircle(q.x, q.y + 1 * s, 8.5f * s, Hex(0x000000, 0.35f));
    p.FillCircle(q.x, q.y, 8 * s, Paint::Vertical(q.y - 8 * s, Hex(body), q.y + 8 * s, Hex(shade)));
    p.FillCircle(q.x, q.y - 1.5f * s, 3.2f * s, Hex(0xffffff, 0.85f));
    p.FillArc(q.x, q.y + 5.5f * s, 5.5f * s, 0.f, 0.f, 180.f, Hex(0xffffff, 0.85f));
  }
  return img;
}

}  // namespace

void RegisterTablePanels(SpriteFactory& f) {
  // Fully transparent. The callbacks capture it by value, so they stay valid after this function
  // has returned.
  const Rgba none = Hex(0x000000, 0.f);
  f.Register("board_row", [none](const std::string&) {
    // Frame takes its size in canvas units but the gradient ends in pixels, so 60 high goes with
    // 120 here, as 100 goes with 200 and 26 with 52 below. Change both together.
    return Frame(120, 60, 16, Paint::Vertical(0, Hex(0x000000, 0.22f), 120, Hex(0x000000, 0.42f)),
                 Hex(0xf2c14e, 0.35f), 1.5f, none);
  });
  f.Register("board_row_me", [none](const std::string&) {
    return Frame(120, 60, 16, Paint::Vertical(0, Hex(0xffd86b, 0.3f), 120, Hex(0xb5651d, 0.28f)),
                 Hex(0xffe27a, 0.95f), 2.5f, none);
  });
  f.RegisterPrefix("board_rank_", [](const std::string& name) {
    // The callback gets the whole name, so the prefix is skipped before the number is read:
    // board_rank_3 gives 3. Without digits atoi gives 0.
    return RankMedal(std::atoi(name.c_str() + std::string("board_rank_").size()));
  });
  f.Register("question_frame", [](const std::string&) {
    return Frame(140, 100, 20, Paint::Vertical(0, Hex(0x23406e, 0.96f), 200, Hex(0x0c1b33, 0.96f)),
                 Hex(0xf2c14e), 2.5f, Hex(0x000000, 0.3f));
  });
  f.Register("question_badge", [](const std::string&) { return QuestionBadge(); });
  f.Register("answer_wrong", [](const std::string&) { return WrongSign(); });
  f.Register("slider_track", [none](const std::string&) {
    return Frame(60, 26, 13, Paint::Vertical(0, Hex(0x140403), 52, Hex(0x3a0f0a)),
                 Hex(0x8a5a2a, 0.8f), 1.5f, none);
  });
  f.Register("slider_fill", [](const std::string&) { return SliderFill(); });
  f.Register("slider_handle", [](const std::string&) { return SliderHandle(); });
  f.Register("mode_tile", [none](const std::string&) {
    return Frame(120, 80, 18, Paint::Vertical(0, Hex(0x4a1510), 160, Hex(0x240605)),
                 Hex(0xb98a4a, 0.7f), 2.f, none);
  });
  f.Register("mode_tile_on", [](const std::string&) {
    // Size, corner and gradient span repeat those of mode_tile, so the chosen tile differs in
    // colour, edge and glow but not in shape.
    return Frame(120, 80, 18, Paint::Vertical(0, Hex(0xd2452f), 160, Hex(0x7a1a10)), Hex(0xffd86b),
                 3.f, Hex(0xffd24a, 0.55f));
  });
  f.RegisterPrefix("mode_seats_", [](const std::string& name) {
    return ModeSeats(std::atoi(name.c_str() + std::string("mode_seats_").size()));
  });
}

}  // namespace render::art
