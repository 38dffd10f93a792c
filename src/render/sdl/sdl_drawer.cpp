/*
 * Draws a list of sprites, texts and solids through an SDL renderer and, where a target surface is
 * set, blends much of it there with its own SIMD code. Draw first makes resized copies and new
 * texts in batches, then draws either the whole canvas or the boxes that differ from the last
 * frame. Direct blends wait in blits_ until FlushBlits runs them in order, partly on the RowPool,
 * which has to happen before SDL draws over the same pixels. Sprites, copies and texts stay in
 * caches between frames, and queued blits point into the cached pixels.
 */
#include "render/sdl/sdl_drawer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>
#include <vector>

#include "render/fonts.hpp"
#include "render/row_pool.hpp"
#include "render/sprite_factory.hpp"

namespace render {

namespace {
constexpr float kPi = 3.14159265358979f;

// Clamping first keeps values outside 0 to 1 from wrapping in the byte. 0.5 gives lround(127.5) =
// 128.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_Color ToSdl(const Rgba& c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Cache key of laid-out text: the text and the raw bytes of everything that changes its pixels.
std::string TextKey(const DrawItem& item, int px, float pixel_scale) {
  const auto& st = item.style;
  struct Packed {
    int px;
    float pixel_scale, size, wrap, spacing, outline_w, sdx, sdy;
    Rgba outline, shadow;
    // The colour's alpha is left out, so a text that fades finds the same entry from frame to
    // frame.
    float r, g, b;
    int32_t bold, align;
  } k{px,           pixel_scale,  st.size,    st.wrap_width, st.line_spacing, st.outline_width,
      st.shadow_dx, st.shadow_dy, st.outline, st.shadow,     item.color.r,    item.color.g,
      item.color.b, st.bold,      st.align};
  std::string key = *item.text;
  // The bytes after this mark have a fixed length, so two different texts cannot end up with the
  // same key.
  key.push_back('\x1f');
  key.append(reinterpret_cast<const char*>(&k), sizeof k);
  return key;
}

// A text's texture is rasterised opaque: the item's alpha is applied as a modulation, so fades
// reuse it.
Rgba Opaque(Rgba c) {
  c.a = 1.f;
  return c;
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, Prescale prescale)
    : renderer_(renderer), prescale_(prescale) {
  // Counts as inexact too when the renderer's info or name can't be had: Damage then redraws some
  // items whole, which costs time but no correctness.
  SDL_RendererInfo info{};
  inexact_clip_ = SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
                  std::strcmp(info.name, "software") == 0;
}

SdlDrawer::~SdlDrawer() {
  for (auto& [name, entry] : sprites_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  // Entries blended straight onto the target may have no texture.
  for (auto* cache : {&texts_, &scaled_}) {
    for (auto& [key, entry] : *cache) {
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
  }
}

// Finds or makes the copy of a sprite at w × h. With kSteady a copy is made only for a size that
// was also asked for in the frame before; otherwise the key is noted for the next frame and null
// tells DrawSprite to let the renderer stretch the sprite. A sprite that grows a little each frame
// therefore makes no copies. `made`, when given, takes the place of the resizing here.
SdlDrawer::TextEntry* SdlDrawer::Scaled(const std::string& name, const Image& img, int w, int h,
                                        std::shared_ptr<const Image> made) {
  std::string key = SpriteFactory::ScaledKey(name, w, h);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    if (prescale_ == Prescale::kSteady && !asked_before_.count(key)) {
      asked_now_.insert(std::move(key));
      return nullptr;
    }
    TextEntry e;
    e.pixels = made ? std::move(made) : SpriteFactory::Get().Scaled(name, img, w, h);
    e.opaque = IsOpaque(*e.pixels);
    // The software target blends the copy itself; other renderers draw it as a texture.
    if (!target_) e.texture = Upload(*e.pixels);
    // The cover serves the direct blends. Those can't tint, so DrawSprite uploads a texture later
    // if such a copy is drawn in a colour other than white.
    if (target_) e.cover = CoverOf(*e.pixels);
    e.w = w;
    e.h = h;
    it = scaled_.emplace(std::move(key), std::move(e)).first;
  }
  // Marks the entry as used in this frame, which keeps EvictText from dropping it.
  it->second.last_used = frame_;
  return &it->second;
}

// Finds or makes one piece of a sliced sprite at its stretched size, for direct blending. Null
// means there is no such piece: no target, a piece at its own size, one cut by the clip, or a
// failed stretch. DrawSprite then goes on to its 1:1 blend or to SDL.
SdlDrawer::TextEntry* SdlDrawer::StretchedPiece(const DrawItem& item, const Image& img,
                                                const SDL_Rect& src, const SDL_FRect& dst) {
  if (!target_) return nullptr;
  // DrawSprite passes differences of rounded edges, so these casts drop no fraction.
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w == src.w && h == src.h) return nullptr;  // drawn 1:1 anyway
  // A piece the clip cuts is left to SDL, whose clipped stretch samples it otherwise.
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
    SDL_Rect inside;
    // The piece lies wholly inside the clip exactly when the intersection has the piece's full
    // size.
    if (!SDL_IntersectRect(&d, &clip, &inside) || inside.w != w || inside.h != h) return nullptr;
  }
  std::string key = SpriteFactory::ScaledKey(*item.sprite, w, h);
  // Two pieces of one sprite can have the same target size, so the source rectangle is part of the
  // key: {0, 0, 8, 12} adds "#0,0,8,12".
  key += '#' + std::to_string(src.x) + ',' + std::to_string(src.y) + ',' + std::to_string(src.w) +
         ',' + std::to_string(src.h);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    // The software renderer stretches a piece into a surface of its size and blends that 1:1:
    // the same stretch, made once, gives the same pixels.
    TextEntry e;
    // This surface only borrows the image's pixels, and freeing it leaves them alone. The stretch
    // reads from it and writes to `to`.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(img.rgba.data()), img.w, img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (from && to && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0) {
      auto piece = std::make_shared<Image>(w, h);
      // Copied row by row, as the surface's pitch may be longer than w * 4 while the image's rows
      // follow each other without gaps.
      for (int row = 0; row < h; ++row) {
        std::memcpy(piece->At(0, row), static_cast<const uint8_t*>(to->pixels) + row * to->pitch,
                    static_cast<size_t>(w) * 4);
      }
      e.opaque = IsOpaque(*piece);
      e.cover = CoverOf(*piece);
      e.pixels = std::move(piece);
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    e.w = w;
    e.h = h;
    // A failed stretch is stored as well, without pixels, so later frames get their null from the
    // cache instead of trying again.
    it = scaled_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.last_used = frame_;
  return it->second.pixels ? &it->second : nullptr;
}

// Draws a tinted texture through SDL. The queued blits belong to earlier items and must be on the
// surface first, or they would land on top of this one.
void SdlDrawer::Copy(SDL_Texture* texture, bool opaque, const SDL_Color& c, const SDL_Rect* src,
                     const SDL_FRect& dst) {
  FlushBlits();
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  // An opaque picture at full alpha replaces what is below it, so the blend can be left out.
  SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(renderer_, texture, src, &dst);
}

namespace {

// Four pixels a step with SSE2, eight where the processor has AVX2 (every AVX2 step here works
// within 128-bit halves: the same integer steps, so the same bytes). The "over" blend is SDL's:
// colour s·a + d·(1 − a), alpha a + d·(1 − a), with a the pixel's alpha times the item's;
// x / 255 is taken as (x + 128 + ((x + 128) >> 8)) >> 8, exact for these products.
inline __m128i Div255(__m128i v) {
  // For 255 · 128 = 32640: adding 128 gives 32768, whose high byte is 128, and (32768 + 128) >> 8
  // = 128. The largest product sum, 65025, grows to 65407 here and still fits an unsigned 16-bit
  // lane.
  v = _mm_add_epi16(v, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Two pixels, widened to 16-bit lanes.
inline __m128i Blend(__m128i s16, __m128i d16, uint8_t alpha) {
  const __m128i c255 = _mm_set1_epi16(255);
  // The highest lane is written first, so -1 marks lanes 7 and 3, the alphas of the two pixels.
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // Copies the alpha lane of each pixel over its four lanes, so that one multiplication serves
  // colour and alpha together.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
  if (alpha != 255) a = Div255(_mm_mullo_epi16(a, _mm_set1_epi16(alpha)));
  // The alpha lanes take a + d·(1 − a): the colour formula with the source alpha as 255.
  const __m128i src =
      _mm_or_si128(_mm_andnot_si128(alpha_lane, s16), _mm_and_si128(alpha_lane, c255));
  // Both products are added before the one division, so there is one rounding: s = 200, a = 128, d
  // = 100 gives 25600 + 12700 = 38300, and 150. The weights add up to 255, so the sum stays within
  // 65025. On an opaque target the alpha comes out as 255 again.
  return Div255(
      _mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a))));
}

// The attribute allows AVX2 instructions in this function alone, so it and the others marked so
// may run only after HasAvx2 has said yes.
__attribute__((target("avx2"))) inline __m256i Div255Avx2(__m256i v) {
  v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i BlendAvx2(__m256i s16, __m256i d16, uint8_t alpha) {
  const __m256i c255 = _mm256_set1_epi16(255);
  const __m256i alpha_lane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
  if (alpha != 255) a = Div255Avx2(_mm256_mullo_epi16(a, _mm256_set1_epi16(alpha)));
  const __m256i src =
      _mm256_or_si256(_mm256_andnot_si256(alpha_lane, s16), _mm256_and_si256(alpha_lane, c255));
  return Div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(src, a),
                                     _mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a))));
}

// Eight pixels a step, `blend` taking four widened ones; with `uniform`, every source pixel is
// that one and `s` is not read. Returns how many pixels it blended.
template <class Blend4>
__attribute__((target("avx2"))) int BlendEights(const uint8_t* s, uint8_t* d, int n,
                                                const uint32_t* uniform, Blend4 blend) {
  const __m256i zero = _mm256_setzero_si256();
  // A uniform source is widened once, before the loop, and then stands for both halves of every
  // step.
  const __m256i u16 =
      uniform ? _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(*uniform)), zero) : zero;
  int i = 0;
  // Takes full groups of eight and leaves the remainder: for n = 21 it returns 16, and BlendRest
  // does four pixels in one step and the last one alone.
  for (; i + 8 <= n; i += 8, d += 32) {
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    __m256i slo = u16, shi = u16;
    if (!uniform) {
      const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
      // The unpacking works within 128-bit halves, so `slo` holds pixels 0, 1, 4, 5 and `shi` 2,
      // 3, 6, 7. The pack below works within halves as well and puts them back in order.
      slo = _mm256_unpacklo_epi8(sv, zero), shi = _mm256_unpackhi_epi8(sv, zero);
      s += 32;
    }
    const __m256i lo = blend(slo, _mm256_unpacklo_epi8(dv, zero));
    const __m256i hi = blend(shi, _mm256_unpackhi_epi8(dv, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// The pixels from `i` on, four and then one a step, `blend` taking two widened ones.
template <class Blend2>
void BlendRest(const uint8_t* s, uint8_t* d, int n, int i, const uint32_t* uniform, Blend2 blend) {
  // BlendEights moved copies of the pointers, so both still stand at the row's start here and skip
  // the `i` pixels already done.
  d += i * 4;
  if (!uniform) s += i * 4;
  const __m128i zero = _mm_setzero_si128();
  const __m128i u16 =
      uniform ? _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(*uniform)), zero) : zero;
  for (; i + 4 <= n; i += 4, d += 16) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i slo = u16, shi = u16;
    if (!uniform) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
      s += 16;
    }
    const __m128i lo = blend(slo, _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = blend(shi, _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i, d += 4) {
    uint32_t sp, dp;
    if (uniform) {
      sp = *uniform;
    } else {
      std::memcpy(&sp, s, 4);
      s += 4;
    }
    std::memcpy(&dp, d, 4);
    // A single pixel fills the low half of the register; what the blend gives for the upper half
    // is dropped when 32 bits are taken out.
    const __m128i r = blend(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(sp)), zero),
                            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dp)), zero));
    dp = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, zero)));
    std::memcpy(d, &dp, 4);
  }
}

// The AVX2 blends as functions of two widened halves, for BlendEights.
struct OverAvx2 {
  uint8_t alpha;
  __attribute__((target("avx2"))) __m256i operator()(__m256i s16, __m256i d16) const {
    return BlendAvx2(s16, d16, alpha);
  }
};

// The static is set up once even if several pool threads get here together.
bool HasAvx2() {
  // Asked on first use, after the processor's features are known.
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return has;
}

// SDL's own 1:1 blits, which round otherwise. At full alpha (its MMX blitter): each channel
// (s·a >> 8) + (d·(255 − a) >> 8), the alpha lane's source taken as 255, and a pixel at alpha 0
// or 255 left or copied as it is.
inline __m128i BlendSdl(__m128i s16, __m128i d16) {
  const __m128i c255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
  const __m128i src =
      _mm_or_si128(_mm_andnot_si128(alpha_lane, s16), _mm_and_si128(alpha_lane, c255));
  // Each product is cut down by itself, so results can be one lower than Blend's: s = 200, a =
  // 128, d = 100 gives 100 + 49 = 149, not 150.
  const __m128i r = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(src, a), 8),
                                  _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)), 8));
  // `a` is the same in a pixel's four lanes, so these masks cover whole pixels. Without them an
  // opaque 200 would come out as 200 · 255 >> 8 = 199, and a transparent pixel would darken the
  // target in the same way.
  const __m128i none = _mm_cmpeq_epi16(a, zero), full = _mm_cmpeq_epi16(a, c255);
  return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(none, full), r),
                      _mm_or_si128(_mm_and_si128(none, d16), _mm_and_si128(full, s16)));
}

// x / 255 rounded down, for x up to 255 · 255.
inline __m128i Div255Down(__m128i x) {
  // Rounds down exactly: 509 gives (509 + 1 + 1) >> 8 = 1, and 510 gives 512 >> 8 = 2. The largest
  // input, 65025, reaches 65280 before the shift and does not overflow.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                        8);
}

// Faded (its generic blitter): a = pixel alpha · alpha / 255, the colour premultiplied
// s · a / 255, then s + (255 − a) · d / 255; the alpha lane the same with its source as 255;
// every division rounded down.
inline __m128i BlendSdlFaded(__m128i s16, __m128i d16, __m128i mod) {
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i a =
      Div255Down(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff), mod));
  const __m128i src =
      _mm_or_si128(_mm_andnot_si128(alpha_lane, s16), _mm_and_si128(alpha_lane, c255));
  // With s = 200, d = 100 and a = 128 this is 100 + 49 = 149. The first part is at most a and the
  // second at most 255 − a, so the sum fits a byte.
  return _mm_add_epi16(Div255Down(_mm_mullo_epi16(src, a)),
                       Div255Down(_mm_mullo_epi16(_mm_sub_epi16(c255, a), d16)));
}

// The same two roundings eight pixels a step (again within 128-bit halves: the same bytes).
__attribute__((target("avx2"))) inline __m256i Div255DownAvx2(__m256i x) {
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Holds both the full-alpha and the faded case. It must give the same bytes as BlendSdl and
// BlendSdlFaded, because one row is split between them: a difference would show where the groups
// of eight end.
__attribute__((target("avx2"))) inline __m256i BlendSdlAvx2(__m256i s16, __m256i d16,
                                                            uint8_t alpha) {
  const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
  const __m256i alpha_lane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
  const __m256i src =
      _mm256_or_si256(_mm256_andnot_si256(alpha_lane, s16), _mm256_and_si256(alpha_lane, c255));
  if (alpha != 255) {
    a = Div255DownAvx2(_mm256_mullo_epi16(a, _mm256_set1_epi16(alpha)));
    return _mm256_add_epi16(Div255DownAvx2(_mm256_mullo_epi16(src, a)),
                            Div255DownAvx2(_mm256_mullo_epi16(_mm256_sub_epi16(c255, a), d16)));
  }
  const __m256i r =
      _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(src, a), 8),
                       _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a)), 8));
  const __m256i none = _mm256_cmpeq_epi16(a, zero), full = _mm256_cmpeq_epi16(a, c255);
  return _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(none, full), r),
                         _mm256_or_si256(_mm256_and_si256(none, d16), _mm256_and_si256(full, s16)));
}

struct SdlAvx2 {
  uint8_t alpha;
  __attribute__((target("avx2"))) __m256i operator()(__m256i s16, __m256i d16) const {
    return BlendSdlAvx2(s16, d16, alpha);
  }
};

}  // namespace

// Blends n pixels of one row from `s` onto `d`, with the item's alpha on top of the pixels' own.
// `as_sdl` picks SDL's roundings, for pictures SDL would otherwise have drawn 1:1; without it the
// division is rounded to nearest. Without AVX2 `i` is 0 and BlendRest does the whole row.
void BlendPixels(const uint8_t* s, uint8_t* d, int n, uint8_t alpha, const uint32_t* uniform,
                 bool as_sdl) {
  if (as_sdl) {
    const int i = HasAvx2() ? BlendEights(s, d, n, uniform, SdlAvx2{alpha}) : 0;
    const __m128i mod = _mm_set1_epi16(alpha);
    BlendRest(s, d, n, i, uniform, [&](__m128i s16, __m128i d16) {
      return alpha == 255 ? BlendSdl(s16, d16) : BlendSdlFaded(s16, d16, mod);
    });
    return;
  }
  const int i = HasAvx2() ? BlendEights(s, d, n, uniform, OverAvx2{alpha}) : 0;
  BlendRest(s, d, n, i, uniform, [&](__m128i s16, __m128i d16) { return Blend(s16, d16, alpha); });
}

// Describes a picture row by row, so that BlitRows can skip and copy instead of blending. [lo, hi)
// leaves out the transparent ends, and [a, b) is the longest run of opaque pixels in it. A row
// with alphas 0, 90, 255, 255, 255, 40, 0 gives lo = 1, hi = 6, a = 2, b = 5.
SdlDrawer::Cover SdlDrawer::CoverOf(const Image& img) {
  Cover c;
  if (img.empty()) return c;
  c.rows.resize(static_cast<size_t>(img.h));
  std::memcpy(&c.colour, img.rgba.data(), 4);
  bool uniform = true;
  for (int y = 0; y < img.h; ++y) {
    Cover::Row& r = c.rows[static_cast<size_t>(y)];
    const uint8_t* p = img.At(0, y);
    // A wholly transparent row ends with lo = hi = w, and BlitRows passes over it.
    int lo = 0, hi = img.w;
    while (lo < hi && p[lo * 4 + 3] == 0) ++lo;
    while (hi > lo && p[(hi - 1) * 4 + 3] == 0) --hi;
    r.lo = lo, r.hi = hi;
    for (int i = lo; i < hi;) {
      if (p[i * 4 + 3] != 255) {
        ++i;
        continue;
      }
      int j = i;
      while (j < hi && p[j * 4 + 3] == 255) ++j;
      // Strictly longer, so the first of several equal runs is kept.
      if (j - i > r.b - r.a) r.a = i, r.b = j;
      i = j;
    }
    // Compares the whole row, its transparent ends included, with the picture's first pixel. After
    // the first difference the remaining rows skip this loop.
    for (int x = 0; uniform && x < img.w; ++x) uniform = std::memcmp(p + x * 4, &c.colour, 4) == 0;
  }
  c.uniform = uniform;
  return c;
}

void SdlDrawer::BlendDirect(const Image& img, bool opaque, int x, int y, uint8_t alpha,
                            const Cover* cover, bool as_sdl) {
  BlendDirect(img.rgba.data(), img.w * 4, img.w, img.h, opaque, x, y, alpha, cover, as_sdl);
}

// Queues a blend instead of doing it. The box is cut to the target and to the clip now, because
// the clip may be another by the time FlushBlits runs. The pixels and the cover are kept as
// pointers, so they must outlive the flush.
void SdlDrawer::BlendDirect(const uint8_t* px, int stride, int w, int h, bool opaque, int x, int y,
                            uint8_t alpha, const Cover* cover, bool as_sdl) {
  // An item at alpha 0 leaves every pixel as it was.
  if (alpha == 0) return;
  Box box{std::max(x, 0), std::max(y, 0), std::min(x + w, target_->w), std::min(y + h, target_->h)};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect r;
    SDL_RenderGetClipRect(renderer_, &r);
    box = {std::max(box.x0, r.x), std::max(box.y0, r.y), std::min(box.x1, r.x + r.w),
           std::min(box.y1, r.y + r.h)};
  }
  if (box.empty()) return;
  Blit b;
  // x and y stay uncut, since BlitRows finds the source from them: for a picture at x = -10 the
  // box starts at 0, and that column reads source column 10.
  b.px = px, b.stride = stride, b.x = x, b.y = y, b.box = box;
  b.alpha = alpha, b.opaque = opaque, b.cover = cover, b.as_sdl = as_sdl;
  blits_.push_back(b);
}

// Queues a fill: a blit without pixels, which BlitRows takes as one colour, already in the
// target's format. Unlike BlendDirect it does not look at the clip, so it covers the box it is
// given, cut to the target.
void SdlDrawer::FillDirect(const Box& box, uint32_t colour) {
  Blit b;
  b.box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, target_->w),
           std::min(box.y1, target_->h)};
  b.opaque = true, b.colour = colour;
  if (!b.box.empty()) blits_.push_back(b);
}

// Draws rows [ya, yb) of one blit, which must lie within its box. It writes to no other rows, so
// bands can be drawn on several threads at once.
void SdlDrawer::BlitRows(const Blit& b, int ya, int yb, uint8_t* base, int pitch) {
  const int x0 = b.box.x0, x1 = b.box.x1;
  for (int py = ya; py < yb; ++py) {
    uint8_t* row = base + static_cast<size_t>(py) * pitch;
    if (!b.px) {
      std::fill_n(reinterpret_cast<uint32_t*>(row) + x0, x1 - x0, b.colour);
      continue;
    }
    auto src = [&](int col) {
      return b.px + static_cast<ptrdiff_t>(py - b.y) * b.stride +
             static_cast<ptrdiff_t>(col - b.x) * 4;
    };
    auto dst = [&](int col) { return row + static_cast<size_t>(col) * 4; };
    if (b.opaque && b.alpha == 255) {
      // Blending an opaque pixel over anything gives the pixel itself.
      std::memcpy(dst(x0), src(x0), static_cast<size_t>(x1 - x0) * 4);
      continue;
    }
    // Fully transparent pixels leave the target as it is; opaque ones at full alpha replace it.
    int lo = x0, hi = x1, a = 0, e = 0;
    const uint32_t* uniform = nullptr;
    if (b.cover) {
      const Cover::Row& r = b.cover->rows[static_cast<size_t>(py - b.y)];
      // Cover columns count from the picture's left edge, so b.x is added and the result cut to
      // the box. The row from CoverOf's example, placed at x = 10 with the box ending at 14, gives
      // lo = 11, a = 12 and e = hi = 14: one pixel blended, two copied.
      lo = std::max(x0, b.x + r.lo), hi = std::min(x1, b.x + r.hi);
      // Just at full alpha: a faded opaque pixel has to be blended, so a and e stay 0 then and the
      // whole range goes to BlendPixels.
      if (b.alpha == 255) a = std::max(lo, b.x + r.a), e = std::min(hi, b.x + r.b);
      if (b.cover->uniform) uniform = &b.cover->colour;
    }
    if (lo >= hi) continue;
    if (a >= e) {
      BlendPixels(src(lo), dst(lo), hi - lo, b.alpha, uniform, b.as_sdl);
      continue;
    }
    // Up to three stretches: the blend before the opaque run, the run copied, the blend after it.
    if (lo < a) BlendPixels(src(lo), dst(lo), a - lo, b.alpha, uniform, b.as_sdl);
    std::memcpy(dst(a), src(a), static_cast<size_t>(e - a) * 4);
    if (e < hi) BlendPixels(src(e), dst(e), hi - e, b.alpha, uniform, b.as_sdl);
  }
}

// Waits for rows that FlushBlits left on the workers. They read running_ until Wait returns, so it
// is cleared only after that.
void SdlDrawer::WaitBlits() {
  if (!drawing_) return;
  RowPool::Get().Wait();
  drawing_ = false;
  running_.clear();
}

void SdlDrawer::FlushBlitsBefore(const DrawItem& item) {
  // SDL draws such an item inside its bounds.
  const Box box = Bounds(item, nullptr);
  // Null makes FlushBlits finish every row before it returns. With a box, rows above and below it
  // may still be in work while SDL draws the item.
  FlushBlits(box.empty() ? nullptr : &box);
}

// Runs the queued blits in the order they were queued. WaitBlits has to come first: a job still on
// the workers reads running_ and hidden_, which are refilled here.
void SdlDrawer::FlushBlits(const Box* next) {
  WaitBlits();
  if (blits_.empty()) return;
  // What SDL has drawn so far must be on the surface before these are drawn over it.
  SDL_RenderFlush(renderer_);
  running_.swap(blits_);
  // A blit wholly under a later opaque one is never seen.
  hidden_.assign(running_.size(), 0);
  // Goes from the top down to index 1, as blit 0 has nothing below it. A hidden blit need not hide
  // others: the one covering it covers them as well.
  for (size_t j = running_.size(); j-- > 1;) {
    const Blit& top = running_[j];
    if (!top.opaque || top.alpha != 255 || hidden_[j]) continue;
    for (size_t i = 0; i < j; ++i) {
      const Box& b = running_[i].box;
      if (b.x0 >= top.box.x0 && b.y0 >= top.box.y0 && b.x1 <= top.box.x1 && b.y1 <= top.box.y1) {
        hidden_[i] = 1;
      }
    }
  }
  int y0 = target_->h, y1 = 0;
  // Adds up the pixels of the visible blits, while y0 and y1 take in the rows they span.
  int64_t work = 0;
  for (size_t i = 0; i < running_.size(); ++i) {
    if (hidden_[i]) continue;
    const Box& b = running_[i].box;
    y0 = std::min(y0, b.y0), y1 = std::max(y1, b.y1);
    work += static_cast<int64_t>(b.x1 - b.x0) * (b.y1 - b.y0);
  }
  // Every blit's part in a band of rows, band by band: each pixel sees the same blends in the
  // same order, and a band stays in the cache through all of them.
  auto rows = [this](int ya, int yb) {
    // The lambda reads the blits through `this`, and the job below keeps a copy of it, so running_
    // and hidden_ must stay as they are until WaitBlits.
    auto* base = static_cast<uint8_t*>(target_->pixels);
    for (size_t i = 0; i < running_.size(); ++i) {
      if (hidden_[i]) continue;
      const Blit& b = running_[i];
      const int a = std::max(ya, b.box.y0), e = std::min(yb, b.box.y1);
      if (a < e) BlitRows(b, a, e, base, target_->pitch);
    }
  };
  // Under 163840 pixels everything is drawn on this thread, without handing parts to the pool: a
  // single 400 × 400 picture, 160000 pixels, stays here.
  if (work < 160 * 1024 || y0 >= y1) {
    if (y0 < y1) rows(y0, y1);
    running_.clear();
    return;
  }
  // The rows SDL draws next are drawn now; the others go on over the workers while it draws.
  const int a0 = next ? std::clamp(next->y0, y0, y1) : y0;
  // With blits on rows 100 to 700 and the next item on 300 to 400, a0 = 300 and a1 = 400. An item
  // outside the span makes the two equal, and then nothing has to be drawn before returning.
  // Without `next` the middle is the whole span.
  const int a1 = next ? std::clamp(next->y1, y0, y1) : y1;
  RowPool::Get().Run(
      a1 - a0, [&](int a, int b) { rows(a0 + a, a0 + b); }, kBandRows);
  // In that example 200 rows are left above and 300 below, one job of 500 rows counted without the
  // gap.
  const int above = a0 - y0, below = y1 - a1;
  if (above + below == 0) {
    running_.clear();
    return;
  }
  // `rows` is captured by copy, since this function returns while the job runs; the lambda given
  // to Run could refer to locals because Run ends first.
  RowPool::Get().Start(
      above + below,
      [rows, y0, a1, above](int a, int b) {
        // A part can straddle the gap. With 200 rows above, part 150 to 250 draws rows 250 to 300
        // here and 400 to 450 below.
        if (a < above) rows(y0 + a, y0 + std::min(b, above));
        if (b > above) rows(a1 + std::max(a, above) - above, a1 + b - above);
      },
      kBandRows);
  drawing_ = true;
}

// Fits the canvas into the output with its proportions kept and centres it: 1280 × 720 in 1920 ×
// 1200 gives scale 1.5, off_x_ 0 and off_y_ 60. The canvas sizes are divisors and must not be 0.
void SdlDrawer::SetViewport(float canvas_w, float canvas_h, int out_w, int out_h) {
  canvas_w_ = canvas_w;
  canvas_h_ = canvas_h;
  out_w_ = out_w;
  out_h_ = out_h;
  scale_ = std::min(out_w / canvas_w, out_h / canvas_h);
  off_x_ = (out_w - canvas_w * scale_) / 2.f;
  off_y_ = (out_h - canvas_h * scale_) / 2.f;
}

// Canvas points count from the centre with y upwards, pixels from the top left with y downwards.
// With the viewport above, (0, 0) goes to (960, 600) and (100, 100) to (1110, 450).
SDL_FPoint SdlDrawer::ToPixel(float cx, float cy) const {
  return {off_x_ + (cx + canvas_w_ / 2.f) * scale_, off_y_ + (canvas_h_ / 2.f - cy) * scale_};
}

// The inverse of ToPixel: the same steps undone in reverse order, so a change to one needs the
// other changed too.
void SdlDrawer::ToCanvas(float px, float py, float& cx, float& cy) const {
  cx = (px - off_x_) / scale_ - canvas_w_ / 2.f;
  cy = canvas_h_ / 2.f - (py - off_y_) / scale_;
}

// Makes a texture the caller has to destroy, or returns null on failure. Blending and linear
// filtering are set once here and hold until a draw sets them otherwise.
SDL_Texture* SdlDrawer::Upload(const Image& img) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Looks a sprite up once per factory epoch. An unknown name is stored as well, with neither image
// nor texture, so the factory is not asked for it again until Draw clears the cache.
const SdlDrawer::SpriteEntry* SdlDrawer::SpriteTexture(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  SpriteEntry e;
  e.img = SpriteFactory::Get().Find(name);
  if (e.img) {
    e.texture = Upload(*e.img);
    e.opaque = IsOpaque(*e.img);
  }
  return &(sprites_[name] = e);
}

// A cover without rows counts as not made yet, so it is worked out at the first 1:1 blend.
// SpriteTexture must have run for the name before, or the lookup here would store an entry without
// an image.
const SdlDrawer::Cover* SdlDrawer::SpriteCover(const std::string& name) {
  SpriteEntry& e = sprites_[name];
  if (e.img && e.cover.rows.empty()) e.cover = CoverOf(*e.img);
  return &e.cover;
}

// Returns the cached texture of a text, rasterising it if RasteriseAll has not. A size that rounds
// to 0 pixels gives null, and nothing is drawn; size 20 at scale 1.5 gives px = 30.
SdlDrawer::TextEntry* SdlDrawer::Text(const DrawItem& item, float pixel_scale) {
  const int px = static_cast<int>(std::lround(item.style.size * pixel_scale));
  if (px <= 0) return nullptr;
  const std::string key = TextKey(item, px, pixel_scale);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    it = AddText(key, RasteriseText(*item.text, item.style, Opaque(item.color), pixel_scale));
  }
  it->second.last_used = frame_;
  return &it->second;
}

// Stores a rasterised text. An empty image gets an entry too, without a texture: Bounds and
// DrawText pass over it, and the text is not rasterised again in the next frame. Pixels and cover
// are kept only where there is a target to blend onto.
std::unordered_map<std::string, SdlDrawer::TextEntry>::iterator SdlDrawer::AddText(
    const std::string& key, const Image& img) {
  TextEntry entry;
  if (!img.empty()) {
    entry.texture = Upload(img);
    entry.w = img.w;
    entry.h = img.h;
    if (target_) {
      entry.cover = CoverOf(img);
      entry.pixels = std::make_shared<const Image>(img);
    }
  }
  return texts_.emplace(key, std::move(entry)).first;
}

// Rasterises the frame's new texts in one call. The scale, the size and the key must be worked out
// just as Text does it, or the entries made here would not be found when the items are drawn.
void SdlDrawer::RasteriseAll(const DrawList& list) {
  std::vector<TextJob> jobs;
  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  for (const DrawItem& item : list) {
    if (item.kind != DrawItem::Kind::kText || !item.text || item.text->empty() ||
        item.color.a <= 0.f) {
      continue;
    }
    const float pixel_scale = scale_ * item.content_scale;
    const int px = static_cast<int>(std::lround(item.style.size * pixel_scale));
    if (px <= 0) continue;
    std::string key = TextKey(item, px, pixel_scale);
    // The second test leaves one job for a text that appears several times in the list.
    if (texts_.count(key) || !seen.insert(key).second) continue;
    jobs.push_back({item.text, item.style, Opaque(item.color), pixel_scale});
    keys.push_back(std::move(key));
  }
  if (jobs.size() < 4) return;  // rasterised as they come
  std::vector<Image> images = RasteriseTexts(jobs);
  // Images are matched to keys by index, so `jobs` and `keys` must grow together.
  for (size_t i = 0; i < jobs.size(); ++i) AddText(keys[i], images[i]);
}

// Drops entries unused for more than 120 frames, but only from a cache that has reached 400. A
// smaller cache keeps its old entries, and one used in this frame stays in any case.
void SdlDrawer::EvictText() {
  for (auto* cache : {&texts_, &scaled_}) {
    if (cache->size() < 400) continue;
    for (auto it = cache->begin(); it != cache->end();) {
      if (frame_ - it->second.last_used > 120) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = cache->erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Sets the renderer's clip from canvas coordinates. ClipBox repeats this arithmetic and has to
// stay in step, or a partial redraw would cut items at other pixels than a full one.
void SdlDrawer::ApplyClip(const ClipRect& clip) {
  if (!clip.enabled) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_FPoint tl = ToPixel(clip.left, clip.top);
  const SDL_FPoint br = ToPixel(clip.right, clip.bottom);
  SDL_Rect r{static_cast<int>(std::floor(tl.x)), static_cast<int>(std::floor(tl.y)),
             static_cast<int>(std::ceil(br.x - tl.x)), static_cast<int>(std::ceil(br.y - tl.y))};
  // An empty rectangle still counts as a clip and lets nothing through, whereas null would lift
  // the clip.
  if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, &r);
}

namespace {

// Folds one value into a running hash. The order matters, so swapping cx and cy, say, normally
// gives another hash.
size_t Mix(size_t h, size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Takes the bits, not the value: 0 and -0 hash differently although they compare equal. That can
// cause a needless redraw, but not a missed one.
size_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

}  // namespace

// The hash settles most unequal pairs with one comparison, and equal hashes are still checked in
// full. Draw has cleared the sprite and text pointers in `item`, so `content` stands for them
// here.
bool SdlDrawer::Drawn::Same(const Drawn& o) const {
  return hash == o.hash && bounds.x0 == o.bounds.x0 && bounds.y0 == o.bounds.y0 &&
         bounds.x1 == o.bounds.x1 && bounds.y1 == o.bounds.y1 && content == o.content &&
         LooksAlike(item, o.item);
}

// The clip in whole output pixels, rounded as in ApplyClip and cut to the output. A clip beyond
// the edge gives x1 below x0, for instance 2000 and 1920, so callers have to test for an empty
// result.
SdlDrawer::Box SdlDrawer::ClipBox(const ClipRect& clip) const {
  Box b{0, 0, out_w_, out_h_};
  if (!clip.enabled) return b;
  const SDL_FPoint tl = ToPixel(clip.left, clip.top);
  const SDL_FPoint br = ToPixel(clip.right, clip.bottom);
  const int x = static_cast<int>(std::floor(tl.x)), y = static_cast<int>(std::floor(tl.y));
  const int w = static_cast<int>(std::ceil(br.x - tl.x)),
            h = static_cast<int>(std::ceil(br.y - tl.y));
  if (w <= 0 || h <= 0) return {};
  return {std::max(b.x0, x), std::max(b.y0, y), std::min(b.x1, x + w), std::min(b.y1, y + h)};
}

// The output pixels an item may touch, empty when it shows nothing. A text takes its size from its
// rasterised entry, so without one its bounds are empty.
SdlDrawer::Box SdlDrawer::Bounds(const DrawItem& item, const TextEntry* e) const {
  if (item.color.a <= 0.f) return {};
  float cx = item.cx, cy = item.cy, w = item.w * scale_, h = item.h * scale_;
  SDL_FPoint centre = ToPixel(cx, cy);
  if (item.kind == DrawItem::Kind::kText) {
    if (!e || !e->texture) return {};
    const SDL_FRect r = TextRect(item, *e);
    centre = {r.x + r.w / 2, r.y + r.h / 2};
    w = r.w;
    h = r.h;
  }
  // The rotated quad's box, and a pixel more each side for rounding and filtering.
  float hw = w / 2, hh = h / 2;
  if (item.rotation != 0.f) {
    const float rot = item.rotation * kPi / 180.f;
    const float c = std::fabs(std::cos(rot)), s = std::fabs(std::sin(rot));
    // The half sizes of the upright box around the turned quad: 100 × 20 turned by 90 degrees has
    // hw = 50 and hh = 10 and becomes 10 and 50.
    const float rw = hw * c + hh * s, rh = hw * s + hh * c;
    hw = rw;
    hh = rh;
  }
  // Goes out to whole pixels and then two further: centre 50.5 with half width 10.2 gives 38 to
  // 63.
  Box b{static_cast<int>(std::floor(centre.x - hw)) - 2,
        static_cast<int>(std::floor(centre.y - hh)) - 2,
        static_cast<int>(std::ceil(centre.x + hw)) + 2,
        static_cast<int>(std::ceil(centre.y + hh)) + 2};
  const Box clip = ClipBox(item.clip);
  b = {std::max(b.x0, clip.x0), std::max(b.y0, clip.y0), std::min(b.x1, clip.x1),
       std::min(b.y1, clip.y1)};
  if (b.empty()) return {};
  return b;
}

// Tells whether an item drawn through a smaller clip gets the same pixels as when drawn whole.
// Where it does not, Damage widens the box to the whole item, so in doubt the answer is false.
bool SdlDrawer::ClipExact(const DrawItem& item) const {
  if (!inexact_clip_ || item.kind == DrawItem::Kind::kSolid) return true;
  if (item.rotation != 0.f) return false;
  if (item.kind == DrawItem::Kind::kText) return true;
  if (item.sliced || (item.fill != FillMethod::kNone && item.fill_amount < 1.f)) return false;
  if (!item.sprite) return true;
  auto it = sprites_.find(*item.sprite);
  // Draw calls SpriteTexture before asking, so the entry is there for a sprite it has looked up;
  // one without an image counts as inexact.
  if (it == sprites_.end() || !it->second.img) return false;
  const Image& img = *it->second.img;
  const int pw = static_cast<int>(std::lround(item.w * scale_));
  const int ph = static_cast<int>(std::lround(item.h * scale_));
  // Copies drawn 1:1 clip exactly; a size the renderer stretches does not.
  if (pw == img.w && ph == img.h) return true;
  // With kAlways a resized copy is drawn 1:1 instead. The limits are those of PrescaledSize and
  // must agree with them; kSteady may still stretch in the first frame of a size.
  return prescale_ == Prescale::kAlways && pw > 0 && ph > 0 && pw <= 4096 && ph <= 4096;
}

// Compares the last frame's items with this frame's and returns at most six boxes that hold what
// has to be redrawn. No boxes means nothing changed.
std::vector<SdlDrawer::Box> SdlDrawer::Damage(const std::vector<Drawn>& now) const {
  std::vector<Box> boxes;
  auto add = [&](const Box& b) {
    if (!b.empty()) boxes.push_back(b);
  };
  const std::vector<Drawn>& was = drawn_;
  // Items alike in both lists, in the same order, draw the same pixels wherever nothing else
  // changed: the rest (removed, added, changed, reordered) is the damage. A greedy walk that
  // looks a little ahead for the other list's item finds the common run well enough.
  size_t i = 0, j = 0;
  constexpr size_t kAhead = 48;
  while (i < was.size() && j < now.size()) {
    if (was[i].Same(now[j])) {
      ++i, ++j;
      continue;
    }
    // Looks for was[i] further on in `now`, and for now[j] further on in `was`. With A B C before
    // and A X B C now, B is found one place on, so only X is added and the rest matches again.
    size_t k = j + 1, l = i + 1;
    while (k < now.size() && k - j <= kAhead && !was[i].Same(now[k])) ++k;
    while (l < was.size() && l - i <= kAhead && !was[l].Same(now[j])) ++l;
    const bool found_k = k < now.size() && k - j <= kAhead;
    const bool found_l = l < was.size() && l - i <= kAhead;
    // The shorter skip wins, and a tie skips new items. If A B becomes B A, B's new bounds are
    // added here and its old ones by the loop after the walk.
    if (found_k && (!found_l || k - j <= l - i)) {
      for (; j < k; ++j) add(now[j].bounds);
    } else if (found_l) {
      for (; i < l; ++i) add(was[i].bounds);
    } else {
      // Neither item turns up in the other list, so one replaced the other: the old place is
      // uncovered and the new one drawn.
      add(was[i++].bounds);
      add(now[j++].bounds);
    }
  }
  for (; i < was.size(); ++i) add(was[i].bounds);
  for (; j < now.size(); ++j) add(now[j].bounds);

  auto unite = [](const Box& a, const Box& b) {
    return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
               std::max(a.y1, b.y1)};
  };
  auto area = [](const Box& b) { return static_cast<int64_t>(b.x1 - b.x0) * (b.y1 - b.y0); };
  auto overlap = [](const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  // On a renderer whose stretched copies clip inexactly, such an item is redrawn whole.
  bool grown = true;
  // Widening a box for an inexact item can make it touch others, so the merging starts again until
  // no box grows. It ends because boxes only grow, towards the items' own bounds.
  while (grown) {
    grown = false;
    // Overlapping boxes become one, and so do boxes whose union costs little more; at most a
    // few remain.
    for (size_t a = 0; a < boxes.size(); ++a) {
      for (size_t b = a + 1; b < boxes.size(); ++b) {
        const Box u = unite(boxes[a], boxes[b]);
        // Two 100 × 100 boxes with a gap of 10 between them have a union of 21000 pixels, under
        // 20000 · 5/4 + 4096 = 29096, so they become one. The constant lets small boxes join over
        // a wider gap.
        if (overlap(boxes[a], boxes[b]) ||
            area(u) <= (area(boxes[a]) + area(boxes[b])) * 5 / 4 + 4096) {
          boxes[a] = u;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
          // Starts again right after `a`, since the enlarged box may now reach boxes already
          // passed over.
          b = a;
        }
      }
    }
    // Joins the pair whose union adds the fewest pixels until six are left. best_b is the larger
    // index, so erasing it leaves best_a in place.
    while (boxes.size() > 6) {
      size_t best_a = 0, best_b = 1;
      int64_t best = INT64_MAX;
      for (size_t a = 0; a < boxes.size(); ++a) {
        for (size_t b = a + 1; b < boxes.size(); ++b) {
          const int64_t cost = area(unite(boxes[a], boxes[b])) - area(boxes[a]) - area(boxes[b]);
          if (cost < best) best = cost, best_a = a, best_b = b;
        }
      }
      boxes[best_a] = unite(boxes[best_a], boxes[best_b]);
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(best_b));
    }
    if (!inexact_clip_) break;
    for (Box& box : boxes) {
      for (const Drawn& d : now) {
        // Items that clip exactly may be cut by the box; the others it touches have to fit in it
        // whole.
        if (d.clip_exact || d.bounds.empty() || !overlap(box, d.bounds)) continue;
        const Box u = unite(box, d.bounds);
        if (u.x0 != box.x0 || u.y0 != box.y0 || u.x1 != box.x1 || u.y1 != box.y1) {
          box = u;
          grown = true;
        }
      }
    }
  }
  for (Box& b : boxes) {
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, out_w_), std::min(b.y1, out_h_)};
  }
  std::erase_if(boxes, [](const Box& b) { return b.empty(); });
  return boxes;
}

// Draws one frame. The epoch is checked before cached pixels are read, the batches run before the
// drawing that looks their results up, and the last flush comes before EvictText, because queued
// blits point into the caches.
void SdlDrawer::Draw(const DrawList& list) {
  ++frame_;
  // A new epoch voids what came from the factory, the sprites and their resized copies. Texts
  // don't come from it and stay.
  if (SpriteFactory::Get().epoch() != factory_epoch_) {
    for (auto& [name, entry] : sprites_) {
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    sprites_.clear();
    for (auto& [key, entry] : scaled_) {
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    scaled_.clear();
    factory_epoch_ = SpriteFactory::Get().epoch();
    // With no items to compare against, the next step finds no common view and redraws the whole
    // canvas.
    drawn_.clear();
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, nullptr);
  PrescaleAll(list);
  RasteriseAll(list);

  // Filled in just when the canvas is kept; otherwise the nulls make DrawOne look the texts up
  // itself.
  texts_now_.assign(list.size(), nullptr);
  std::vector<Box> damage;
  bool whole = true;
  if (keeps_canvas_) {
    now_.resize(list.size());
    for (size_t n = 0; n < list.size(); ++n) {
      const DrawItem& item = list[n];
      Drawn& d = now_[n];
      d.item = item;
      // The copy outlives the list, so it must not keep pointers to the list's strings; `content`
      // holds their text instead.
      d.item.sprite = d.item.text = nullptr;
      const std::string* content = ContentOf(item);
      d.content = content ? *content : std::string();
      if (item.kind == DrawItem::Kind::kText && item.text && !item.text->empty() &&
          item.color.a > 0.f) {
        // The pointer holds for the whole frame: an unordered_map does not move its elements when
        // others are added, and nothing is evicted before the drawing is done.
        texts_now_[n] = Text(item, scale_ * item.content_scale);
      }
      // Loads the sprite before ClipExact, which looks in the cache but does not fill it.
      if (item.kind == DrawItem::Kind::kSprite && item.sprite) SpriteTexture(*item.sprite);
      d.bounds = Bounds(item, texts_now_[n]);
      d.clip_exact = ClipExact(item);
      size_t h = std::hash<std::string>()(d.content);
      for (float f : {item.cx, item.cy, item.w, item.h, item.rotation, item.color.r, item.color.g,
                      item.color.b, item.color.a, item.fill_amount}) {
        h = Mix(h, Bits(f));
      }
      // Fields left out of the hash are still compared in Same, so a gap here costs speed, not
      // correctness.
      d.hash = Mix(h, static_cast<size_t>(item.kind));
    }
    // The old pixels can be kept only if scale, offsets and output size are those of the last
    // frame and there is a last frame to compare with.
    const bool same_view = !drawn_.empty() && drawn_scale_ == scale_ && drawn_off_x_ == off_x_ &&
                           drawn_off_y_ == off_y_ && drawn_w_ == out_w_ && drawn_h_ == out_h_;
    if (same_view) {
      damage = Damage(now_);
      // On a 1280 × 720 output, 921600 pixels, more than 645120 covered ones lead to a full
      // redraw. No damage at all leaves `whole` false, and the loop over the boxes draws nothing.
      int64_t covered = 0;
      for (const Box& b : damage) covered += static_cast<int64_t>(b.x1 - b.x0) * (b.y1 - b.y0);
      // Most of the canvas changed: one pass over it is cheaper than several clipped ones.
      whole = covered * 10 > static_cast<int64_t>(out_w_) * out_h_ * 7;
    }
    drawn_scale_ = scale_, drawn_off_x_ = off_x_, drawn_off_y_ = off_y_;
    drawn_w_ = out_w_, drawn_h_ = out_h_;
  }

  drawn_rects_.clear();
  if (whole) {
    drawn_rects_.push_back({0, 0, out_w_, out_h_});
    if (target_) {
      // Left out where an opaque picture covers it.
      FillDirect({0, 0, target_->w, target_->h}, SDL_MapRGBA(target_->format, 0, 0, 0, 255));
    } else {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    // Remembers whether a clip is set, so that a run of unclipped items makes no clip calls, while
    // the first unclipped item after a clipped one still lifts the clip.
    bool clipped = false;
    for (size_t n = 0; n < list.size(); ++n) {
      const DrawItem& item = list[n];
      if (item.color.a <= 0.f) continue;
      if (item.clip.enabled || clipped) {
        ApplyClip(item.clip);
        clipped = item.clip.enabled;
      }
      DrawOne(item, texts_now_[n]);
    }
  } else {
    // Each box is cleared to black and then drawn again from the bottom up with the items that
    // touch it, unchanged ones included, since their pixels were cleared too.
    for (const Box& box : damage) {
      const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      drawn_rects_.push_back(r);
      SDL_RenderSetClipRect(renderer_, &r);
      if (target_) {
        FillDirect(box, SDL_MapRGBA(target_->format, 0, 0, 0, 255));
      } else {
        // With blending off the fill writes its colour as it is. Blending is set back at once,
        // because DrawSolid relies on it for translucent fills.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      for (size_t n = 0; n < list.size(); ++n) {
        const Box& b = now_[n].bounds;
        if (b.empty() || b.x0 >= box.x1 || box.x0 >= b.x1 || b.y0 >= box.y1 || box.y0 >= b.y1) {
          continue;
        }
        const Box c = ClipBox(list[n].clip);
        // The overlap of the item's own clip and the box, so that nothing outside the box changes.
        const SDL_Rect clip{std::max(c.x0, box.x0), std::max(c.y0, box.y0),
                            std::min(c.x1, box.x1) - std::max(c.x0, box.x0),
                            std::min(c.y1, box.y1) - std::max(c.y0, box.y0)};
        if (clip.w <= 0 || clip.h <= 0) continue;
        // Has to be set before DrawOne: BlendDirect reads the clip when it queues, and SDL's own
        // draws are cut by it too.
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawOne(list[n], texts_now_[n]);
      }
    }
  }
  // Called without a box, so nothing is left in the queue or on the workers when Draw returns.
  FlushBlits();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The swap makes this frame the one to compare with next time and leaves the old list's memory
  // to be filled again.
  if (keeps_canvas_) drawn_.swap(now_);
  EvictText();
  // Sizes asked for but not made in this frame are the ones Scaled accepts in the next; older
  // requests are forgotten.
  asked_before_.swap(asked_now_);
  asked_now_.clear();
}

void SdlDrawer::DrawOne(const DrawItem& item, TextEntry* text) {
  switch (item.kind) {
    case DrawItem::Kind::kSprite:
      DrawSprite(item);
      break;
    case DrawItem::Kind::kText:
      if (!item.text || item.text->empty()) return;
      DrawText(item, text ? text : Text(item, scale_ * item.content_scale));
      break;
    case DrawItem::Kind::kSolid:
      DrawSolid(item);
      break;
  }
}

// Goes through SDL, so the queue is flushed first to keep the order of the items.
void SdlDrawer::DrawSolid(const DrawItem& item) {
  FlushBlits();
  const SDL_Color c = ToSdl(item.color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // Canvas y points up, so adding half the height gives the top edge.
  const SDL_FPoint tl = ToPixel(item.cx - item.w / 2, item.cy + item.h / 2);
  SDL_FRect r{tl.x, tl.y, item.w * scale_, item.h * scale_};
  SDL_RenderFillRectF(renderer_, &r);
}

// Rounds the place's size to whole pixels and tells whether a resized copy is of use. It is not at
// the picture's own size, at nothing, or above 4096: 149.6 × 150.2 gives 150 × 150, true for a 100
// × 100 picture.
bool SdlDrawer::PrescaledSize(const SDL_FRect& dst, const Image& img, int& pw, int& ph) {
  pw = static_cast<int>(std::lround(dst.w));
  ph = static_cast<int>(std::lround(dst.h));
  return pw > 0 && ph > 0 && (pw != img.w || ph != img.h) && pw <= 4096 && ph <= 4096;
}

// Gathers the resized copies this frame needs and has them made in one call. The tests have to
// match the way DrawSprite picks a copy, or copies would be made that it does not look up.
void SdlDrawer::PrescaleAll(const DrawList& list) {
  if (prescale_ == Prescale::kNever) return;
  std::vector<SpriteFactory::ScaledRequest> wanted;
  std::unordered_set<std::string> keys;
  for (const DrawItem& item : list) {
    // The items DrawSprite draws from a resized copy: plain quads, neither turned, filled nor
    // sliced.
    if (item.kind != DrawItem::Kind::kSprite || !item.sprite || item.color.a <= 0.f ||
        item.rotation != 0.f || item.fill != FillMethod::kNone) {
      continue;
    }
    const SpriteEntry* sprite = SpriteTexture(*item.sprite);
    const Image* img = sprite->img;
    if (!sprite->texture || !img) continue;
    if (item.sliced && img->sliced()) continue;
    const SDL_FPoint tl = ToPixel(item.cx - item.w / 2, item.cy + item.h / 2);
    int pw = 0, ph = 0;
    if (!PrescaledSize(SDL_FRect{tl.x, tl.y, item.w * scale_, item.h * scale_}, *img, pw, ph))
      continue;
    std::string key = SpriteFactory::ScaledKey(*item.sprite, pw, ph);
    // The insert comes last because it moves the key the other two tests still read. It also drops
    // a second request for the same size.
    if (scaled_.count(key) || (prescale_ == Prescale::kSteady && !asked_before_.count(key)) ||
        !keys.insert(std::move(key)).second) {
      continue;
    }
    wanted.push_back({*item.sprite, img, pw, ph});
  }
  if (wanted.size() < 2) return;  // drawn as it comes
  std::vector<std::shared_ptr<const Image>> made = SpriteFactory::Get().ScaledAll(wanted);
  for (size_t i = 0; i < wanted.size(); ++i) {
    // Scaled takes these without resizing again; under kSteady their keys are in asked_before_, as
    // tested above.
    Scaled(wanted[i].name, *wanted[i].img, wanted[i].w, wanted[i].h, std::move(made[i]));
  }
}

// Takes one of three ways: a fan of triangles for a partial radial fill, nine pieces for a sliced
// frame, or one quad. On each way a picture is either queued as a blit or drawn by SDL after a
// flush, so the items keep their order.
void SdlDrawer::DrawSprite(const DrawItem& item) {
  if (!item.sprite) return;
  const SpriteEntry* sprite = SpriteTexture(*item.sprite);
  SDL_Texture* tex = sprite->texture;
  const Image* img = sprite->img;
  if (!tex || !img) return;
  const SDL_Color c = ToSdl(item.color);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const float amount = std::clamp(item.fill_amount, 0.f, 1.f);
  if (item.fill != FillMethod::kNone && amount <= 0.f) return;

  if (item.fill == FillMethod::kRadial360 && amount < 1.f) {
    // A fan from the centre, starting at the top and running clockwise (or back).
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    // Vertex 0 is the centre, and steps + 1 more lie on the edge. A quarter fill has 16 steps, so
    // 18 vertices and 16 triangles.
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    const float rot = item.rotation * kPi / 180.f;
    // Takes a point of the picture, u and v from 0 to 1 with v downwards, turns it about the
    // item's centre in canvas units and converts it to pixels. The same u and v serve as texture
    // coordinates.
    auto vertex = [&](float u, float v) {
      const float lx = (u - 0.5f) * item.w, ly = (0.5f - v) * item.h;
      const float x = item.cx + lx * std::cos(rot) - ly * std::sin(rot);
      const float y = item.cy + lx * std::sin(rot) + ly * std::cos(rot);
      SDL_FPoint p = ToPixel(x, y);
      return SDL_Vertex{p, c, SDL_FPoint{u, v}};
    };
    verts.push_back(vertex(0.5f, 0.5f));
    for (int i = 0; i <= steps; ++i) {
      const float a = 2 * kPi * amount * i / steps * (item.fill_reverse ? -1.f : 1.f);
      // Project the direction onto the unit square so the whole sprite is covered.
      const float dx = std::sin(a), dy = -std::cos(a);
      // At 45 degrees dx = 0.707 and dy = -0.707, so k = 0.707 and both offsets become 0.5 in
      // size: the point lands on the corner u = 1, v = 0.
      const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
      verts.push_back(vertex(0.5f + dx * k, 0.5f + dy * k));
      if (i > 0) {
        idx.push_back(0);
        // The centre takes index 0, so steps i - 1 and i have their edge points at i and i + 1.
        idx.push_back(i);
        idx.push_back(i + 1);
      }
    }
    FlushBlitsBefore(item);
    SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
    return;
  }

  // Turned or filled items don't come here; they are stretched whole as a plain quad below.
  if (item.sliced && item.rotation == 0.f && item.fill == FillMethod::kNone && img->sliced()) {
    // Borders keep their size (times the content scale); the middle stretches.
    const float k = item.content_scale * scale_ / img->ppu;
    // A border of 12 source pixels at content scale 1, scale 1.5 and ppu 1 becomes 18 output
    // pixels.
    const float bl = img->slice_left * k, br = img->slice_right * k;
    const float bt = img->slice_top * k, bb = img->slice_bottom * k;
    const SDL_FPoint tl = ToPixel(item.cx - item.w / 2, item.cy + item.h / 2);
    const float W = item.w * scale_, H = item.h * scale_;
    // Whole-pixel seams: pieces that overlap or leave a gap by a fraction of a pixel draw a line
    // through a translucent frame.
    const float xs[4] = {std::round(tl.x), std::round(tl.x + bl), std::round(tl.x + W - br),
                         std::round(tl.x + W)};
    const float ys[4] = {std::round(tl.y), std::round(tl.y + bt), std::round(tl.y + H - bb),
                         std::round(tl.y + H)};
    // The cuts in the source picture, matching the output edges in xs: column i reaches from us[i]
    // to us[i + 1] and from xs[i] to xs[i + 1].
    const int us[4] = {0, img->slice_left, img->w - img->slice_right, img->w};
    // Pieces SDL would blend 1:1 are blended here, with the frame's other pictures.
    const bool white = c.r == 255 && c.g == 255 && c.b == 255;
    const int vs[4] = {0, img->slice_top, img->h - img->slice_bottom, img->h};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
        SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        // Skips borders of width 0, and the middle of a frame narrower than its two borders: 30
        // pixels with borders of 18 give edges 0, 18, 12, 30 and a middle of -6.
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
        if (TextEntry* piece = StretchedPiece(item, *img, src, dst)) {
          if (white) {
            // Asks for SDL's roundings, as SDL would have blended this piece 1:1.
            BlendDirect(*piece->pixels, piece->opaque, x, y, c.a, &piece->cover, true);
            continue;
          }
          // The direct blend can't tint, so a coloured piece gets a texture on first need and goes
          // through SDL.
          if (!piece->texture) piece->texture = Upload(*piece->pixels);
          if (!piece->texture) continue;
          FlushBlits();
          SDL_SetTextureColorMod(piece->texture, c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(piece->texture, c.a);
          SDL_RenderCopyF(renderer_, piece->texture, nullptr, &dst);
        } else if (target_ && white && static_cast<int>(dst.w) == src.w &&
                   static_cast<int>(dst.h) == src.h) {
          // The piece is a window in the picture, so the stride is the whole picture's. No cover
          // is passed, since the sprite's cover counts rows and columns from the picture's corner,
          // not the piece's.
          BlendDirect(img->At(src.x, src.y), img->w * 4, src.w, src.h, sprite->opaque, x, y, c.a,
                      nullptr, true);
        } else {
          FlushBlits();
          SDL_RenderCopyF(renderer_, tex, &src, &dst);
        }
      }
    }
    return;
  }

  // Plain or linearly filled quad, possibly rotated.
  SDL_Rect src{0, 0, img->w, img->h};
  // The shifts move the quad's centre, in canvas units, so that a partly filled picture stays at
  // the edge it fills from.
  float w = item.w, h = item.h, shift_x = 0, shift_y = 0;
  if (item.fill == FillMethod::kHorizontal && amount < 1.f) {
    // At least one column, so a tiny amount still has a source to stretch.
    src.w = std::max(1, static_cast<int>(std::lround(img->w * amount)));
    if (item.fill_reverse) src.x = img->w - src.w;
    w = item.w * amount;
    // Width 200 at amount 0.25 leaves w = 50 and a shift of -75, so the quad covers the leftmost
    // 50 units; reversed, it is +75 and the right edge.
    shift_x = (item.fill_reverse ? 1.f : -1.f) * (item.w - w) / 2;
  } else if (item.fill == FillMethod::kVertical && amount < 1.f) {
    src.h = std::max(1, static_cast<int>(std::lround(img->h * amount)));
    if (!item.fill_reverse) src.y = img->h - src.h;  // fills from the bottom
    h = item.h * amount;
    // Canvas y points up, so the negative shift keeps the quad at the bottom edge, in line with
    // the source rows taken above.
    shift_y = (item.fill_reverse ? 1.f : -1.f) * (item.h - h) / 2;
  }
  const float rot = item.rotation * kPi / 180.f;
  // The shift runs along the item's own axes, so it is turned with the item.
  const float cx = item.cx + shift_x * std::cos(rot) - shift_y * std::sin(rot);
  const float cy = item.cy + shift_x * std::sin(rot) + shift_y * std::cos(rot);
  const SDL_FPoint tl = ToPixel(cx - w / 2, cy + h / 2);
  SDL_FRect dst{tl.x, tl.y, w * scale_, h * scale_};
  if (prescale_ != Prescale::kNever && item.rotation == 0.f && item.fill == FillMethod::kNone) {
    int pw = 0, ph = 0;
    if (PrescaledSize(dst, *img, pw, ph)) {
      if (TextEntry* scaled = Scaled(*item.sprite, *img, pw, ph)) {
        // Corner and size are both rounded to whole pixels, so the copy is drawn 1:1 and not
        // filtered a second time.
        const SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                         pw, ph};
        if (target_ && c.r == 255 && c.g == 255 && c.b == 255) {
          BlendDirect(*scaled->pixels, scaled->opaque, d.x, d.y, c.a, &scaled->cover);
          return;
        }
        // Reached for a tinted copy, which may have no texture yet. If the upload fails, the
        // sprite itself is stretched below.
        if (!scaled->texture) scaled->texture = Upload(*scaled->pixels);
        if (scaled->texture) {
          Copy(scaled->texture, scaled->opaque, c, nullptr,
               SDL_FRect{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(pw),
                         static_cast<float>(ph)});
          return;
        }
      }
    }
  }
  if (item.rotation == 0.f) {
    // Drawn at its own size (SDL takes the whole pixels of the place): blended here too.
    if (target_ && c.r == 255 && c.g == 255 && c.b == 255 && src.x == 0 && src.y == 0 &&
        src.w == img->w && src.h == img->h && static_cast<int>(dst.w) == img->w &&
        static_cast<int>(dst.h) == img->h) {
      BlendDirect(*img, sprite->opaque, static_cast<int>(dst.x), static_cast<int>(dst.y), c.a,
                  SpriteCover(*item.sprite), true);
      return;
    }
    Copy(tex, sprite->opaque, c, &src, dst);
  } else {
    FlushBlitsBefore(item);
    // Canvas angles turn anticlockwise, as y points up, while SDL turns clockwise, hence the
    // minus. The null centre means the middle of dst.
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -item.rotation, nullptr, SDL_FLIP_NONE);
  }
}

SDL_FRect SdlDrawer::TextRect(const DrawItem& item, const TextEntry& e) const {
  // Placed by alignment inside the label's box, centred vertically.
  const float tw = e.w / scale_, th = e.h / scale_;  // canvas units
  // Alignment 0 keeps the centre. In a box 300 wide around 0, a text of 90 pixels at scale 1.5 is
  // 60 units wide, so left alignment puts its centre at -150 + 30 = -120.
  float x = item.cx;
  if (item.style.align < 0) x = item.cx - item.w / 2 + tw / 2;
  if (item.style.align > 0) x = item.cx + item.w / 2 - tw / 2;
  const float rot = item.rotation * kPi / 180.f;
  const float dx = x - item.cx;
  // The offset from the box's centre is turned with the item; the texture itself is turned in
  // DrawText about this new centre.
  const float cx = item.cx + dx * std::cos(rot), cy = item.cy + dx * std::sin(rot);
  const SDL_FPoint tl = ToPixel(cx - tw / 2, cy + th / 2);
  // Whole-pixel corner and the raster's own size, so an unturned text is drawn 1:1 and stays
  // sharp.
  return SDL_FRect{std::round(tl.x), std::round(tl.y), static_cast<float>(e.w),
                   static_cast<float>(e.h)};
}

// Draws a rasterised text. An entry without a texture, from an empty raster or a failed upload,
// draws nothing, which agrees with the empty bounds it gets in Bounds.
void SdlDrawer::DrawText(const DrawItem& item, TextEntry* e) {
  if (!item.text || item.text->empty()) return;
  if (!e || !e->texture) return;
  const SDL_FRect dst = TextRect(item, *e);
  if (target_ && e->pixels && item.rotation == 0.f) {
    // Passed as not opaque, so the blend is not replaced by a plain copy of the box; the cover
    // still lets solid runs be copied.
    BlendDirect(*e->pixels, false, static_cast<int>(dst.x), static_cast<int>(dst.y),
                Byte(item.color.a), &e->cover, true);
    return;
  }
  FlushBlits();
  // The text's colour is already in its pixels, so only the alpha is set here.
  SDL_SetTextureAlphaMod(e->texture, Byte(item.color.a));
  if (item.rotation == 0.f) {
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, -item.rotation, nullptr, SDL_FLIP_NONE);
  }
}

}  // namespace render
