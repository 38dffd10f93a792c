/*
 * Paints the shop's sprites in code and hands their painters to a SpriteFactory under string
 * names. A painter makes a bitmap with Canvas, wraps it in a Painter, draws from back to front and
 * returns the image; small helpers for coins, gems, glows and sheets are shared between them. The
 * helpers take pixels, so callers multiply canvas units by kPpu first. Later calls cover earlier
 * ones, which makes the order of drawing part of each picture. RegisterShop is the way in from
 * outside, and the painters share nothing but constants.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "render/art/art.hpp"
#include "render/image.hpp"

// The shop's art: coin and gem packs that grow richer with their price, the card, ribbon and
// badges around them, and the pieces of the other cross-screen panels (checkout, daily bonus,
// rating). Drawn at twice the size in canvas units (ppu 2).
namespace render::art {

namespace {

// Pixels per canvas unit. A 110 by 90 sprite is therefore painted on 220 by 180 pixels.
constexpr float kPpu = 2.f;

// Takes its size in canvas units and records the scale in the image beside the pixels. The casts
// cut off any fraction, so keep w * ppu and h * ppu whole.
Image Canvas(float w, float h, float ppu = kPpu) {
  Image img(static_cast<int>(w * ppu), static_cast<int>(h * ppu));
  img.ppu = ppu;
  return img;
}

// A coin lying flat, seen from the front and a little above: a rim of thickness `t` under an
// elliptic face. (cx, cy) is the centre of the face.
void FlatCoin(Painter& p, float cx, float cy, float r, float t) {
  // The 0.42 squash gives the view from above: a coin with r = 44 gets a face 18.48 pixels in half
  // height.
  const float ry = r * 0.42f;
  // The underside comes first, then the side wall joining both ellipses at their widest points,
  // then the face, which hides the wall's straight upper edge.
  p.FillEllipse(cx, cy + t, r, ry, Hex(0x8a4b00));
  p.FillRect(cx - r, cy, 2 * r, t,
             Paint::Linear(cx - r, 0, Hex(0xb86a00), cx + r, 0, Hex(0x7a3f00)));
  // Milled edge.
  for (float x = cx - r * 0.9f; x < cx + r * 0.9f; x += r * 0.16f) {
    // Start, step and end all scale with r, so a coin gets twelve strokes at any size, from -0.9r
    // to 0.86r.
    p.Line(x, cy + t * 0.2f, x, cy + t * 0.9f, r * 0.03f, Hex(0xffd37a, 0.35f));
  }
  p.FillEllipse(cx, cy, r, ry,
                Paint::Linear(cx - r, cy - ry, Hex(0xfff1a0), cx + r, cy + ry, Hex(0xe89a00)));
  // The inner disc is lit from the upper right while the rim is lit from the upper left; the
  // opposed gradients make it look sunken.
  p.FillEllipse(cx, cy, r * 0.74f, ry * 0.74f,
                Paint::Linear(cx + r, cy - ry, Hex(0xffd84a), cx - r, cy + ry, Hex(0xf5b000)));
  p.FillEllipse(cx - r * 0.3f, cy - ry * 0.35f, r * 0.28f, ry * 0.22f, Hex(0xffffff, 0.45f));
}

// A coin standing up, facing the viewer, slightly turned.
void StandingCoin(Painter& p, float cx, float cy, float r) {
  // The dark ellipse sits 0.1r to the right, so only a sliver shows past the face and reads as the
  // coin's thickness. The coin thus reaches 0.86r to the left of cx but 0.96r to the right.
  p.FillEllipse(cx + r * 0.1f, cy, r * 0.86f, r, Hex(0x8a4b00));
  p.FillEllipse(cx, cy, r * 0.86f, r,
                Paint::Linear(cx - r, cy - r, Hex(0xfff1a0), cx + r, cy + r, Hex(0xe08e00)));
  p.FillEllipse(cx, cy, r * 0.64f, r * 0.76f,
                Paint::Linear(cx + r, cy - r, Hex(0xffd84a), cx - r, cy + r, Hex(0xf0a400)));
  p.FillStar(cx, cy, r * 0.42f, r * 0.18f, 5, 0.f, Hex(0xfff6c8));
  p.FillEllipse(cx - r * 0.35f, cy - r * 0.45f, r * 0.18f, r * 0.12f, Hex(0xffffff, 0.6f));
}

// Here `base` is the line the stack stands on, not a face centre: the lowest coin's underside is
// centred on it. With r = 44 a coin is 11.44 pixels thick, so six coins put the top face's centre
// 68.64 above `base`. A count of zero draws nothing.
void CoinStack(Painter& p, float cx, float base, float r, int n) {
  const float t = r * 0.26f;
  for (int i = 0; i < n; ++i) {
    // A slight wobble keeps the stack from looking machined.
    const float wobble = ((i * 37) % 7 - 3) * r * 0.025f;
    // Drawn from the bottom up so that each coin covers the one below. The wobble is fixed by the
    // index, running -3, -1, 1, 3, -2, 0, 2 and then repeating, so a stack looks the same each
    // time and strays at most 0.075r from cx.
    FlatCoin(p, cx + wobble, base - t - i * t, r, t);
  }
}

// Colours are 0xRRGGBB without alpha; Gem adds the opacity for each facet through Hex.
struct GemColours {
  uint32_t light, mid, dark;
};
constexpr GemColours kBlue{0xaaf4ff, 0x3aa0f0, 0x1550b8};
constexpr GemColours kCyan{0xc8fff6, 0x35d0d8, 0x0d7f9c};
constexpr GemColours kViolet{0xf0d0ff, 0xa46cf0, 0x5a27b0};

// A brilliant-cut gem; (cx, cy) is the centre of its girdle, `w` its width.
void Gem(Painter& p, float cx, float cy, float w, GemColours c, float tilt = 0.f) {
  const float h = w * 0.86f;
  // The gem is not centred on cy: it rises 0.32h above and drops 0.62h below. For w = 100 that is
  // 27.5 pixels up and 53.3 down, which matters when placing one on a ground line.
  const float top = cy - h * 0.32f, girdle = cy, bottom = cy + h * 0.62f;
  const float l = cx - w / 2, r = cx + w / 2, tl = cx - w * 0.26f, tr = cx + w * 0.26f;
  // Tilt moves only the bottom tip, as a fraction of the width; the crown and girdle stay level.
  // With w = 80, a tilt of -0.05 shifts the tip 4 pixels left.
  const float tip = cx + tilt * w;
  // The full outline goes down first, and the translucent facets then tint it. They reuse its
  // corners, so a changed corner must change in the facets too. The middle of the lower half gets
  // no facet and shows this gradient.
  p.FillPolygon({{tl, top}, {tr, top}, {r, girdle}, {tip, bottom}, {l, girdle}},
                Paint::Linear(0, top, Hex(c.light), 0, bottom, Hex(c.dark)));
  p.FillPolygon({{tl, top}, {tr, top}, {cx + w * 0.16f, girdle}, {cx - w * 0.16f, girdle}},
                Hex(0xffffff, 0.55f));
  p.FillPolygon({{tl, top}, {cx - w * 0.16f, girdle}, {l, girdle}}, Hex(c.light, 0.6f));
  p.FillPolygon({{tr, top}, {r, girdle}, {cx + w * 0.16f, girdle}}, Hex(c.mid, 0.7f));
  p.FillPolygon({{l, girdle}, {cx - w * 0.16f, girdle}, {tip, bottom}}, Hex(c.mid, 0.75f));
  p.FillPolygon({{cx + w * 0.16f, girdle}, {r, girdle}, {tip, bottom}}, Hex(c.dark, 0.6f));
  p.Line(l, girdle, r, girdle, w * 0.02f, Hex(0xffffff, 0.75f));
  p.FillStar(tl + w * 0.04f, top + h * 0.08f, w * 0.11f, w * 0.025f, 4, 0.f, Hex(0xffffff, 0.95f));
}

void Sparkle(Painter& p, float x, float y, float r, float alpha = 1.f) {
  // Alpha scales both the glow and the star, so a fainter sparkle keeps its balance.
  p.FillCircle(x, y, r * 0.9f,
               Paint::Radial(x, y, r * 0.9f, Hex(0xffffff, 0.55f * alpha), Hex(0xffffff, 0.f)));
  p.FillStar(x, y, r, r * 0.16f, 4, 0.f, Hex(0xffffff, alpha));
}

// A soft golden halo behind a pack.
void Halo(Painter& p, float cx, float cy, float r, uint32_t colour) {
  // The colour fades to zero alpha at r, so the disc has no visible edge as long as it fits on the
  // canvas.
  p.FillCircle(cx, cy, r, Paint::Radial(cx, cy, r, Hex(colour, 0.55f), Hex(colour, 0.f)));
}

// Gold packs: a stack, then several stacks, then a heap spilling from a sack.
Image GoldPack(int tier) {
  // W and H are canvas units here and need `* s` at each use. In Sheet, Ribbon and Tab the same
  // capitals already hold pixels.
  const float W = 110, H = 90;
  Image img = Canvas(W, H);
  Painter p(img);
  const float s = kPpu;
  const float base = H * s * 0.9f;
  // A radius of half the height, 90 pixels, lets the halo just touch the top and bottom of the
  // canvas without being cut.
  Halo(p, W * s / 2, H * s * 0.5f, H * s * 0.5f, 0xffd24a);
  p.FillEllipse(W * s / 2, base, W * s * 0.42f, H * s * 0.06f, Hex(0x3a1500, 0.45f));
  // Two separate scales: r sizes the coins of tiers 2 and 3, while k = 2.2 is the unit for the
  // whole sack drawing.
  const float r = 22 * s, k = 1.1f * s;
  // Tiers 2 and 3 are matched by value; anything else gets the sack, which RegisterShop uses for
  // tier 4.
  if (tier == 2) {
    CoinStack(p, W * s * 0.4f, base, r, 6);
    CoinStack(p, W * s * 0.7f, base + 2 * s, r * 0.86f, 3);
    StandingCoin(p, W * s * 0.2f, base - r * 0.9f, r * 0.72f);
  } else if (tier == 3) {
    CoinStack(p, W * s * 0.28f, base - 1 * s, r * 0.84f, 6);
    // The tallest stack stands 4 units higher, as if further back, and the right-hand one is
    // painted over it. Its nine coins reach up to about 33 pixels from the top edge, and each
    // extra coin takes another 11.44.
    CoinStack(p, W * s * 0.52f, base - 4 * s, r, 9);
    CoinStack(p, W * s * 0.74f, base, r * 0.84f, 5);
    StandingCoin(p, W * s * 0.12f, base - r * 0.7f, r * 0.56f);
    StandingCoin(p, W * s * 0.88f, base - r * 0.66f, r * 0.52f);
  } else {
    // A sack tied at the neck, coins heaped in front.
    const float cx = W * s * 0.5f, top = H * s * 0.12f;
    p.FillPolygon({{cx - 16 * k, top + 12 * k},
                   {cx + 16 * k, top + 12 * k},
                   {cx + 40 * k, base - 10 * k},
                   {cx + 30 * k, base},
                   {cx - 30 * k, base},
                   {cx - 40 * k, base - 10 * k}},
                  Paint::Linear(cx - 40 * k, 0, Hex(0xc0392b), cx + 40 * k, 0, Hex(0x7b1a12)));
    p.FillEllipse(cx, base - 22 * k, 38 * k, 26 * k,
                  Paint::Radial(cx - 10 * k, base - 32 * k, 40 * k, Hex(0xe0574a), Hex(0x8c1f16)));
    // The dark ellipse is wider than the band and the gathered top painted after it, so what stays
    // visible at the sides reads as the shaded crease of the neck.
    p.FillEllipse(cx, top + 10 * k, 17 * k, 6 * k, Hex(0x5e120b));
    p.FillRect(cx - 13 * k, top + 12 * k, 26 * k, 6 * k, Hex(0xf2c14e));
    p.FillEllipse(cx, top + 4 * k, 12 * k, 7 * k, Hex(0xffd86b));
    StandingCoin(p, cx, base - 26 * k, 15 * k);
    // Coins 19k apart with a radius of 12k overlap, each in front of the one to its left. Odd ones
    // are lifted by 3k so the row looks heaped.
    for (int i = 0; i < 5; ++i) {
      FlatCoin(p, cx - 38 * k + i * 19 * k, base - 5 * k - (i % 2) * 3 * k, 12 * k, 3.2f * k);
    }
    CoinStack(p, W * s * 0.14f, base + 1 * k, 12 * k, 4);
    CoinStack(p, W * s * 0.87f, base + 1 * k, 12 * k, 5);
  }
  Sparkle(p, W * s * 0.8f, H * s * 0.2f, 7 * s);
  Sparkle(p, W * s * 0.2f, H * s * 0.3f, 5 * s, 0.8f);
  // DropShadow is given no shape of its own, so it stays the last call, after everything that
  // should cast a shadow.
  p.DropShadow(0, 2 * s, 5 * s, Hex(0x000000, 0.45f));
  return img;
}

// Diamond packs: a few gems, a heap, a pouch, a golden bowl, an open chest.
Image DiamondPack(int tier) {
  const float W = 170, H = 136;
  Image img = Canvas(W, H);
  Painter p(img);
  const float s = kPpu, cx = W * s / 2, base = H * s * 0.9f;
  Halo(p, cx, H * s * 0.5f, H * s * 0.5f, 0x6fd8ff);
  p.FillEllipse(cx, base, W * s * 0.34f, H * s * 0.06f, Hex(0x00142e, 0.45f));
  // Richer packs fill more of their card.
  const float k = s * (tier <= 4 ? 1.3f : 1.15f);
  // The k above is 2.6 pixels up to tier 4 and 2.3 beyond. The bowl shows why: it reaches 66k to
  // each side, which is 151.8 at 2.3 but 171.6 at 2.6, more than the 170 pixels available. Tier 6
  // and any unlisted value take the default case.
  switch (tier) {
    case 2:
      Gem(p, cx - 24 * k, base - 26 * k, 40 * k, kCyan, -0.05f);
      Gem(p, cx + 26 * k, base - 24 * k, 38 * k, kViolet, 0.05f);
      // The large blue gem is painted last so that it stands in front of the two beside it.
      Gem(p, cx, base - 36 * k, 50 * k, kBlue);
      break;
    case 3:
      Gem(p, cx - 44 * k, base - 20 * k, 36 * k, kViolet);
      Gem(p, cx + 44 * k, base - 20 * k, 36 * k, kCyan);
      // Painted from the outer pair inwards, with the raised centre gem last and on top.
      Gem(p, cx - 20 * k, base - 30 * k, 46 * k, kBlue, -0.05f);
      Gem(p, cx + 22 * k, base - 30 * k, 44 * k, kViolet, 0.05f);
      Gem(p, cx, base - 56 * k, 52 * k, kBlue);
      break;
    case 4: {
      // A leather pouch spilling gems.
      p.FillEllipse(
          cx - 8 * k, base - 34 * k, 40 * k, 34 * k,
          Paint::Radial(cx - 20 * k, base - 48 * k, 48 * k, Hex(0xb9773a), Hex(0x6b3b14)));
      p.FillPolygon({{cx - 30 * k, base - 62 * k},
                     {cx + 14 * k, base - 62 * k},
                     {cx + 6 * k, base - 76 * k},
                     {cx - 22 * k, base - 76 * k}},
                    Hex(0x8a5224));
      p.FillRect(cx - 28 * k, base - 66 * k, 40 * k, 6 * k, Hex(0xf2c14e));
      p.FillEllipse(cx - 8 * k, base - 76 * k, 16 * k, 5 * k, Hex(0x4d2a0e));
      Gem(p, cx - 10 * k, base - 76 * k, 26 * k, kCyan);
      Gem(p, cx + 32 * k, base - 16 * k, 36 * k, kBlue, 0.05f);
      Gem(p, cx + 56 * k, base - 12 * k, 28 * k, kViolet);
      Gem(p, cx - 50 * k, base - 12 * k, 28 * k, kCyan);
      Gem(p, cx + 12 * k, base - 10 * k, 26 * k, kViolet);
      break;
    }
    case 5: {
      // A golden bowl heaped with gems.
      const float bowl_y = base - 26 * k;
      // The term 3 - |i - 3| runs 0, 1, 2, 3, 2, 1, 0, so the gems form an arch whose middle is
      // 24k higher than its ends. The tilt grows outwards from -0.06 to 0.06.
      for (int i = 0; i < 7; ++i) {
        const GemColours c = i % 3 == 0 ? kBlue : (i % 3 == 1 ? kViolet : kCyan);
        Gem(p, cx - 48 * k + i * 16 * k, bowl_y - 14 * k - (3 - std::abs(i - 3)) * 8 * k, 34 * k, c,
            (i - 3) * 0.02f);
      }
      Gem(p, cx, bowl_y - 50 * k, 46 * k, kBlue);
      // The bowl has to follow the gems: the outermost tips hang about 4k below its rim and are
      // hidden by it.
      p.FillPolygon({{cx - 66 * k, bowl_y},
                     {cx + 66 * k, bowl_y},
                     {cx + 46 * k, base - 4 * k},
                     {cx - 46 * k, base - 4 * k}},
                    Paint::Linear(cx - 66 * k, 0, Hex(0xffe27a), cx + 66 * k, 0, Hex(0xc07a00)));
      p.FillEllipse(cx, bowl_y, 66 * k, 7 * k, Hex(0xfff0b0));
      // The foot starts 2k above the bowl's lower edge, so no gap can show between them.
      p.FillRect(cx - 20 * k, base - 6 * k, 40 * k, 6 * k, Hex(0xa86400));
      p.Line(cx - 56 * k, bowl_y + 10 * k, cx + 56 * k, bowl_y + 10 * k, 2.5f * k,
             Hex(0xfff6d0, 0.7f));
      break;
    }
    default: {
      // An open chest brimming with gems.
      const float top = base - 58 * k, lw = 64 * k;
      // The raised lid is drawn before the gems because it stands behind them; it narrows by 8k on
      // each side towards the top.
      p.FillPolygon({{cx - lw, top},
                     {cx + lw, top},
                     {cx + lw - 8 * k, top - 40 * k},
                     {cx - lw + 8 * k, top - 40 * k}},
                    Paint::Vertical(top - 40 * k, Hex(0x7a3a12), top, Hex(0x4a1f08)));
      p.FillRect(cx - lw + 6 * k, top - 36 * k, 2 * lw - 12 * k, 4 * k, Hex(0xf2c14e));
      // Height and colour both repeat every three gems: violet stays low, blue rises 12k and cyan
      // 6k. Changing either cycle alone breaks that pairing.
      for (int i = 0; i < 9; ++i) {
        const GemColours c = i % 3 == 0 ? kViolet : (i % 3 == 1 ? kBlue : kCyan);
        Gem(p, cx - 56 * k + i * 14 * k, top - 2 * k - ((i * 5) % 3) * 6 * k, 30 * k, c);
      }
      Gem(p, cx - 12 * k, top - 22 * k, 40 * k, kBlue);
      Gem(p, cx + 20 * k, top - 16 * k, 34 * k, kViolet);
      // The front covers the gems' points, which makes the heap look as if it sits inside. Even
      // the highest of the row, 14k above the edge, has its tip about 2k below it.
      p.FillRoundRect(cx - lw, top, 2 * lw, base - top, 6 * k,
                      Paint::Vertical(top, Hex(0xa0522d), base, Hex(0x5c2a0c)));
      // Each x is the left edge of a strap 8k wide, hence 10k on one side and 18k on the other:
      // both straps end up 10k from the chest's sides.
      for (float x : {cx - lw + 10 * k, cx + lw - 18 * k}) {
        p.FillRect(x, top, 8 * k, base - top, Hex(0xf2c14e));
      }
      p.FillRect(cx - lw, top, 2 * lw, 6 * k, Hex(0xffd86b));
      p.FillRoundRect(cx - 10 * k, top + 12 * k, 20 * k, 22 * k, 4 * k, Hex(0xffd86b));
      p.FillCircle(cx, top + 21 * k, 4 * k, Hex(0x4a1f08));
      Gem(p, cx + 54 * k, base - 8 * k, 26 * k, kCyan);
      Gem(p, cx - 58 * k, base - 6 * k, 24 * k, kViolet);
      break;
    }
  }
  Sparkle(p, W * s * 0.78f, H * s * 0.18f, 8 * s);
  Sparkle(p, W * s * 0.24f, H * s * 0.3f, 6 * s, 0.85f);
  Sparkle(p, W * s * 0.62f, H * s * 0.5f, 4 * s, 0.7f);
  p.DropShadow(0, 2 * s, 5 * s, Hex(0x000000, 0.45f));
  return img;
}

// The round "play" sign of a rewarded video.
void PlaySign(Painter& p, float cx, float cy, float r) {
  p.FillCircle(cx, cy + r * 0.08f, r, Hex(0x5c1a00, 0.6f));
  p.FillCircle(cx, cy, r, Paint::Vertical(cy - r, Hex(0xff8a3d), cy + r, Hex(0xd9430b)));
  p.StrokeCircle(cx, cy, r * 0.9f, r * 0.1f, Hex(0xffffff, 0.9f));
  // The triangle's box lies right of centre, but its centre of mass is at (-0.28 - 0.28 + 0.48) /
  // 3, about -0.03r, so it looks centred in the disc.
  p.FillPolygon(
      {{cx - r * 0.28f, cy - r * 0.42f}, {cx + r * 0.48f, cy}, {cx - r * 0.28f, cy + r * 0.42f}},
      Hex(0xffffff));
}

// The free packs: a small pile with the video sign.
Image FreePack(bool gold) {
  // Both kinds use the gold packs' canvas; the gem version is therefore smaller than DiamondPack's
  // 170 by 136.
  const float W = 110, H = 90;
  Image img = Canvas(W, H);
  Painter p(img);
  const float s = kPpu, base = H * s * 0.88f;
  Halo(p, W * s / 2, H * s * 0.5f, H * s * 0.5f, gold ? 0xffd24a : 0x6fd8ff);
  if (gold) {
    CoinStack(p, W * s * 0.4f, base, 16 * s, 3);
    StandingCoin(p, W * s * 0.6f, base - 22 * s, 16 * s);
  } else {
    Gem(p, W * s * 0.36f, base - 26 * s, 34 * s, kCyan);
    Gem(p, W * s * 0.56f, base - 30 * s, 40 * s, kBlue);
  }
  PlaySign(p, W * s * 0.78f, H * s * 0.3f, 15 * s);
  p.DropShadow(0, 2 * s, 4 * s, Hex(0x000000, 0.45f));
  return img;
}

// A rounded 9-slice sheet over its own soft shadow; `decorate` adds to the face (W, H, R in
// pixels).
template <class Decorate>
Image Sheet(float w, float h, float radius, uint32_t top, uint32_t bottom, float shadow,
            Decorate decorate) {
  Image img = Canvas(w, h);
  Painter p(img);
  const float W = w * kPpu, H = h * kPpu, R = radius * kPpu;
  p.FillRoundRect(0, 0, W, H, R, Hex(0x000000, shadow));
  // The face is inset by 3 units at the sides, 2 at the top and 4 at the bottom, so more of the
  // shadow shows below.
  p.FillRoundRect(3 * kPpu, 2 * kPpu, W - 6 * kPpu, H - 6 * kPpu, R,
                  Paint::Vertical(0, Hex(top), H, Hex(bottom)));
  decorate(p, W, H, R);
  // The slice covers the corner radius plus the inset and border, so corners keep their shape when
  // stretched. A radius of 16 gives 32 + 12 = 44 pixels. Width and height must both exceed twice
  // the slice, or no middle is left to stretch.
  const int sl = static_cast<int>(R + 6 * kPpu);
  img.SetSlice(sl, sl, sl, sl);
  return img;
}

// A tall card with a lit top and a gold rim.
Image ShopCard() {
  return Sheet(120, 200, 16, 0x8e2a1c, 0x3d0a07, 0.35f, [](Painter& p, float W, float H, float R) {
    p.FillRoundRect(
        3 * kPpu, 2 * kPpu, W - 6 * kPpu, H * 0.5f, R,
        Paint::Radial(W / 2, H * 0.18f, W * 0.7f, Hex(0xffcf6b, 0.4f), Hex(0xffcf6b, 0.f)));
    // The rim lies one unit inside the face all round, and its radius is one unit smaller to keep
    // the curves parallel.
    p.StrokeRoundRect(4 * kPpu, 3 * kPpu, W - 8 * kPpu, H - 8 * kPpu, R - kPpu, 2.5f * kPpu,
                      Paint::Vertical(0, Hex(0xffe08a), H, Hex(0xb7791f)));
  });
}

// A red ribbon with folded tails: the banner of a pack's amount.
Image Ribbon(uint32_t top, uint32_t bottom, uint32_t fold) {
  const float w = 200, h = 56;
  Image img = Canvas(w, h);
  Painter p(img);
  const float s = kPpu, W = w * s, H = h * s;
  // In pixels the band runs from about 13 to 87 of 112, and the tails hang below it to the bottom
  // edge.
  const float band_top = H * 0.12f, band_bottom = H * 0.78f, tail = 22 * s;
  // Tails behind the band.
  p.FillPolygon({{0, band_top + 10 * s},
                 {tail + 6 * s, band_top + 10 * s},
                 {tail + 6 * s, H},
                 {0, H},
                 {10 * s, (band_top + 10 * s + H) / 2}},
                Hex(fold));
  // Mirror of the left tail, with x replaced by W - x; the fifth point cuts the notch. Both tails
  // run 6 units under the band, so no gap opens between them.
  p.FillPolygon({{W, band_top + 10 * s},
                 {W - tail - 6 * s, band_top + 10 * s},
                 {W - tail - 6 * s, H},
                 {W, H},
                 {W - 10 * s, (band_top + 10 * s + H) / 2}},
                Hex(fold));
  // These near-black triangles join the band's lower corners to the tails and read as the
  // underside of the fold, so they share the tails' 6 unit overlap.
  p.FillPolygon({{tail, band_bottom}, {tail + 6 * s, H}, {tail + 6 * s, band_bottom}},
                Hex(0x3a0500));
  p.FillPolygon({{W - tail, band_bottom}, {W - tail - 6 * s, H}, {W - tail - 6 * s, band_bottom}},
                Hex(0x3a0500));
  p.FillRoundRect(tail, band_top, W - 2 * tail, band_bottom - band_top, 4 * s,
                  Paint::Vertical(band_top, Hex(top), band_bottom, Hex(bottom)));
  p.FillRect(tail, band_top + 3 * s, W - 2 * tail, 2 * s, Hex(0xffffff, 0.35f));
  p.FillRect(tail, band_bottom - 5 * s, W - 2 * tail, 2 * s, Hex(0x000000, 0.25f));
  return img;
}

// A burst badge (sale percent, multiplier).
Image BurstBadge(uint32_t light, uint32_t dark) {
  const float size = 72;
  Image img = Canvas(size, size);
  Painter p(img);
  const float S = size * kPpu, c = S / 2;
  // The same star, moved down 2 units, serves as the shadow; its radii and point count must match
  // those of the face.
  p.FillStar(c, c + 2 * kPpu, S * 0.48f, S * 0.38f, 14, 0.f, Hex(0x000000, 0.35f));
  p.FillStar(c, c, S * 0.48f, S * 0.38f, 14, 0.f, Paint::Vertical(0, Hex(light), S, Hex(dark)));
  p.StrokeCircle(c, c, S * 0.33f, 1.5f * kPpu, Hex(0xffffff, 0.6f));
  return img;
}

// A blue tag with a crossed-out "AD": the pack switches ads off.
Image NoAdsBadge() {
  const float w = 112, h = 34;
  Image img = Canvas(w, h);
  Painter p(img);
  const float s = kPpu, W = w * s, H = h * s;
  p.FillRoundRect(0, 2 * s, W, H - 2 * s, H / 2, Hex(0x000000, 0.35f));
  p.FillRoundRect(0, 0, W, H - 2 * s, H / 2, Paint::Vertical(0, Hex(0x5cc8ff), H, Hex(0x1a5fc0)));
  p.StrokeRoundRect(1.5f * s, 1.5f * s, W - 3 * s, H - 5 * s, H / 2 - 2 * s, 1.5f * s,
                    Hex(0xffffff, 0.6f));
  // The disc is centred on the face, which is 2 units shorter than the canvas because of the
  // shadow, not on the canvas itself.
  const float r = (H - 2 * s) * 0.36f, cx = H * 0.5f, cy = (H - 2 * s) / 2;
  p.FillCircle(cx, cy, r, Hex(0xffffff));
  p.Text("AD", cx, cy, r * 0.95f, Hex(0x1a5fc0), 0, FontFace::kBold);
  p.Line(cx - r * 0.7f, cy + r * 0.7f, cx + r * 0.7f, cy - r * 0.7f, 2.2f * s, Hex(0xe8291c));
  // The first slice is twice as wide to keep the disc from stretching: it ends at 34 + 23 = 57
  // pixels, inside the 68. The top and bottom slices use up the full height of 68, so only the
  // width has a middle to stretch.
  img.SetSlice(static_cast<int>(H), static_cast<int>(H / 2), static_cast<int>(H / 2),
               static_cast<int>(H / 2));
  return img;
}

// The shop's page tabs.
Image Tab(bool on) {
  const float w = 200, h = 58;
  Image img = Canvas(w, h);
  Painter p(img);
  const float s = kPpu, W = w * s, H = h * s, R = 18 * s;
  // Both states share the canvas, outline and slices, so swapping one sprite for the other moves
  // nothing.
  if (on) {
    p.FillRoundRect(0, 3 * s, W, H - 3 * s, R, Hex(0x7a3d00));
    p.FillRoundRect(0, 0, W, H - 4 * s, R, Paint::Vertical(0, Hex(0xffe27a), H, Hex(0xf09a12)));
    p.FillRoundRect(R * 0.5f, 3 * s, W - R, H * 0.36f, R * 0.6f, Hex(0xffffff, 0.35f));
  } else {
    p.FillRoundRect(0, 3 * s, W, H - 3 * s, R, Hex(0x000000, 0.45f));
    p.FillRoundRect(0, 0, W, H - 4 * s, R, Paint::Vertical(0, Hex(0x6a2a1e), H, Hex(0x401410)));
    p.StrokeRoundRect(1.5f * s, 1.5f * s, W - 3 * s, H - 7 * s, R - s, 1.5f * s,
                      Hex(0xf2c14e, 0.45f));
  }
  const int sl = static_cast<int>(R + 4 * s);
  img.SetSlice(sl, sl, sl, sl);
  return img;
}

// Light rays turning around a prize (daily bonus).
Image LightRays() {
  const float size = 420;
  // One pixel a unit instead of two: soft gradients lose little by it, and the bitmap takes a
  // quarter of the memory.
  Image img = Canvas(size, size, 1.f);
  Painter p(img);
  const float c = size / 2;
  // Sixteen steps of 22.5 degrees close the circle, each a 9 degree ray and a 13.5 degree gap. The
  // rays fade out at the radius, so the square canvas does not show while the picture turns.
  for (int i = 0; i < 16; ++i) {
    const float a = i * 22.5f;
    p.FillArc(c, c, c, 0, a, a + 9.f,
              Paint::Radial(c, c, c, Hex(0xfff2b3, 0.55f), Hex(0xffcc33, 0.f)));
  }
  p.FillCircle(c, c, c * 0.5f,
               Paint::Radial(c, c, c * 0.5f, Hex(0xfff6cc, 0.8f), Hex(0xffd24a, 0.f)));
  return img;
}

// The daily prize: a red-and-gold lucky envelope with coins bursting out.
// Sized by their templates from the declared size, before they are painted.
constexpr float kPrizeW = 200, kPrizeH = 170;
// The painters and RegisterShop both read these constants, which keeps the declared size equal to
// the painted one.
constexpr float kEmblemW = 150, kEmblemH = 120;

// Layers matter here: three coins first, then the envelope that hides their lower parts, then the
// row of flat coins in front.
Image DailyBonusPrize() {
  const float W = kPrizeW, H = kPrizeH;
  Image img = Canvas(W, H);
  Painter p(img);
  const float s = kPpu, cx = W * s / 2, base = H * s * 0.94f;
  p.FillEllipse(cx, base, 80 * s, 8 * s, Hex(0x3a1500, 0.4f));
  // Coins rising behind the envelope.
  StandingCoin(p, cx - 40 * s, 46 * s, 20 * s);
  StandingCoin(p, cx + 42 * s, 40 * s, 18 * s);
  StandingCoin(p, cx, 30 * s, 24 * s);
  // The envelope ends at base - 6 * s, exactly where the front coins have their face centres, so
  // the coins cover most of its lower edge.
  const float ex = cx - 56 * s, ey = 58 * s, ew = 112 * s, eh = base - ey - 6 * s;
  p.FillRoundRect(ex, ey, ew, eh, 10 * s,
                  Paint::Linear(ex, ey, Hex(0xf0402c), ex + ew, ey + eh, Hex(0x9c140c)));
  p.FillPolygon({{ex, ey + 6 * s}, {ex + ew, ey + 6 * s}, {cx, ey + eh * 0.42f}},
                Paint::Vertical(ey, Hex(0xff6a50), ey + eh * 0.42f, Hex(0xc42418)));
  p.StrokeRoundRect(ex + 5 * s, ey + 5 * s, ew - 10 * s, eh - 10 * s, 7 * s, 2 * s,
                    Hex(0xffd86b, 0.9f));
  // The seal sits on the tip of the flap. The flap, its gradient, the seal, its ring and the text
  // all use ey + eh * 0.42f and have to move together.
  p.FillCircle(cx, ey + eh * 0.42f, 17 * s,
               Paint::Vertical(ey, Hex(0xfff1a0), ey + eh, Hex(0xe89a00)));
  p.StrokeCircle(cx, ey + eh * 0.42f, 13 * s, 2 * s, Hex(0xb36b00));
  // The text holds a Vietnamese letter: keep the file's encoding, and use a font face that has the
  // glyph.
  p.Text("Lộc", cx, ey + eh * 0.42f, 11 * s, Hex(0xb3140c), 0, FontFace::kBold);
  // Coins spilling at the front.
  for (int i = 0; i < 4; ++i) FlatCoin(p, ex - 6 * s + i * 40 * s, base - 6 * s, 14 * s, 4 * s);
  Sparkle(p, cx + 66 * s, 70 * s, 9 * s);
  Sparkle(p, cx - 74 * s, 92 * s, 7 * s, 0.85f);
  p.DropShadow(0, 3 * s, 6 * s, Hex(0x000000, 0.45f));
  return img;
}

// Lit and unlit stars have the same outline and shadow, so a row does not shift as stars switch.
// The smaller inner star is a highlight on one and a dark hollow on the other.
Image RateStar(bool on) {
  const float size = 72;
  Image img = Canvas(size, size);
  Painter p(img);
  const float S = size * kPpu, c = S / 2;
  p.FillStar(c, c + 3 * kPpu, S * 0.47f, S * 0.21f, 5, 0.f, Hex(0x000000, 0.35f));
  if (on) {
    p.FillStar(c, c, S * 0.47f, S * 0.21f, 5, 0.f,
               Paint::Vertical(0, Hex(0xfff27a), S, Hex(0xf08c00)));
    p.FillStar(c, c - S * 0.02f, S * 0.3f, S * 0.13f, 5, 0.f, Hex(0xfff8c8, 0.6f));
  } else {
    p.FillStar(c, c, S * 0.47f, S * 0.21f, 5, 0.f,
               Paint::Vertical(0, Hex(0x8a6a5a), S, Hex(0x4a3028)));
    p.FillStar(c, c, S * 0.36f, S * 0.16f, 5, 0.f, Hex(0x2e1a14, 0.6f));
  }
  return img;
}

// The rating prompt's emblem: a heart over a playing card.
Image RateEmblem() {
  // The two cards leave a gap of 12 units around the centre, which the heart then bridges.
  const float W = kEmblemW, H = kEmblemH;
  Image img = Canvas(W, H);
  Painter p(img);
  const float s = kPpu, cx = W * s / 2;
  p.FillRoundRect(cx - 62 * s, 14 * s, 56 * s, 80 * s, 8 * s, Hex(0xfffdf6));
  p.StrokeRoundRect(cx - 62 * s, 14 * s, 56 * s, 80 * s, 8 * s, 1.5f * s, Hex(0xb08d57));
  p.Text("A", cx - 52 * s, 28 * s, 16 * s, Hex(0xc21a10), 0, FontFace::kBold);
  p.FillRoundRect(cx + 6 * s, 14 * s, 56 * s, 80 * s, 8 * s, Hex(0xfffdf6));
  p.StrokeRoundRect(cx + 6 * s, 14 * s, 56 * s, 80 * s, 8 * s, 1.5f * s, Hex(0xb08d57));
  p.Text("2", cx + 52 * s, 28 * s, 16 * s, Hex(0x1a1a1a), 0, FontFace::kBold);
  const float hy = 62 * s, r = 22 * s;
  p.FillCircle(cx - r * 0.72f, hy - r * 0.3f, r * 0.8f, Hex(0xe8291c));
  p.FillCircle(cx + r * 0.72f, hy - r * 0.3f, r * 0.8f, Hex(0xe8291c));
  // The heart is two circles and a triangle in one opaque colour, so the joins vanish. At the
  // triangle's top edge the circles reach about 1.49r, just past its corners at 1.45r, which keeps
  // those corners from sticking out.
  p.FillPolygon(
      {{cx - r * 1.45f, hy - r * 0.1f}, {cx + r * 1.45f, hy - r * 0.1f}, {cx, hy + r * 1.45f}},
      Hex(0xe8291c));
  p.FillEllipse(cx - r * 0.85f, hy - r * 0.55f, r * 0.3f, r * 0.18f, Hex(0xffffff, 0.6f));
  Sparkle(p, cx + 56 * s, 16 * s, 9 * s);
  Sparkle(p, cx - 60 * s, 100 * s, 7 * s, 0.8f);
  p.DropShadow(0, 3 * s, 5 * s, Hex(0x000000, 0.4f));
  return img;
}

// The platform-style payment sheet of the checkout.
Image CheckoutSheet() {
  // Sheet calls its decorator unconditionally, so a plain sheet still has to pass an empty one.
  return Sheet(160, 160, 22, 0xffffff, 0xeef1f6, 0.3f, [](Painter&, float, float, float) {});
}

Image Padlock() {
  Image img = Canvas(28, 28);
  Painter p(img);
  const float s = kPpu;
  // The shackle is a full ring; the body painted next starts just below its centre and hides the
  // lower half.
  p.StrokeCircle(14 * s, 11 * s, 6 * s, 2.5f * s, Hex(0x2e9e4f));
  p.FillRoundRect(6 * s, 12 * s, 16 * s, 13 * s, 3 * s, Hex(0x2e9e4f));
  p.FillCircle(14 * s, 18 * s, 2 * s, Hex(0xffffff));
  return img;
}

}  // namespace

void RegisterShop(SpriteFactory& f) {
  // The tier is captured by value because the painter can run after the loop variable is gone.
  // Raising the limit alone would register another sack under a new name, so a new tier needs its
  // own branch in GoldPack.
  for (int tier = 2; tier <= 4; ++tier) {
    f.Register("gold_pack_" + std::to_string(tier),
               [tier](const std::string&) { return GoldPack(tier); });
  }
  // Tier 6 is drawn by DiamondPack's default case; a seventh would repeat the chest unless it gets
  // a case of its own.
  for (int tier = 2; tier <= 6; ++tier) {
    f.Register("diamond_pack_" + std::to_string(tier),
               [tier](const std::string&) { return DiamondPack(tier); });
  }
  f.Register("free_gold_pack", [](const std::string&) { return FreePack(true); });
  f.Register("free_diamond_pack", [](const std::string&) { return FreePack(false); });
  f.Register("shop_pack_card", [](const std::string&) { return ShopCard(); });
  // Both ribbons come from one painter, with the colours given as band top, band bottom and tails.
  f.Register("shop_ribbon",
             [](const std::string&) { return Ribbon(0xf0402c, 0xb3140c, 0x8a0f08); });
  f.Register("shop_ribbon_blue",
             [](const std::string&) { return Ribbon(0x3aa0f0, 0x1550b8, 0x0d3a80); });
  f.Register("shop_badge_sale", [](const std::string&) { return BurstBadge(0xff5a4a, 0xc2140c); });
  f.Register("shop_badge_multi", [](const std::string&) { return BurstBadge(0xffc247, 0xe0660c); });
  f.Register("shop_badge_noads", [](const std::string&) { return NoAdsBadge(); });
  f.Register("shop_tab_on", [](const std::string&) { return Tab(true); });
  f.Register("shop_tab_off", [](const std::string&) { return Tab(false); });
  f.Register("light_rays", [](const std::string&) { return LightRays(); });
  // This prize and the rating emblem are the two registered with a size, since their layout needs
  // it before any painting.
  f.Register(
      "daily_bonus_prize", [](const std::string&) { return DailyBonusPrize(); }, kPrizeW, kPrizeH);
  f.Register("rate_star_on", [](const std::string&) { return RateStar(true); });
  f.Register("rate_star_off", [](const std::string&) { return RateStar(false); });
  f.Register(
      "rate_emblem", [](const std::string&) { return RateEmblem(); }, kEmblemW, kEmblemH);
  f.Register("checkout_sheet", [](const std::string&) { return CheckoutSheet(); });
  f.Register("icon_padlock", [](const std::string&) { return Padlock(); });
}

}  // namespace render::art
