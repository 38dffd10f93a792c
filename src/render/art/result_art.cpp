#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/art/art.hpp"
#include "render/fonts.hpp"
#include "render/image.hpp"

// The results of a match: the stamps shown at a seat and on the results board ("txt_thang",
// "txt_thangsam", "txt_thua", "txt_thuasam", "txt_thuacong", "txt_denlang"), the banners of
// the five instant wins and the chop's stamps and flash. Ribbons with gradient lettering, drawn at
// twice their canvas size.
namespace render::art {

namespace {

constexpr float kPpu = kArtPpu;
constexpr float kPi = 3.14159265f;

float Luma(Rgba c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A colour at t (0 top .. 1 bottom) of a three-stop gradient.
Rgba Ramp(Rgba top, Rgba mid, Rgba bottom, float t) {
  return t < 0.5f ? Mix(top, mid, t * 2.f) : Mix(mid, bottom, (t - 0.5f) * 2.f);
}

struct LetterStyle {
  Rgba top, mid, bottom;  // the fill, top to bottom of the letters
  Rgba outline;
  float outline_width;  // pixels
  Rgba shine;           // a thin light line across the upper half of the letters
};

// Bold lettering filled with a vertical gradient inside its outline, fitted to `max_w` pixels
// (the size shrinks until it fits), centred at (cx, cy).
void Lettering(Painter& p, const std::string& text, float cx, float cy, float size, float max_w,
               const LetterStyle& s) {
  while (size > 8.f && TextWidth(text, size, FontFace::kBold) + 2 * s.outline_width > max_w) {
    size -= 1.f;
  }
  TextStyle style;
  style.size = size;
  style.bold = true;
  style.outline = s.outline;
  style.outline_width = s.outline_width;
  Image t = RasteriseText(text, style, Hex(0xffffff), 1.f);
  if (t.empty()) return;
  // The rows the fill covers, for the gradient.
  const float lo = Luma(s.outline);
  auto fillShare = [lo](const uint8_t* px) {
    const Rgba c{px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, 1.f};
    return std::clamp((Luma(c) - lo) / std::max(0.05f, 1.f - lo), 0.f, 1.f);
  };
  int y0 = t.h, y1 = -1;
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) {
      const uint8_t* px = t.At(x, y);
      if (px[3] > 128 && fillShare(px) > 0.5f) {
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (y1 <= y0) y0 = 0, y1 = t.h - 1;
  const float shineY = y0 + (y1 - y0) * 0.42f;
  for (int y = 0; y < t.h; ++y) {
    const float k = std::clamp((y - y0) / static_cast<float>(y1 - y0), 0.f, 1.f);
    Rgba fill = Ramp(s.top, s.mid, s.bottom, k);
    if (std::fabs(y - shineY) < std::max(1.f, size * 0.035f)) fill = Mix(fill, s.shine, s.shine.a);
    for (int x = 0; x < t.w; ++x) {
      uint8_t* px = t.At(x, y);
      if (px[3] == 0) continue;
      const Rgba c = Mix(s.outline, fill, fillShare(px));
      px[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255.f));
      px[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255.f));
      px[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255.f));
    }
  }
  p.Blit(t, std::round(cx - t.w / 2.f), std::round(cy - t.h / 2.f), static_cast<float>(t.w),
         static_cast<float>(t.h));
}

void Sparkle(Painter& p, float x, float y, float r, float alpha = 1.f) {
  p.FillCircle(x, y, r * 0.9f,
               Paint::Radial(x, y, r * 0.9f, Hex(0xffffff, 0.5f * alpha), Hex(0xffffff, 0.f)));
  p.FillStar(x, y, r, r * 0.16f, 4, 0.f, Hex(0xfffbe6, alpha));
}

// A ray from (cx, cy) at `degrees`, `half` degrees wide on each side, `r` long, squashed
// vertically by `squash`, fading from `core` to `tip`.
void Ray(Painter& p, float cx, float cy, float degrees, float half, float r, float squash,
         Rgba core, Rgba tip) {
  const float a0 = (degrees - half) * kPi / 180.f, a1 = (degrees + half) * kPi / 180.f;
  p.FillPolygon({{cx, cy},
                 {cx + std::cos(a0) * r, cy + std::sin(a0) * r * squash},
                 {cx + std::cos(a1) * r, cy + std::sin(a1) * r * squash}},
                Paint::Radial(cx, cy, r, core, tip));
}

struct RibbonStyle {
  uint32_t light, dark;  // the band, top to bottom
  uint32_t tail;         // the tails behind it
  uint32_t rim;          // the band's border
  float glow;            // strength of the halo behind (0: none)
  uint32_t glow_colour;
};

// A ribbon across the canvas: a rounded band with a border and a sheen, and two notched tails
// folded behind it. (x, y, w, h) is the band in pixels.
void Ribbon(Painter& p, float x, float y, float w, float h, const RibbonStyle& s) {
  const float W = x * 2 + w, cy = y + h / 2;
  if (s.glow > 0.f) {
    // Squashed to stay inside the canvas: a glow fading to nothing before any edge.
    const float ry = std::min(h * 0.9f, cy - 1.f);
    for (int i = 0; i < 10; ++i) {
      const float k = 1.f - static_cast<float>(i) / 10.f;
      p.FillEllipse(W / 2, cy, w * 0.58f * k, ry * k, Hex(s.glow_colour, s.glow * 0.12f));
    }
  }
  const float tw = h * 0.62f, drop = h * 0.22f;
  const Rgba tail = Hex(s.tail), fold = Mix(Hex(s.tail), Hex(0x000000), 0.45f);
  // Left tail, its notch, and the fold that tucks it behind the band.
  p.FillPolygon({{x + tw * 0.55f, y + drop},
                 {x - tw * 0.45f, y + drop},
                 {x - tw * 0.05f, cy + drop},
                 {x - tw * 0.45f, y + h + drop},
                 {x + tw * 0.55f, y + h + drop}},
                Paint::Vertical(y, Mix(tail, Hex(0xffffff), 0.12f), y + h + drop, tail));
  p.FillPolygon({{x, y + h - 2}, {x + tw * 0.55f, y + h + drop}, {x + tw * 0.55f, y + h - 2}},
                fold);
  const float r = x + w;
  p.FillPolygon({{r - tw * 0.55f, y + drop},
                 {r + tw * 0.45f, y + drop},
                 {r + tw * 0.05f, cy + drop},
                 {r + tw * 0.45f, y + h + drop},
                 {r - tw * 0.55f, y + h + drop}},
                Paint::Vertical(y, Mix(tail, Hex(0xffffff), 0.12f), y + h + drop, tail));
  p.FillPolygon({{r, y + h - 2}, {r - tw * 0.55f, y + h + drop}, {r - tw * 0.55f, y + h - 2}},
                fold);
  // The band.
  const float rad = h * 0.22f;
  p.FillRoundRect(x - 3, y - 3, w + 6, h + 6, rad + 3, Hex(s.rim));
  p.FillRoundRect(x, y, w, h, rad, Paint::Vertical(y, Hex(s.light), y + h, Hex(s.dark)));
  p.FillRoundRect(x + 4, y + 4, w - 8, h * 0.42f, rad * 0.8f,
                  Paint::Vertical(y, Hex(0xffffff, 0.28f), y + h * 0.45f, Hex(0xffffff, 0.02f)));
  p.StrokeRoundRect(x + 6, y + 6, w - 12, h - 12, rad * 0.7f, 1.6f, Hex(s.rim, 0.55f));
}

const LetterStyle kGoldLetters{Hex(0xfffbd0), Hex(0xffd23a), Hex(0xe57c00),
                               Hex(0x4a1200), 5.f,           Hex(0xffffff, 0.45f)};
const LetterStyle kSilverLetters{Hex(0xffffff), Hex(0xd8e3ef), Hex(0x8ea3ba),
                                 Hex(0x141c2b), 5.f,           Hex(0xffffff, 0.35f)};
const LetterStyle kIceLetters{Hex(0xf4fdff), Hex(0xbfe9ff), Hex(0x5aa7d8),
                              Hex(0x0b2036), 5.f,           Hex(0xffffff, 0.4f)};
const LetterStyle kFireLetters{Hex(0xfff0b0), Hex(0xff9a2a), Hex(0xc22a00),
                               Hex(0x1e0600), 5.f,           Hex(0xffffff, 0.35f)};

struct Stamp {
  const char* text;
  RibbonStyle ribbon;
  LetterStyle letters;
  bool sparkles;
};

// A result stamp, 240 × 84 canvas units.
Image ResultStamp(const Stamp& st) {
  const float W = 240, H = 84;
  Image img = ArtCanvas(W, H);
  Painter p(img);
  const float s = kPpu;
  const float bx = 30 * s, by = 22 * s, bw = (W - 60) * s, bh = 44 * s;
  Ribbon(p, bx, by, bw, bh, st.ribbon);
  Lettering(p, st.text, W * s / 2, by + bh / 2 + 1 * s, 40 * s, bw - 16 * s, st.letters);
  if (st.sparkles) {
    Sparkle(p, bx + 10 * s, by + 4 * s, 9 * s);
    Sparkle(p, bx + bw - 14 * s, by + bh - 2 * s, 7 * s, 0.85f);
    Sparkle(p, bx + bw * 0.7f, by - 3 * s, 5 * s, 0.8f);
  }
  p.DropShadow(0, 2 * s, 3 * s, Hex(0x000000, 0.55f));
  return img;
}

constexpr RibbonStyle kWinRibbon{0xe8343a, 0x8c0c14, 0xa3121b, 0xffd25a, 0.45f, 0xffc83a};
constexpr RibbonStyle kSamWinRibbon{0x9c3cf0, 0x44107e, 0x5b1aa0, 0xffd25a, 0.55f, 0xffd84a};
constexpr RibbonStyle kLoseRibbon{0x5d6f86, 0x273243, 0x33404f, 0xaebbd0, 0.f, 0};
constexpr RibbonStyle kSamLoseRibbon{0x4a3c6e, 0x1d1533, 0x2a2048, 0xa99cd0, 0.f, 0};
constexpr RibbonStyle kBlankRibbon{0x4f6a7e, 0x1c2c3a, 0x243846, 0x9fd4f0, 0.f, 0};
constexpr RibbonStyle kPayAllRibbon{0x5a1a12, 0x1e0604, 0x3a0d08, 0xff8a3a, 0.35f, 0xff5a1a};
constexpr RibbonStyle kChopRibbon{0xff6a1a, 0xa8180a, 0x7a0f06, 0xfff0a0, 0.6f, 0xff9a2a};

// An instant-win banner, 420 × 110 canvas units: rays behind a pointed plaque with a double
// gold rim, a "TỚI TRẮNG" tab above and the hand's name in gold.
Image SpecialBanner(const char* name) {
  const float W = 420, H = 110;
  Image img = ArtCanvas(W, H);
  Painter p(img);
  const float s = kPpu, cx = W * s / 2, cy = 62 * s;
  // Rays and halo.
  for (int i = 0; i < 18; ++i) {
    Ray(p, cx, cy, i * 20.f, 4.f, 200 * s, 0.28f, Hex(0xffe27a, 0.5f), Hex(0xffe27a, 0.f));
  }
  p.FillEllipse(cx, cy, 190 * s, 52 * s,
                Paint::Radial(cx, cy, 190 * s, Hex(0xffcf40, 0.55f), Hex(0xffcf40, 0.f)));
  // The plaque: a long hexagon with pointed ends.
  auto plaque = [&](float inset, const Paint& paint) {
    const float l = 22 * s + inset, r = W * s - 22 * s - inset;
    const float t = 38 * s + inset, b = 92 * s - inset, m = (t + b) / 2, k = 26 * s;
    p.FillPolygon({{l, m}, {l + k, t}, {r - k, t}, {r, m}, {r - k, b}, {l + k, b}}, paint);
  };
  plaque(-4 * s, Hex(0x5a2a00));
  plaque(-2 * s, Paint::Vertical(34 * s, Hex(0xfff0a0), 96 * s, Hex(0xc47800)));
  plaque(2 * s, Paint::Vertical(40 * s, Hex(0xc41d1d), 90 * s, Hex(0x5e0508)));
  plaque(5 * s, Paint::Vertical(40 * s, Hex(0xffffff, 0.18f), 60 * s, Hex(0xffffff, 0.f)));
  // Gold line inside the rim.
  {
    const float l = 22 * s + 7 * s, r = W * s - 22 * s - 7 * s;
    const float t = 38 * s + 7 * s, b = 92 * s - 7 * s, m = (t + b) / 2, k = 26 * s - 3 * s;
    const std::vector<Pt> pts{{l, m}, {l + k, t}, {r - k, t}, {r, m}, {r - k, b}, {l + k, b}};
    for (size_t i = 0; i < pts.size(); ++i) {
      const Pt a = pts[i], c = pts[(i + 1) % pts.size()];
      p.Line(a.x, a.y, c.x, c.y, 1.6f * s, Hex(0xffd25a, 0.7f));
    }
  }
  // The tab above.
  const float tabW = 150 * s, tabH = 30 * s, tabX = cx - tabW / 2, tabY = 14 * s;
  p.FillRoundRect(tabX - 2 * s, tabY - 2 * s, tabW + 4 * s, tabH + 4 * s, 10 * s, Hex(0x5a2a00));
  p.FillRoundRect(tabX, tabY, tabW, tabH, 8 * s,
                  Paint::Vertical(tabY, Hex(0xfff3b0), tabY + tabH, Hex(0xe0a018)));
  p.Text("TỚI TRẮNG", cx, tabY + tabH / 2 + 0.5f * s, 19 * s, Hex(0x6a1400), 0, FontFace::kBold);
  Lettering(p, name, cx, 66 * s, 40 * s, (W - 110) * s, kGoldLetters);
  Sparkle(p, 60 * s, 44 * s, 10 * s);
  Sparkle(p, W * s - 64 * s, 86 * s, 8 * s, 0.9f);
  Sparkle(p, cx + 86 * s, 18 * s, 6 * s, 0.8f);
  p.DropShadow(0, 3 * s, 4 * s, Hex(0x000000, 0.5f));
  return img;
}

// The flash behind a chop: a burst of rays and a hot core, fading to nothing at its edges,
// 640 × 360 canvas units.
Image ChopFlash() {
  const float W = 640, H = 360;
  Image img = ArtCanvas(W, H);
  Painter p(img);
  const float s = kPpu, cx = W * s / 2, cy = H * s / 2;
  for (int i = 0; i < 16; ++i) {
    const bool minor = i % 2;
    Ray(p, cx, cy, i * 22.5f + (minor ? 6.f : 0.f), minor ? 3.f : 5.f, (minor ? 260.f : 310.f) * s,
        0.55f, Hex(0xfff2b0, 0.75f), Hex(0xff8a1a, 0.f));
  }
  p.FillEllipse(cx, cy, 250 * s, 150 * s,
                Paint::Radial(cx, cy, 250 * s, Hex(0xffb23a, 0.55f), Hex(0xff5a1a, 0.f)));
  p.FillEllipse(cx, cy, 120 * s, 76 * s,
                Paint::Radial(cx, cy, 120 * s, Hex(0xffffff, 0.9f), Hex(0xffe27a, 0.f)));
  return img;
}

}  // namespace

void RegisterResults(SpriteFactory& f) {
  const struct {
    const char* sprite;
    Stamp stamp;
  } stamps[] = {
      {"txt_thang", {"THẮNG", kWinRibbon, kGoldLetters, true}},
      {"txt_thangsam", {"THẮNG SÂM", kSamWinRibbon, kGoldLetters, true}},
      {"txt_thua", {"THUA", kLoseRibbon, kSilverLetters, false}},
      {"txt_thuasam", {"THUA SÂM", kSamLoseRibbon, kSilverLetters, false}},
      {"txt_thuacong", {"THUA CÓNG", kBlankRibbon, kIceLetters, false}},
      {"txt_denlang", {"ĐỀN LÀNG", kPayAllRibbon, kFireLetters, false}},
      // The chops: a two, or a four of a kind, beaten by a four of a kind.
      {"txt_chat_heo", {"CHẶT HEO!", kChopRibbon, kGoldLetters, true}},
      {"txt_chat_tuquy", {"CHẶT TỨ QUÝ!", kChopRibbon, kGoldLetters, true}},
  };
  for (const auto& s : stamps) {
    const Stamp stamp = s.stamp;
    f.Register(s.sprite, [stamp](const std::string&) { return ResultStamp(stamp); });
  }
  const struct {
    const char* sprite;
    const char* name;
  } banners[] = {
      {"txt_special_sanhrong", "SẢNH RỒNG"}, {"txt_special_5doithong", "5 ĐÔI THÔNG"},
      {"txt_special_tuquy", "TỨ QUÝ 2"},     {"txt_special_basam", "3 SÁM CÔ"},
      {"txt_special_cungmau", "ĐỒNG HOA"},
  };
  for (const auto& b : banners) {
    const std::string name = b.name;
    f.Register(b.sprite, [name](const std::string&) { return SpecialBanner(name.c_str()); });
  }
  f.Register("fx_chop_flash", [](const std::string&) { return ChopFlash(); });
}

}  // namespace render::art
