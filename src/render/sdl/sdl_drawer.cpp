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
    float r, g, b;
    int32_t bold, align;
  } k{px,           pixel_scale,  st.size,    st.wrap_width, st.line_spacing, st.outline_width,
      st.shadow_dx, st.shadow_dy, st.outline, st.shadow,     item.color.r,    item.color.g,
      item.color.b, st.bold,      st.align};
  std::string key = *item.text;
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

std::string ScaledKey(const std::string& name, int w, int h) {
  std::string key = name;
  key += '@' + std::to_string(w) + 'x' + std::to_string(h);
  return key;
}
}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, Prescale prescale)
    : renderer_(renderer), prescale_(prescale) {
  SDL_RendererInfo info{};
  inexact_clip_ = SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
                  std::strcmp(info.name, "software") == 0;
}

SdlDrawer::~SdlDrawer() {
  for (auto& [name, entry] : sprites_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  for (auto* cache : {&texts_, &scaled_}) {
    for (auto& [key, entry] : *cache) {
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
  }
}

SdlDrawer::TextEntry* SdlDrawer::Scaled(const std::string& name, const Image& img, int w, int h,
                                        std::shared_ptr<const Image> made) {
  std::string key = ScaledKey(name, w, h);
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
    if (target_ && !e.opaque) {
      const Image& px = *e.pixels;
      e.solid.resize(static_cast<size_t>(px.h));
      for (int row = 0; row < px.h; ++row) {
        std::pair<int, int> best{0, 0};
        for (int i = 0; i < px.w;) {
          if (px.At(i, row)[3] != 255) {
            ++i;
            continue;
          }
          int j = i;
          while (j < px.w && px.At(j, row)[3] == 255) ++j;
          if (j - i > best.second - best.first) best = {i, j};
          i = j;
        }
        e.solid[static_cast<size_t>(row)] = best;
      }
    }
    e.w = w;
    e.h = h;
    it = scaled_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.last_used = frame_;
  return &it->second;
}

SDL_Texture* SdlDrawer::StretchedPiece(const DrawItem& item, const Image& img, const SDL_Rect& src,
                                       const SDL_FRect& dst) {
  if (!target_) return nullptr;
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w == src.w && h == src.h) return nullptr;  // drawn 1:1 anyway
  // A piece the clip cuts is left to SDL, whose clipped stretch samples it otherwise.
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&d, &clip, &inside) || inside.w != w || inside.h != h) return nullptr;
  }
  std::string key = ScaledKey(*item.sprite, w, h);
  key += '#' + std::to_string(src.x) + ',' + std::to_string(src.y) + ',' + std::to_string(src.w) +
         ',' + std::to_string(src.h);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    // The software renderer stretches a piece into a surface of its size and blends that 1:1:
    // the same stretch, made once, gives the same pixels.
    TextEntry e;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(img.rgba.data()), img.w, img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (from && to && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0) {
      e.texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
      if (e.texture) {
        SDL_UpdateTexture(e.texture, nullptr, to->pixels, to->pitch);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      }
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    e.w = w;
    e.h = h;
    it = scaled_.emplace(std::move(key), e).first;
  }
  it->second.last_used = frame_;
  return it->second.texture;
}

void SdlDrawer::Copy(SDL_Texture* texture, bool opaque, const SDL_Color& c, const SDL_Rect* src,
                     const SDL_FRect& dst) {
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(renderer_, texture, src, &dst);
}

namespace {

// Eight pixels at a time, where the processor has AVX2: the same integer steps as BlendRows'
// four-pixel ones (every AVX2 step here works within 128-bit halves), so the same bytes.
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

__attribute__((target("avx2"))) int BlendEights(const uint8_t* s, uint8_t* d, int n,
                                                uint8_t alpha) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8, s += 32, d += 32) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i lo =
        BlendAvx2(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), alpha);
    const __m256i hi =
        BlendAvx2(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), alpha);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

bool HasAvx2() {
  // Asked on first use, after the processor's features are known.
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return has;
}

// Rows [ya, yb) of `img` drawn at (x, y), columns [x0, x1) of the target.
void BlendRows(const Image& img, uint8_t alpha, int x, int y, int x0, int x1, int ya, int yb,
               uint8_t* base, int pitch) {
  // The same "over" blend as SDL's: colour s·a + d·(1 − a), alpha a + d·(1 − a), four pixels at
  // a time; x / 255 is taken as (x + 128 + ((x + 128) >> 8)) >> 8, exact for these products.
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255),
                mod = _mm_set1_epi16(alpha);
  auto div255 = [&](__m128i v) {
    v = _mm_add_epi16(v, c128);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  // Per 16-bit lane: the pixel's alpha (times the item's alpha) in all four of its lanes.
  auto alphas = [&](__m128i px16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xff), 0xff);
    return alpha == 255 ? a : div255(_mm_mullo_epi16(a, mod));
  };
  // The alpha lanes take a + d·(1 − a): the colour formula with the source alpha as 255.
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  auto blend = [&](__m128i s16, __m128i d16) {
    const __m128i a = alphas(s16);
    const __m128i src =
        _mm_or_si128(_mm_andnot_si128(alpha_lane, s16), _mm_and_si128(alpha_lane, c255));
    return div255(
        _mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a))));
  };
  const int n = x1 - x0;
  for (int py = ya; py < yb; ++py) {
    const uint8_t* s = img.At(x0 - x, py - y);
    uint8_t* d = base + static_cast<size_t>(py) * pitch + static_cast<size_t>(x0) * 4;
    // Short rows far apart in a large surface: ask for the rows ahead before they are needed.
    if (py + 4 < yb) {
      for (int b = 0; b < n * 4; b += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(d + 4 * pitch + b), _MM_HINT_T0);
      }
    }
    int i = HasAvx2() ? BlendEights(s, d, n, alpha) : 0;
    s += i * 4, d += i * 4;
    for (; i + 4 <= n; i += 4, s += 16, d += 16) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      const __m128i lo = blend(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
      const __m128i hi = blend(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i, s += 4, d += 4) {
      uint32_t sp, dp;
      std::memcpy(&sp, s, 4);
      std::memcpy(&dp, d, 4);
      const __m128i r = blend(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(sp)), zero),
                              _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dp)), zero));
      dp = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, zero)));
      std::memcpy(d, &dp, 4);
    }
  }
}

}  // namespace

void SdlDrawer::BlendDirect(const Image& img, bool opaque, int x, int y, uint8_t alpha,
                            const std::vector<std::pair<int, int>>* solid) {
  // What SDL has drawn so far must be on the surface before we draw over it.
  SDL_RenderFlush(renderer_);
  SDL_Rect clip{0, 0, target_->w, target_->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect r;
    SDL_RenderGetClipRect(renderer_, &r);
    if (!SDL_IntersectRect(&clip, &r, &clip)) return;
  }
  const int x0 = std::max(x, clip.x), x1 = std::min(x + img.w, clip.x + clip.w);
  const int y0 = std::max(y, clip.y), y1 = std::min(y + img.h, clip.y + clip.h);
  if (x0 >= x1 || y0 >= y1) return;
  auto* base = static_cast<uint8_t*>(target_->pixels);
  const int pitch = target_->pitch;
  std::function<void(int, int)> rows;
  if (opaque && alpha == 255) {
    // Blending an opaque pixel over anything gives the pixel itself.
    rows = [&](int ya, int yb) {
      for (int py = ya; py < yb; ++py) {
        std::memcpy(base + static_cast<size_t>(py) * pitch + static_cast<size_t>(x0) * 4,
                    img.At(x0 - x, py - y), static_cast<size_t>(x1 - x0) * 4);
      }
    };
  } else if (solid && alpha == 255) {
    // The opaque middle of a row is copied; only its edges are blended.
    rows = [&](int ya, int yb) {
      for (int py = ya; py < yb; ++py) {
        const auto [first, last] = (*solid)[static_cast<size_t>(py - y)];
        const int a = std::max(x0, x + first), b = std::min(x1, x + last);
        if (a >= b) {
          BlendRows(img, alpha, x, y, x0, x1, py, py + 1, base, pitch);
          continue;
        }
        if (x0 < a) BlendRows(img, alpha, x, y, x0, a, py, py + 1, base, pitch);
        std::memcpy(base + static_cast<size_t>(py) * pitch + static_cast<size_t>(a) * 4,
                    img.At(a - x, py - y), static_cast<size_t>(b - a) * 4);
        if (b < x1) BlendRows(img, alpha, x, y, b, x1, py, py + 1, base, pitch);
      }
    };
  } else {
    rows = [&](int ya, int yb) { BlendRows(img, alpha, x, y, x0, x1, ya, yb, base, pitch); };
  }
  // A large picture (a background, a dimming veil) is shared out by rows over a few threads.
  if (static_cast<int64_t>(x1 - x0) * (y1 - y0) >= 160 * 1024) {
    RowPool::Get().Run(y1 - y0, [&](int a, int b) { rows(y0 + a, y0 + b); });
  } else {
    rows(y0, y1);
  }
}

void SdlDrawer::SetViewport(float canvas_w, float canvas_h, int out_w, int out_h) {
  canvas_w_ = canvas_w;
  canvas_h_ = canvas_h;
  out_w_ = out_w;
  out_h_ = out_h;
  scale_ = std::min(out_w / canvas_w, out_h / canvas_h);
  off_x_ = (out_w - canvas_w * scale_) / 2.f;
  off_y_ = (out_h - canvas_h * scale_) / 2.f;
}

SDL_FPoint SdlDrawer::ToPixel(float cx, float cy) const {
  return {off_x_ + (cx + canvas_w_ / 2.f) * scale_, off_y_ + (canvas_h_ / 2.f - cy) * scale_};
}

void SdlDrawer::ToCanvas(float px, float py, float& cx, float& cy) const {
  cx = (px - off_x_) / scale_ - canvas_w_ / 2.f;
  cy = canvas_h_ / 2.f - (py - off_y_) / scale_;
}

SDL_Texture* SdlDrawer::Upload(const Image& img) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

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

std::unordered_map<std::string, SdlDrawer::TextEntry>::iterator SdlDrawer::AddText(
    const std::string& key, const Image& img) {
  TextEntry entry;
  if (!img.empty()) {
    entry.texture = Upload(img);
    entry.w = img.w;
    entry.h = img.h;
  }
  return texts_.emplace(key, entry).first;
}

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
    if (texts_.count(key) || !seen.insert(key).second) continue;
    jobs.push_back({item.text, item.style, Opaque(item.color), pixel_scale});
    keys.push_back(std::move(key));
  }
  if (jobs.size() < 4) return;  // rasterised as they come
  std::vector<Image> images = RasteriseTexts(jobs);
  for (size_t i = 0; i < jobs.size(); ++i) AddText(keys[i], images[i]);
}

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

void SdlDrawer::ApplyClip(const ClipRect& clip) {
  if (!clip.enabled) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_FPoint tl = ToPixel(clip.left, clip.top);
  const SDL_FPoint br = ToPixel(clip.right, clip.bottom);
  SDL_Rect r{static_cast<int>(std::floor(tl.x)), static_cast<int>(std::floor(tl.y)),
             static_cast<int>(std::ceil(br.x - tl.x)), static_cast<int>(std::ceil(br.y - tl.y))};
  if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, &r);
}

namespace {

size_t Mix(size_t h, size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

size_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

}  // namespace

bool SdlDrawer::Drawn::Same(const Drawn& o) const {
  return hash == o.hash && bounds.x0 == o.bounds.x0 && bounds.y0 == o.bounds.y0 &&
         bounds.x1 == o.bounds.x1 && bounds.y1 == o.bounds.y1 && content == o.content &&
         LooksAlike(item, o.item);
}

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
    const float rw = hw * c + hh * s, rh = hw * s + hh * c;
    hw = rw;
    hh = rh;
  }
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

bool SdlDrawer::ClipExact(const DrawItem& item) const {
  if (!inexact_clip_ || item.kind == DrawItem::Kind::kSolid) return true;
  if (item.rotation != 0.f) return false;
  if (item.kind == DrawItem::Kind::kText) return true;
  if (item.sliced || (item.fill != FillMethod::kNone && item.fill_amount < 1.f)) return false;
  if (!item.sprite) return true;
  auto it = sprites_.find(*item.sprite);
  if (it == sprites_.end() || !it->second.img) return false;
  const Image& img = *it->second.img;
  const int pw = static_cast<int>(std::lround(item.w * scale_));
  const int ph = static_cast<int>(std::lround(item.h * scale_));
  // Copies drawn 1:1 clip exactly; a size the renderer stretches does not.
  if (pw == img.w && ph == img.h) return true;
  return prescale_ == Prescale::kAlways && pw > 0 && ph > 0 && pw <= 4096 && ph <= 4096;
}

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
    size_t k = j + 1, l = i + 1;
    while (k < now.size() && k - j <= kAhead && !was[i].Same(now[k])) ++k;
    while (l < was.size() && l - i <= kAhead && !was[l].Same(now[j])) ++l;
    const bool found_k = k < now.size() && k - j <= kAhead;
    const bool found_l = l < was.size() && l - i <= kAhead;
    if (found_k && (!found_l || k - j <= l - i)) {
      for (; j < k; ++j) add(now[j].bounds);
    } else if (found_l) {
      for (; i < l; ++i) add(was[i].bounds);
    } else {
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
  while (grown) {
    grown = false;
    // Overlapping boxes become one, and so do boxes whose union costs little more; at most a
    // few remain.
    for (size_t a = 0; a < boxes.size(); ++a) {
      for (size_t b = a + 1; b < boxes.size(); ++b) {
        const Box u = unite(boxes[a], boxes[b]);
        if (overlap(boxes[a], boxes[b]) ||
            area(u) <= (area(boxes[a]) + area(boxes[b])) * 5 / 4 + 4096) {
          boxes[a] = u;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
          b = a;
        }
      }
    }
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

void SdlDrawer::Draw(const DrawList& list) {
  ++frame_;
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
    drawn_.clear();
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, nullptr);
  PrescaleAll(list);
  RasteriseAll(list);

  texts_now_.assign(list.size(), nullptr);
  std::vector<Box> damage;
  bool whole = true;
  if (keeps_canvas_) {
    now_.resize(list.size());
    for (size_t n = 0; n < list.size(); ++n) {
      const DrawItem& item = list[n];
      Drawn& d = now_[n];
      d.item = item;
      d.item.sprite = d.item.text = nullptr;
      const std::string* content = ContentOf(item);
      d.content = content ? *content : std::string();
      if (item.kind == DrawItem::Kind::kText && item.text && !item.text->empty() &&
          item.color.a > 0.f) {
        texts_now_[n] = Text(item, scale_ * item.content_scale);
      }
      if (item.kind == DrawItem::Kind::kSprite && item.sprite) SpriteTexture(*item.sprite);
      d.bounds = Bounds(item, texts_now_[n]);
      d.clip_exact = ClipExact(item);
      size_t h = std::hash<std::string>()(d.content);
      for (float f : {item.cx, item.cy, item.w, item.h, item.rotation, item.color.r, item.color.g,
                      item.color.b, item.color.a, item.fill_amount}) {
        h = Mix(h, Bits(f));
      }
      d.hash = Mix(h, static_cast<size_t>(item.kind));
    }
    const bool same_view = !drawn_.empty() && drawn_scale_ == scale_ && drawn_off_x_ == off_x_ &&
                           drawn_off_y_ == off_y_ && drawn_w_ == out_w_ && drawn_h_ == out_h_;
    if (same_view) {
      damage = Damage(now_);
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
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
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
    for (const Box& box : damage) {
      const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      drawn_rects_.push_back(r);
      SDL_RenderSetClipRect(renderer_, &r);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderFillRect(renderer_, &r);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      for (size_t n = 0; n < list.size(); ++n) {
        const Box& b = now_[n].bounds;
        if (b.empty() || b.x0 >= box.x1 || box.x0 >= b.x1 || b.y0 >= box.y1 || box.y0 >= b.y1) {
          continue;
        }
        const Box c = ClipBox(list[n].clip);
        const SDL_Rect clip{std::max(c.x0, box.x0), std::max(c.y0, box.y0),
                            std::min(c.x1, box.x1) - std::max(c.x0, box.x0),
                            std::min(c.y1, box.y1) - std::max(c.y0, box.y0)};
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawOne(list[n], texts_now_[n]);
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (keeps_canvas_) drawn_.swap(now_);
  EvictText();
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

void SdlDrawer::DrawSolid(const DrawItem& item) {
  const SDL_Color c = ToSdl(item.color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FPoint tl = ToPixel(item.cx - item.w / 2, item.cy + item.h / 2);
  SDL_FRect r{tl.x, tl.y, item.w * scale_, item.h * scale_};
  SDL_RenderFillRectF(renderer_, &r);
}

bool SdlDrawer::PrescaledSize(const SDL_FRect& dst, const Image& img, int& pw, int& ph) {
  pw = static_cast<int>(std::lround(dst.w));
  ph = static_cast<int>(std::lround(dst.h));
  return pw > 0 && ph > 0 && (pw != img.w || ph != img.h) && pw <= 4096 && ph <= 4096;
}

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
    if (item.sliced && (img->slice_left || img->slice_right || img->slice_top || img->slice_bottom))
      continue;
    const SDL_FPoint tl = ToPixel(item.cx - item.w / 2, item.cy + item.h / 2);
    int pw = 0, ph = 0;
    if (!PrescaledSize(SDL_FRect{tl.x, tl.y, item.w * scale_, item.h * scale_}, *img, pw, ph))
      continue;
    std::string key = ScaledKey(*item.sprite, pw, ph);
    if (scaled_.count(key) || (prescale_ == Prescale::kSteady && !asked_before_.count(key)) ||
        !keys.insert(std::move(key)).second) {
      continue;
    }
    wanted.push_back({*item.sprite, img, pw, ph});
  }
  if (wanted.size() < 2) return;  // drawn as it comes
  std::vector<std::shared_ptr<const Image>> made = SpriteFactory::Get().ScaledAll(wanted);
  for (size_t i = 0; i < wanted.size(); ++i) {
    Scaled(wanted[i].name, *wanted[i].img, wanted[i].w, wanted[i].h, std::move(made[i]));
  }
}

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
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    const float rot = item.rotation * kPi / 180.f;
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
      const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
      verts.push_back(vertex(0.5f + dx * k, 0.5f + dy * k));
      if (i > 0) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
      }
    }
    SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
    return;
  }

  if (item.sliced && item.rotation == 0.f && item.fill == FillMethod::kNone &&
      (img->slice_left || img->slice_right || img->slice_top || img->slice_bottom)) {
    // Borders keep their size (times the content scale); the middle stretches.
    const float k = item.content_scale * scale_ / img->ppu;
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
    const int us[4] = {0, img->slice_left, img->w - img->slice_right, img->w};
    const int vs[4] = {0, img->slice_top, img->h - img->slice_bottom, img->h};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
        SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        if (SDL_Texture* piece = StretchedPiece(item, *img, src, dst)) {
          SDL_SetTextureColorMod(piece, c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(piece, c.a);
          SDL_RenderCopyF(renderer_, piece, nullptr, &dst);
        } else {
          SDL_RenderCopyF(renderer_, tex, &src, &dst);
        }
      }
    }
    return;
  }

  // Plain or linearly filled quad, possibly rotated.
  SDL_Rect src{0, 0, img->w, img->h};
  float w = item.w, h = item.h, shift_x = 0, shift_y = 0;
  if (item.fill == FillMethod::kHorizontal && amount < 1.f) {
    src.w = std::max(1, static_cast<int>(std::lround(img->w * amount)));
    if (item.fill_reverse) src.x = img->w - src.w;
    w = item.w * amount;
    shift_x = (item.fill_reverse ? 1.f : -1.f) * (item.w - w) / 2;
  } else if (item.fill == FillMethod::kVertical && amount < 1.f) {
    src.h = std::max(1, static_cast<int>(std::lround(img->h * amount)));
    if (!item.fill_reverse) src.y = img->h - src.h;  // fills from the bottom
    h = item.h * amount;
    shift_y = (item.fill_reverse ? 1.f : -1.f) * (item.h - h) / 2;
  }
  const float rot = item.rotation * kPi / 180.f;
  const float cx = item.cx + shift_x * std::cos(rot) - shift_y * std::sin(rot);
  const float cy = item.cy + shift_x * std::sin(rot) + shift_y * std::cos(rot);
  const SDL_FPoint tl = ToPixel(cx - w / 2, cy + h / 2);
  SDL_FRect dst{tl.x, tl.y, w * scale_, h * scale_};
  if (prescale_ != Prescale::kNever && item.rotation == 0.f && item.fill == FillMethod::kNone) {
    int pw = 0, ph = 0;
    if (PrescaledSize(dst, *img, pw, ph)) {
      if (TextEntry* scaled = Scaled(*item.sprite, *img, pw, ph)) {
        const SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                         pw, ph};
        if (target_ && c.r == 255 && c.g == 255 && c.b == 255) {
          BlendDirect(*scaled->pixels, scaled->opaque, d.x, d.y, c.a, &scaled->solid);
          return;
        }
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
    Copy(tex, sprite->opaque, c, &src, dst);
  } else {
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -item.rotation, nullptr, SDL_FLIP_NONE);
  }
}

SDL_FRect SdlDrawer::TextRect(const DrawItem& item, const TextEntry& e) const {
  // Placed by alignment inside the label's box, centred vertically.
  const float tw = e.w / scale_, th = e.h / scale_;  // canvas units
  float x = item.cx;
  if (item.style.align < 0) x = item.cx - item.w / 2 + tw / 2;
  if (item.style.align > 0) x = item.cx + item.w / 2 - tw / 2;
  const float rot = item.rotation * kPi / 180.f;
  const float dx = x - item.cx;
  const float cx = item.cx + dx * std::cos(rot), cy = item.cy + dx * std::sin(rot);
  const SDL_FPoint tl = ToPixel(cx - tw / 2, cy + th / 2);
  return SDL_FRect{std::round(tl.x), std::round(tl.y), static_cast<float>(e.w),
                   static_cast<float>(e.h)};
}

void SdlDrawer::DrawText(const DrawItem& item, TextEntry* e) {
  if (!item.text || item.text->empty()) return;
  if (!e || !e->texture) return;
  SDL_SetTextureAlphaMod(e->texture, Byte(item.color.a));
  const SDL_FRect dst = TextRect(item, *e);
  if (item.rotation == 0.f) {
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, -item.rotation, nullptr, SDL_FLIP_NONE);
  }
}

}  // namespace render
