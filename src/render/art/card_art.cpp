#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/art/art.hpp"
#include "render/fonts.hpp"
#include "render/image.hpp"

// The deck: 52 faces "card_id_0" … "card_id_51" (suit = id / 13: hearts, diamonds, clubs,
// spades; face = id % 13: Ace, 2 … 10, J, Q, K), the back "card_id_52", the soft shadow under a
// card and the penalty mark laid over a card. A card is drawn on 90 × 126 canvas units at ppu 2;
// the card templates show it at their own size.
// Corner indices and pips of the lower half are turned upside down, as on a printed deck.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;
constexpr float kW = 90 * kPpu, kH = 126 * kPpu;
constexpr float kRadius = 6.5f * kPpu;

const Rgba kRed = Hex(0xd3151c);
const Rgba kBlack = Hex(0x141414);

const char* const kSuits[4] = {"♥", "♦", "♣", "♠"};
const char* const kFaces[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Text rasterised alone and cropped to its ink, so it can be centred exactly.
Image Ink(const std::string& text, float size, Rgba color, bool bold) {
  TextStyle style;
  style.size = size;
  style.bold = bold;
  Image t = RasteriseText(text, style, color, 1.f);
  int x0 = t.w, y0 = t.h, x1 = -1, y1 = -1;
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) {
      if (t.At(x, y)[3] > 8) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < x0) return {};
  Image out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = 0; y < out.h; ++y) {
    std::copy_n(t.At(x0, y0 + y), static_cast<size_t>(out.w) * 4, out.At(0, y));
  }
  return out;
}

Image Rotate180(const Image& src) {
  Image out(src.w, src.h);
  for (int y = 0; y < src.h; ++y) {
    for (int x = 0; x < src.w; ++x) {
      std::copy_n(src.At(x, y), 4, out.At(src.w - 1 - x, src.h - 1 - y));
    }
  }
  return out;
}

// Draws `img` centred at (cx, cy), fitted within max_w × max_h (keeping its proportions).
void BlitCentred(Painter& p, const Image& img, float cx, float cy, float max_w = 1e9f,
                 float max_h = 1e9f) {
  if (img.empty()) return;
  const float k = std::min({1.f, max_w / img.w, max_h / img.h});
  const float w = img.w * k, h = img.h * k;
  p.Blit(img, cx - w / 2, cy - h / 2, w, h);
}

// The paper of a card: a rounded white face with a fine border.
void Paper(Painter& p) {
  p.FillRoundRect(0, 0, kW, kH, kRadius, Hex(0x9c9488));
  p.FillRoundRect(1.2f, 1.2f, kW - 2.4f, kH - 2.4f, kRadius - 1,
                  Paint::Vertical(0, Hex(0xffffff), kH, Hex(0xf1eee6)));
}

// The corner index: rank over suit, in an image of its own so the lower corner can be turned.
Image CornerIndex(int face, int suit, Rgba color) {
  Image img(46, 96);
  Painter p(img);
  const Image rank = Ink(kFaces[face], 46, color, true);
  const Image pip = Ink(kSuits[suit], 34, color, false);
  BlitCentred(p, rank, 23, 22, face == 9 ? 44.f : 36.f, 38);
  BlitCentred(p, pip, 23, 66, 30, 30);
  return img;
}

// Pip rows of the number cards (x, y in card pixels; y below the middle is drawn turned).
std::vector<Pt> PipLayout(int face) {
  const float l = 58, c = 90, r = 122;
  const float t = 52, m = 126, b = 200, q1 = 101, q3 = 151;
  switch (face) {
    case 1:
      return {{c, t}, {c, b}};
    case 2:
      return {{c, t}, {c, m}, {c, b}};
    case 3:
      return {{l, t}, {r, t}, {l, b}, {r, b}};
    case 4:
      return {{l, t}, {r, t}, {c, m}, {l, b}, {r, b}};
    case 5:
      return {{l, t}, {r, t}, {l, m}, {r, m}, {l, b}, {r, b}};
    case 6:
      return {{l, t}, {r, t}, {c, 89}, {l, m}, {r, m}, {l, b}, {r, b}};
    case 7:
      return {{l, t}, {r, t}, {c, 89}, {l, m}, {r, m}, {c, 163}, {l, b}, {r, b}};
    case 8:
      return {{l, t}, {r, t}, {l, q1}, {r, q1}, {c, m}, {l, q3}, {r, q3}, {l, b}, {r, b}};
    case 9:
      return {{l, t},  {r, t},  {c, 76},  {l, q1}, {r, q1},
              {l, q3}, {r, q3}, {c, 176}, {l, b},  {r, b}};
    default:
      return {};
  }
}

void Pips(Painter& p, int face, int suit, Rgba color) {
  const Image pip = Ink(kSuits[suit], 52, color, false);
  const Image turned = Rotate180(pip);
  for (Pt at : PipLayout(face)) {
    BlitCentred(p, at.y > 127 ? turned : pip, at.x, at.y, 31, 34);
  }
}

void Ace(Painter& p, int suit, Rgba color) {
  if (suit == 3) {
    // The ace of spades carries an ornament.
    p.FillCircle(kW / 2, kH / 2, 50, Hex(0xf6edd4));
    p.StrokeCircle(kW / 2, kH / 2, 50, 2.5f, Hex(0xc9a24a));
    p.StrokeCircle(kW / 2, kH / 2, 44, 1.2f, Hex(0xc9a24a, 0.8f));
  }
  BlitCentred(p, Ink(kSuits[suit], 150, color, false), kW / 2, kH / 2, suit == 3 ? 74.f : 84.f,
              suit == 3 ? 80.f : 92.f);
}

// A court card: a framed panel with the figure (king ♚, queen ♛, knight ♞ for the jack) and its
// suit, the upper half turned to make the lower, as on a double-headed court card.
void Court(Painter& p, int face, int suit, Rgba color) {
  const float x0 = 33, y0 = 24, w = kW - 66, h = kH - 48;
  const bool red = suit < 2;
  const Rgba accent = red ? Hex(0xe6a21e) : Hex(0x2f5aa8);
  p.FillRoundRect(x0, y0, w, h, 7, Paint::Vertical(y0, Hex(0xfff6d8), y0 + h, Hex(0xf3dfa6)));
  // A fine dotted pattern on the panel.
  for (float yy = y0 + 7; yy < y0 + h - 4; yy += 9) {
    for (float xx = x0 + 7; xx < x0 + w - 4; xx += 9)
      p.FillCircle(xx, yy, 1.1f, Hex(0xd9b25a, 0.35f));
  }
  Image half(static_cast<int>(w), static_cast<int>(h / 2));
  {
    Painter q(half);
    const char* figure = face == 12 ? "♚" : face == 11 ? "♛" : "♞";
    const char* outline = face == 12 ? "♔" : face == 11 ? "♕" : "♘";
    const float fx = w * 0.56f, fy = h * 0.25f;
    const Image solid = Ink(figure, 120, color, false);
    const Image lines = Ink(outline, 120, Hex(0x2a1a00, 0.55f), false);
    const Image glow = Ink(figure, 120, accent, false);
    BlitCentred(q, glow, fx + 2, fy + 2, 66, 84);
    BlitCentred(q, solid, fx, fy, 66, 84);
    BlitCentred(q, lines, fx, fy, 66, 84);
    BlitCentred(q, Ink(kSuits[suit], 40, color, false), w * 0.17f, h * 0.1f, 24, 24);
  }
  p.Blit(half, x0, y0, half.w, half.h);
  p.Blit(Rotate180(half), x0, y0 + h / 2, half.w, half.h);
  p.Line(x0 + 6, y0 + h / 2, x0 + w - 6, y0 + h / 2, 1.2f, Hex(0xb8902a, 0.7f));
  p.StrokeRoundRect(x0, y0, w, h, 7, 2.4f, color);
  p.StrokeRoundRect(x0 + 4, y0 + 4, w - 8, h - 8, 5, 1.f, Hex(0xc9a24a));
}

Image Face(int card) {
  const int suit = card / 13, face = card % 13;
  const Rgba color = suit < 2 ? kRed : kBlack;
  Image img = ArtCanvas(90, 126);
  Painter p(img);
  Paper(p);
  if (face == 0) {
    Ace(p, suit, color);
  } else if (face >= 10) {
    Court(p, face, suit, color);
  } else {
    Pips(p, face, suit, color);
  }
  const Image corner = CornerIndex(face, suit, color);
  p.Blit(corner, 3, 5, corner.w, corner.h);
  const Image turned = Rotate180(corner);
  p.Blit(turned, kW - 3 - turned.w, kH - 5 - turned.h, turned.w, turned.h);
  return img;
}

// The back: a red field with a gold lattice and a medallion, inside a white margin.
Image Back() {
  Image img = ArtCanvas(90, 126);
  Painter p(img);
  Paper(p);
  const float m = 8, x = m, y = m, w = kW - 2 * m, h = kH - 2 * m;
  p.FillRoundRect(x, y, w, h, kRadius - 3,
                  Paint::Radial(kW / 2, kH / 2, kH * 0.6f, Hex(0xc3202a), Hex(0x6a070d)));
  for (float yy = y + 8; yy < y + h; yy += 16) {
    for (float xx = x + 8 + (static_cast<int>((yy - y) / 16) % 2) * 8; xx < x + w; xx += 16) {
      p.FillPolygon({{xx, yy - 5}, {xx + 5, yy}, {xx, yy + 5}, {xx - 5, yy}}, Hex(0xf2c14e, 0.28f));
    }
  }
  p.StrokeRoundRect(x + 4, y + 4, w - 8, h - 8, kRadius - 5, 2.f, Hex(0xf2c14e, 0.9f));
  const float c = kW / 2, cy = kH / 2;
  p.FillCircle(c, cy, 36, Paint::Radial(c, cy - 8, 38, Hex(0xffe489), Hex(0xb07212)));
  p.FillCircle(c, cy, 30, Paint::Radial(c, cy, 30, Hex(0xa5151d), Hex(0x5e060b)));
  p.FillStar(c, cy, 26, 10, 8, 22.5f,
             Paint::Vertical(cy - 26, Hex(0xfff3b0), cy + 26, Hex(0xe0a21b)));
  p.FillCircle(c, cy, 7, Hex(0xa5151d));
  return img;
}

// The soft shadow a card casts on the felt (drawn behind its face, a little larger).
Image Shadow() {
  const float w = 106, h = 142;  // blurred anyway: one pixel a unit
  Image img(static_cast<int>(w), static_cast<int>(h));
  Painter p(img);
  for (int i = 7; i >= 0; --i) {
    const float g = static_cast<float>(i);
    p.FillRoundRect(8 - g, 8 - g, w - 16 + 2 * g, h - 16 + 2 * g, 7 + g, Hex(0x000000, 0.06f));
  }
  return img;
}

// The penalty mark over a card left in a losing hand: a red glowing edge and a badge.
Image Mark() {
  Image img = ArtCanvas(90, 126);
  Painter p(img);
  for (int i = 0; i < 6; ++i) {
    const float k = static_cast<float>(i) * 2.f;
    p.StrokeRoundRect(1 + k, 1 + k, kW - 2 - 2 * k, kH - 2 - 2 * k, kRadius - k / 2, 2.f,
                      Hex(0xff1a1a, 0.55f * (1.f - i / 6.f)));
  }
  p.FillRoundRect(0, 0, kW, kH, kRadius, Hex(0xff2020, 0.10f));
  // Bottom left: the corner a card keeps in sight when the next card of a row covers its right.
  const float r = 27, bx = 34, by = kH - 34;
  p.FillCircle(bx, by + 3, r, Hex(0x000000, 0.35f));
  p.FillCircle(bx, by, r, Paint::Vertical(by - r, Hex(0xff6a5c), by + r, Hex(0xc21a10)));
  p.StrokeCircle(bx, by, r - 1, 3.f, Hex(0xffffff, 0.9f));
  BlitCentred(p, Ink("!", 46, Hex(0xffffff), true), bx, by, 28, 36);
  return img;
}

}  // namespace

void RegisterCards(SpriteFactory& f) {
  f.RegisterPrefix("card_id_", [](const std::string& name) {
    const std::string id = name.substr(8);
    if (id.empty() || id.size() > 2 || !std::all_of(id.begin(), id.end(), ::isdigit))
      return Image{};
    const int card = std::stoi(id);
    if (card == 52) return Back();
    if (card < 0 || card > 51) return Image{};
    return Face(card);
  });
  f.Register("card_shadow", [](const std::string&) { return Shadow(); });
  f.Register("card_mark", [](const std::string&) { return Mark(); });
}

}  // namespace render::art
