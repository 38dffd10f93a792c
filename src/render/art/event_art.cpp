#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The letter event: its button's two frames, the pick game's cell faces, the phrases' letter
// slots and the in-match ticket bar.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;

// A small letter tile seen at a slant: a cream face with a dark letter on a gold edge.
void Tile(Painter& p, float x, float y, float s, const char* letter, uint32_t face, uint32_t ink) {
  p.FillRoundRect(x, y + s * 0.06f, s, s, s * 0.18f, Hex(0x5a2a00, 0.55f));
  p.FillRoundRect(x, y, s, s, s * 0.18f, Paint::Vertical(y, Hex(0xffe9a0), y + s, Hex(0xd99a1e)));
  p.FillRoundRect(x + s * 0.08f, y + s * 0.08f, s * 0.84f, s * 0.84f, s * 0.13f,
                  Paint::Vertical(y, Hex(face), y + s, Hex(face, 0.92f)));
  p.Text(letter, x + s / 2, y + s * 0.5f, s * 0.62f, Hex(ink));
}

// The event button: a round violet face with a gold rim, three letter tiles and, on the second
// frame, the tiles lifted and sparkles, so that the two frames read as a twinkle.
Image EventIcon(bool lit) {
  const float s = 100;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, c = S / 2;
  p.FillCircle(c, c + 3 * kPpu, S * 0.46f, Hex(0x000000, 0.4f));
  p.FillCircle(c, c, S * 0.46f, Paint::Vertical(0, Hex(0xfff0b0), S, Hex(0xb8720f)));
  p.FillCircle(
      c, c, S * 0.41f,
      Paint::Radial(c, c * 0.8f, S * 0.45f, Hex(lit ? 0xb05cff : 0x9440e0), Hex(0x3a0d6e)));
  if (lit) {
    p.FillCircle(c, c, S * 0.36f,
                 Paint::Radial(c, c, S * 0.36f, Hex(0xffe680, 0.45f), Hex(0xffe680, 0.f)));
  }
  const float t = S * 0.27f, lift = lit ? S * 0.04f : 0.f;
  Tile(p, c - t * 1.45f, c - t * 0.25f + lift, t, "S", 0xfffaf0, 0xb3140a);
  Tile(p, c - t * 0.5f, c - t * 0.62f - lift, t, "Â", 0xfffaf0, 0xb3140a);
  Tile(p, c + t * 0.45f, c - t * 0.25f + lift, t, "M", 0xfffaf0, 0xb3140a);
  p.FillEllipse(c, c - S * 0.27f, S * 0.26f, S * 0.08f, Hex(0xffffff, 0.18f));
  // The ribbon along the bottom.
  p.FillRoundRect(S * 0.16f, S * 0.66f, S * 0.68f, S * 0.16f, S * 0.06f,
                  Paint::Vertical(S * 0.66f, Hex(0xff5a4a), S * 0.82f, Hex(0xb3140a)));
  p.Text("EVENT", c, S * 0.74f, S * 0.11f, Hex(0xfff3c4));
  const Rgba spark = Hex(0xfff6cc, lit ? 1.f : 0.55f);
  p.FillStar(S * 0.22f, S * 0.2f, S * (lit ? 0.07f : 0.045f), S * 0.018f, 4, 0.f, spark);
  p.FillStar(S * 0.8f, S * 0.3f, S * (lit ? 0.055f : 0.035f), S * 0.014f, 4, 45.f, spark);
  if (lit) p.FillStar(S * 0.72f, S * 0.12f, S * 0.04f, S * 0.012f, 4, 0.f, spark);
  return img;
}

// A cell of the 3 × 3 board, 136 units square. The letter is the cell's label, drawn over it.
Image CellFace(uint32_t top, uint32_t bottom, uint32_t rim, bool mark) {
  const float s = 136;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, r = S * 0.14f, e = S * 0.05f;
  p.FillRoundRect(0, e, S, S - e, r, Hex(0x000000, 0.45f));
  p.FillRoundRect(0, 0, S, S - e, r, Paint::Vertical(0, Hex(0xfff0b0), S, Hex(rim)));
  p.FillRoundRect(e, e, S - 2 * e, S - 3 * e, r * 0.75f,
                  Paint::Vertical(e, Hex(top), S - 2 * e, Hex(bottom)));
  p.FillRoundRect(e * 2, e * 1.6f, S - 4 * e, (S - 3 * e) * 0.36f, r * 0.6f, Hex(0xffffff, 0.16f));
  if (mark) {
    // The face-down cell: a gold lattice diamond and a question mark.
    const float c = S / 2, d = S * 0.3f;
    p.FillPolygon({{c, c - d}, {c + d, c}, {c, c + d}, {c - d, c}}, Hex(0xf2c14e, 0.22f));
    p.StrokeCircle(c, c - e * 0.4f, S * 0.26f, S * 0.015f, Hex(0xf2c14e, 0.6f));
    p.Text("?", c, c - e * 0.4f, S * 0.42f, Hex(0xffe08a), 0, FontFace::kBold, S * 0.02f,
           Hex(0x6b1705));
  }
  return img;
}

// A letter slot of a phrase, 52 units square: gold when collected, a dark hollow when missing.
Image Slot(bool collected) {
  const float s = 52;
  Image img = ArtCanvas(s, s);
  Painter p(img);
  const float S = s * kPpu, r = S * 0.2f;
  if (collected) {
    p.FillRoundRect(0, S * 0.05f, S, S * 0.95f, r, Hex(0x5a2a00, 0.6f));
    p.FillRoundRect(0, 0, S, S * 0.95f, r, Paint::Vertical(0, Hex(0xfff0a8), S, Hex(0xe0a21b)));
    p.FillRoundRect(S * 0.08f, S * 0.07f, S * 0.84f, S * 0.34f, r * 0.7f, Hex(0xffffff, 0.3f));
  } else {
    p.FillRoundRect(0, 0, S, S, r, Hex(0x000000, 0.45f));
    p.StrokeRoundRect(S * 0.04f, S * 0.04f, S * 0.92f, S * 0.92f, r, S * 0.04f,
                      Hex(0xf2c14e, 0.35f));
  }
  return img;
}

// The ticket widget's bar: a dark track and an orange fill with rounded ends (9-sliced).
Image TicketBarBack() {
  return Frame(60, 22, 11, Hex(0x1a0a04, 0.8f), Hex(0xffb347, 0.6f), 1.5f, {0, 0, 0, 0});
}

Image TicketBarFill() {
  Image img = ArtCanvas(60, 16);
  Painter p(img);
  p.FillRoundRect(0, 0, 60 * kPpu, 16 * kPpu, 8 * kPpu,
                  Paint::Vertical(0, Hex(0xffd27a), 16 * kPpu, Hex(0xe8590c)));
  p.FillRoundRect(4 * kPpu, 2 * kPpu, 52 * kPpu, 5 * kPpu, 3 * kPpu, Hex(0xffffff, 0.35f));
  img.SetSlice(16, 15, 16, 15);
  return img;
}

}  // namespace

void RegisterEvent(SpriteFactory& f) {
  f.Register("icon_event_1", [](const std::string&) { return EventIcon(false); });
  f.Register("icon_event_2", [](const std::string&) { return EventIcon(true); });
  f.Register("letter_unknown",
             [](const std::string&) { return CellFace(0xb3261c, 0x5a0b06, 0xb8720f, true); });
  f.Register("letter_normal",
             [](const std::string&) { return CellFace(0xfff8e0, 0xf6d690, 0xb8720f, false); });
  f.Register("letter_normal_match",
             [](const std::string&) { return CellFace(0xd8ff9c, 0x6fc23a, 0xf2c14e, false); });
  f.Register("letter_gray",
             [](const std::string&) { return CellFace(0x77726c, 0x4a4642, 0x8e8880, false); });
  f.Register("letter_slot_on", [](const std::string&) { return Slot(true); });
  f.Register("letter_slot_off", [](const std::string&) { return Slot(false); });
  f.Register("ticket_bar_bg", [](const std::string&) { return TicketBarBack(); });
  f.Register("ticket_bar_fill", [](const std::string&) { return TicketBarFill(); });
}

}  // namespace render::art
