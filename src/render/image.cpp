/*
 * Paints shapes, text and other pictures into RGBA images in memory, and resizes, loads and saves
 * those images. A shape becomes a signed distance function (negative inside) handed to FillSdf,
 * which turns distance into edge coverage, asks the Paint for a colour and writes through Blend;
 * Text rasterises a picture that Blit samples into the same Blend. A thread-local band, read when
 * a Painter is built, limits the rows it writes, so the band must exist before the painter.
 * DropShadow needs the whole picture and marks the band broken instead.
 */
#include "render/image.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "render/fonts.hpp"

namespace render {

namespace {
constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) {
  return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// b / 255.f for every byte b, the same floats as the division.
const float* UnitOfByte() {
  // Filled on the first call; C++ makes the initialisation of a function static thread-safe, so
  // painters on several threads can share the table.
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = static_cast<float>(b) / 255.f;
    return t;
  }();
  return table.data();
}

// std::lround of a channel value in [0, 255], without the library call: the sum is exact in a
// double, and truncating it is rounding half away from zero. Painting calls this for every pixel.
uint8_t RoundByte(float v) {
  return v > 0.f ? static_cast<uint8_t>(static_cast<long>(static_cast<double>(v) + 0.5)) : 0;
}

// Signed distance from a point to a rounded box centred on the origin, with half sizes hx, hy. The
// box is shrunk by r and the distance to it reduced by r, which rounds the corners. With hx 10, hy
// 5, r 2, the point (12, 0) gives qx 4, qy -3 and so 4 - 2 = 2 outside; the centre gives -3 - 2 =
// -5.
float SdRoundBox(float px, float py, float hx, float hy, float r) {
  const float qx = std::fabs(px) - hx + r;
  const float qy = std::fabs(py) - hy + r;
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Distance to the nearest point of the segment a-b: h is the projection along it, clamped so that
// points beyond an end measure to that end. A segment of no length counts as the point a.
float SdSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
  const float denom = bax * bax + bay * bay;
  const float h = denom > 0 ? Clamp01((pax * bax + pay * bay) / denom) : 0.f;
  const float dx = pax - bax * h, dy = pay - bay * h;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

namespace {
// The row limit of the current thread; height -1 means that none is set.
struct Band {
  int height = -1, y0 = 0, y1 = 0;
  bool broken = false;
};
thread_local Band t_band;
}  // namespace

PaintBand::PaintBand(int height, int y0, int y1) {
  t_band = {height, y0, y1, false};
}

// Clears the slot rather than bringing back an earlier band, so keep to one band at a time on a
// thread.
PaintBand::~PaintBand() {
  t_band = {};
}

// Ask while the band still exists: both its constructor and its destructor reset the flag.
bool PaintBand::Broken() {
  return t_band.broken;
}

Painter::Painter(Image& image) : img_(image) {
  // Matching on height lets helper pictures of another height, made while a band is set, be
  // painted in full.
  if (t_band.height >= 0 && image.h == t_band.height) {
    band_y0_ = t_band.y0;
    band_y1_ = t_band.y1;
  }
}

// Negative sizes become 0 and the pixels start as transparent black. The members w and h are
// declared before rgba, so they are already set when its size is computed from them.
Image::Image(int width, int height)
    : w(std::max(0, width)), h(std::max(0, height)), rgba(static_cast<size_t>(w) * h * 4, 0) {}

Paint Paint::Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
  Paint p;
  p.kind = Kind::kLinear;
  p.c0 = c0, p.c1 = c1, p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
  return p;
}

Paint Paint::Radial(float cx, float cy, float radius, Rgba inner, Rgba outer) {
  Paint p;
  p.kind = Kind::kRadial;
  p.c0 = inner, p.c1 = outer, p.x0 = cx, p.y0 = cy, p.x1 = radius;
  return p;
}

// Does not clamp t; Paint::At does so before calling.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba Paint::At(float x, float y) const {
  switch (kind) {
    case Kind::kSolid:
      return c0;
    case Kind::kLinear: {
      const float dx = x1 - x0, dy = y1 - y0;
      const float len2 = dx * dx + dy * dy;
      // Projects the point onto the gradient's axis: from (0, 10) to (0, 30), a point at y 15
      // gives 5 * 20 / 400 = 0.25. Ends that coincide give c0 everywhere instead of dividing by
      // zero.
      const float t = len2 > 0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0.f;
      return Mix(c0, c1, t);
    }
    case Kind::kRadial: {
      const float d = std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0));
      // A radius of zero or less paints the outer colour everywhere.
      return Mix(c0, c1, x1 > 0 ? Clamp01(d / x1) : 1.f);
    }
  }
  return c0;
}

// Takes red from the high byte: 0xFF8000 gives red 1, green 128 / 255 = 0.502, blue 0.
Rgba Hex(uint32_t rrggbb, float alpha) {
  return {((rrggbb >> 16) & 0xFF) / 255.f, ((rrggbb >> 8) & 0xFF) / 255.f, (rrggbb & 0xFF) / 255.f,
          alpha};
}

// Source-over blending on straight alpha. Pixels outside the image or the band are dropped here,
// so callers may pass any coordinates.
void Painter::Blend(int x, int y, Rgba c, float cov) {
  if (x < 0 || y < band_y0_ || x >= img_.w || y >= img_.h || y >= band_y1_) return;
  const float sa = Clamp01(c.a * cov);
  // Also keeps the division below valid: with sa above 0, oa is above 0 too.
  if (sa <= 0.f) return;
  uint8_t* p = img_.At(x, y);
  const float* unit = UnitOfByte();
  const float da = unit[p[3]];
  const float oa = sa + da * (1.f - sa);
  auto ch = [&](float s, uint8_t d) {
    // Colours are weighted by their alpha and divided by the resulting alpha, as the image is not
    // premultiplied. White at half coverage over opaque black gives 127.5, stored as 128; over an
    // empty pixel it stays full white with alpha 128.
    const float v = (s * sa + unit[d] * da * (1.f - sa)) / oa;
    return RoundByte(Clamp01(v) * 255.f);
  };
  p[0] = ch(c.r, p[0]);
  p[1] = ch(c.g, p[1]);
  p[2] = ch(c.b, p[2]);
  p[3] = RoundByte(Clamp01(oa) * 255.f);
}

// Paints where sdf is below half a pixel, within the given bounds widened by a pixel for the soft
// edge. Each pixel depends only on its own centre, so clipping the rows to a band does not change
// the ones that are painted.
template <class Sdf>
void Painter::FillSdf(float x0, float y0, float x1, float y1, const Paint& paint, Sdf sdf) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max({0, static_cast<int>(std::floor(y0)) - 1, band_y0_});
  const int ix1 = std::min(img_.w - 1, static_cast<int>(std::ceil(x1)) + 1);
  // The bounds here are inclusive, hence the -1 on the exclusive image and band ends.
  const int iy1 = std::min({img_.h - 1, static_cast<int>(std::ceil(y1)) + 1, band_y1_ - 1});
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Coverage falls from 1 to 0 across one pixel around the edge: distance -0.5 gives 1, 0
      // gives 0.5 and 0.5 gives 0.
      const float cov = Clamp01(0.5f - sdf(px, py));
      if (cov > 0.f) Blend(x, y, paint.At(px, py), cov);
    }
  }
}

// Overwrites instead of blending, so a transparent colour erases. Channels must lie in 0..1, and
// they are truncated: 0.5 becomes 127, where Blend would round to 128.
void Painter::Clear(Rgba c) {
  for (int y = std::max(0, band_y0_); y < std::min(img_.h, band_y1_); ++y) {
    for (int x = 0; x < img_.w; ++x) {
      uint8_t* p = img_.At(x, y);
      p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255), p[3] = static_cast<uint8_t>(c.a * 255);
    }
  }
}

void Painter::FillRect(float x, float y, float w, float h, const Paint& paint) {
  FillRoundRect(x, y, w, h, 0.f, paint);
}

void Painter::FillRoundRect(float x, float y, float w, float h, float r, const Paint& paint) {
  const float cx = x + w / 2, cy = y + h / 2, hx = w / 2, hy = h / 2;
  // A radius beyond half the shorter side would break the distance formula; a 40 by 20 box with
  // radius 50 gets 10 and becomes a pill.
  r = std::min({r, hx, hy});
  FillSdf(x, y, x + w, y + h, paint,
          [=](float px, float py) { return SdRoundBox(px - cx, py - cy, hx, hy, r); });
}

void Painter::StrokeRoundRect(float x, float y, float w, float h, float r, float width,
                              const Paint& paint) {
  const float cx = x + w / 2, cy = y + h / 2, hx = w / 2, hy = h / 2;
  r = std::min({r, hx, hy});
  FillSdf(x - width, y - width, x + w + width, y + h + width, paint, [=](float px, float py) {
    // The absolute distance to the outline makes a band centred on it: width 4 covers 2 pixels
    // inside and 2 outside.
    return std::fabs(SdRoundBox(px - cx, py - cy, hx, hy, r)) - width / 2;
  });
}

void Painter::FillCircle(float cx, float cy, float r, const Paint& paint) {
  FillSdf(cx - r, cy - r, cx + r, cy + r, paint, [=](float px, float py) {
    return std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r;
  });
}

void Painter::StrokeCircle(float cx, float cy, float r, float width, const Paint& paint) {
  const float o = r + width;
  FillSdf(cx - o, cy - o, cx + o, cy + o, paint, [=](float px, float py) {
    return std::fabs(std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r) - width / 2;
  });
}

void Painter::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
  // Approximate distance: scale the radial distance by the local radius.
  FillSdf(cx - rx, cy - ry, cx + rx, cy + ry, paint, [=](float px, float py) {
    const float nx = (px - cx) / rx, ny = (py - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    // The centre has no direction to measure along, and k would divide by zero below.
    if (k == 0.f) return -std::min(rx, ry);
    const float gx = nx / rx, gy = ny / ry;
    // The length of k's gradient, which turns k - 1 into pixels. With rx 10, a point 11 to the
    // right has k 1.1 and gradient 0.1, so its distance is 1.
    const float grad = std::sqrt(gx * gx + gy * gy) / k;
    return (k - 1.f) / std::max(grad, 1e-6f);
  });
}

void Painter::FillArc(float cx, float cy, float ro, float ri, float a0, float a1,
                      const Paint& paint) {
  const float mid = (ro + ri) / 2, half = (ro - ri) / 2;
  auto norm = [](float a) {
    while (a < 0) a += 360.f;
    while (a >= 360.f) a -= 360.f;
    return a;
  };
  const float span = a1 - a0;
  FillSdf(cx - ro, cy - ro, cx + ro, cy + ro, paint, [=](float px, float py) {
    const float dx = px - cx, dy = cy - py;  // screen y down; angles counter-clockwise
    const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - mid) - half;
    if (span >= 360.f) return d;
    // Angles are taken relative to a0, so a sector may cross 0 degrees: from 350 to 380 the span
    // is 20, and a pixel at 5 degrees gives -345, normalised to 15, which is inside.
    const float a = norm(std::atan2(dy, dx) * 180.f / kPi - a0);
    // Distance 1 means no coverage, so the straight sides are cut hard while the curved edges stay
    // smooth.
    return a <= span ? d : std::max(d, 1.f);
  });
}

void Painter::FillPolygon(const std::vector<Pt>& pts, const Paint& paint) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (const auto& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // The distance is that to the nearest edge, made negative inside by the even-odd rule, so areas
  // that a self-crossing outline encloses twice stay empty. Each pixel visits every edge.
  FillSdf(x0, y0, x1, y1, paint, [&](float px, float py) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      d = std::min(d, SdSegment(px, py, pts[j].x, pts[j].y, pts[i].x, pts[i].y));
      // Counts edges crossed by a ray to the right. The two ends must lie on different sides of
      // py, which skips horizontal edges and so avoids a zero divisor, and counts a shared vertex
      // consistently.
      if ((pts[i].y > py) != (pts[j].y > py) &&
          px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
        inside = !inside;
      }
    }
    return inside ? -d : d;
  });
}

void Painter::FillStar(float cx, float cy, float ro, float ri, int points, float rot,
                       const Paint& paint) {
  std::vector<Pt> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? ro : ri;
    // The -90 puts the first tip at the top, as y runs downwards. Tips and notches alternate: five
    // points give ten vertices 36 degrees apart.
    const float a = (rot - 90.f + 180.f * i / points) * kPi / 180.f;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  FillPolygon(pts, paint);
}

// Distance to a segment gives round ends, and a line of no length paints a dot.
void Painter::Line(float x0, float y0, float x1, float y1, float width, const Paint& paint) {
  const float pad = width;
  FillSdf(std::min(x0, x1) - pad, std::min(y0, y1) - pad, std::max(x0, x1) + pad,
          std::max(y0, y1) + pad, paint,
          [=](float px, float py) { return SdSegment(px, py, x0, y0, x1, y1) - width / 2; });
}

float Painter::Text(const std::string& utf8, float x, float y, float size, Rgba color, int align,
                    FontFace face, float outline, Rgba outline_color) {
  TextStyle style;
  style.size = size;
  style.bold = face == FontFace::kBold || face == FontFace::kSymbolBold;
  if (outline > 0) {
    style.outline = outline_color;
    style.outline_width = outline;
  }
  // Symbol glyphs fall back per codepoint, so the face only decides the weight.
  Image t = RasteriseText(utf8, style, color, 1.f);
  if (t.empty()) return 0.f;
  float left = x;
  if (align == 0) left = x - t.w / 2.f;
  if (align > 0) left = x - t.w;
  // Whole-pixel positions at the picture's own size make Blit's samples fall exactly on source
  // pixels, which keeps the glyphs sharp.
  Blit(t, std::round(left), std::round(y - t.h / 2.f), static_cast<float>(t.w),
       static_cast<float>(t.h));
  return static_cast<float>(t.w);
}

// Samples four neighbours per target pixel, so strong shrinking skips source pixels; Resize
// averages them instead.
void Painter::Blit(const Image& src, float x, float y, float w, float h, Rgba tint) {
  if (src.empty() || w <= 0 || h <= 0) return;
  const int ix0 = std::max(0, static_cast<int>(std::floor(x)));
  const int iy0 = std::max({0, static_cast<int>(std::floor(y)), band_y0_});
  const int ix1 = std::min(img_.w, static_cast<int>(std::ceil(x + w)));
  const int iy1 = std::min({img_.h, static_cast<int>(std::ceil(y + h)), band_y1_});
  const float sx = src.w / w, sy = src.h / h;
  for (int ty = iy0; ty < iy1; ++ty) {
    for (int tx = ix0; tx < ix1; ++tx) {
      // Bilinear sample at the pixel centre.
      const float fx = (tx + 0.5f - x) * sx - 0.5f, fy = (ty + 0.5f - y) * sy - 0.5f;
      const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
      const float ax = fx - x0, ay = fy - y0;
      float acc[4] = {0, 0, 0, 0};
      float wsum = 0;
      for (int k = 0; k < 4; ++k) {
        const int qx = x0 + (k & 1), qy = y0 + (k >> 1);
        // Neighbours beyond the source count as transparent, which softens the edges when growing:
        // at double size, the outermost pixel in a row gets weight 0.75.
        if (qx < 0 || qy < 0 || qx >= src.w || qy >= src.h) continue;
        const float wgt = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
        const uint8_t* p = src.At(qx, qy);
        // Weighting colour by alpha keeps the colour of transparent pixels from bleeding into the
        // edges.
        const float a = p[3] / 255.f * wgt;
        acc[0] += p[0] / 255.f * a, acc[1] += p[1] / 255.f * a, acc[2] += p[2] / 255.f * a;
        acc[3] += a;
        wsum += wgt;
      }
      if (acc[3] <= 0.f || wsum <= 0.f) continue;
      Rgba c{acc[0] / acc[3] * tint.r, acc[1] / acc[3] * tint.g, acc[2] / acc[3] * tint.b, tint.a};
      Blend(tx, ty, c, acc[3]);
    }
  }
}

// Blurs the alpha of the whole picture, builds a shadow picture from it, then puts the earlier
// content back on top.
void Painter::DropShadow(float dx, float dy, float radius, Rgba color) {
  // The blur would read rows that this band's painter has not painted, so the caller is told to
  // paint the picture whole.
  if (band_y0_ > 0 || band_y1_ < img_.h) t_band.broken = true;
  const int w = img_.w, h = img_.h;
  std::vector<float> a(static_cast<size_t>(w) * h), tmp(a.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a[y * w + x] = img_.At(x, y)[3] / 255.f;
  // Three box blurs approximate a Gaussian.
  const int r = std::max(1, static_cast<int>(radius / 2));
  for (int pass = 0; pass < 3; ++pass) {
    // Each blur runs along rows into tmp, then along columns back into a, costing two strips per
    // pixel instead of a square. Radius 8 gives r 4: a window of 9 pixels, reaching 12 after three
    // passes.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float s = 0;
        int n = 0;
        for (int k = -r; k <= r; ++k) {
          const int xx = x + k;
          if (xx >= 0 && xx < w) s += a[y * w + xx];
          // Counts positions outside the picture too, so the shadow fades towards the borders.
          ++n;
        }
        tmp[y * w + x] = s / n;
      }
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float s = 0;
        int n = 0;
        for (int k = -r; k <= r; ++k) {
          const int yy = y + k;
          if (yy >= 0 && yy < h) s += tmp[yy * w + x];
          ++n;
        }
        a[y * w + x] = s / n;
      }
    }
  }
  Image shadow(w, h);
  const int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Reads backwards to shift forwards: with dx 3, pixel 10 takes the alpha of pixel 7.
      const int sx = x - ox, sy = y - oy;
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      uint8_t* p = shadow.At(x, y);
      p[0] = static_cast<uint8_t>(color.r * 255), p[1] = static_cast<uint8_t>(color.g * 255);
      p[2] = static_cast<uint8_t>(color.b * 255);
      p[3] = static_cast<uint8_t>(Clamp01(a[sy * w + sx] * color.a) * 255);
    }
  }
  // Current content over the shadow.
  Image top = img_;
  // The image keeps what it is besides its pixels: its density and its 9-slice borders.
  shadow.ppu = top.ppu;
  shadow.SetSlice(top.slice_left, top.slice_top, top.slice_right, top.slice_bottom);
  img_ = shadow;
  Blit(top, 0, 0, static_cast<float>(w), static_cast<float>(h));
}

void ResizeRows(const Image& src, Image& out, int y_begin, int y_end) {
  const int w = out.w, h = out.h;
  if (src.empty() || w <= 0 || h <= 0) return;
  if (w > src.w || h > src.h) {
    // Grown: sampled bilinearly, each pixel on its own, so a band is those rows of the whole.
    PaintBand band(h, y_begin, y_end);
    // The painter picks up the band as it is built, and out.h equals the band's height, so rows
    // outside the band stay untouched.
    Painter(out).Blit(src, 0, 0, static_cast<float>(w), static_cast<float>(h));
    return;
  }
  const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
  // Each output column's source columns and their weights, the same for every row.
  std::vector<int> first(static_cast<size_t>(w) + 1);
  std::vector<float> weights;
  // Weights are the overlap of source and output columns. Shrinking 5 columns to 2 gives sx 2.5:
  // column 0 gets 1, 1, 0.5 and column 1 gets 0.5, 1, 1, with first holding 0, 3, 6.
  for (int x = 0; x < w; ++x) {
    const float x0 = x * sx, x1 = (x + 1) * sx;
    first[static_cast<size_t>(x)] = static_cast<int>(weights.size());
    for (int xx = static_cast<int>(x0); xx < std::min(src.w, static_cast<int>(std::ceil(x1)));
         ++xx) {
      weights.push_back(std::min(x1, xx + 1.f) - std::max(x0, static_cast<float>(xx)));
    }
  }
  first[static_cast<size_t>(w)] = static_cast<int>(weights.size());
  for (int y = y_begin; y < y_end; ++y) {
    const float y0 = y * sy, y1 = (y + 1) * sy;
    const int yy_end = std::min(src.h, static_cast<int>(std::ceil(y1)));
    for (int x = 0; x < w; ++x) {
      // Must stay the same expression as the start in the weights loop, or the weights would apply
      // to the wrong columns.
      const int xx0 = static_cast<int>(x * sx);
      const float* wx = weights.data() + first[static_cast<size_t>(x)];
      const int n = first[static_cast<size_t>(x) + 1] - first[static_cast<size_t>(x)];
      float acc[4] = {0, 0, 0, 0}, area = 0;
      for (int yy = static_cast<int>(y0); n > 0 && yy < yy_end; ++yy) {
        const float wy = std::min(y1, yy + 1.f) - std::max(y0, static_cast<float>(yy));
        const uint8_t* p = src.At(xx0, yy);
        for (int i = 0; i < n; ++i, p += 4) {
          const float wgt = wx[i] * wy;
          const float a = p[3] * wgt;
          acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a;
          area += wgt;
        }
      }
      uint8_t* o = out.At(x, y);
      // Fully transparent results are not written, which is why out must arrive cleared.
      if (acc[3] > 0) {
        o[0] = RoundByte(acc[0] / acc[3]);
        o[1] = RoundByte(acc[1] / acc[3]);
        o[2] = RoundByte(acc[2] / acc[3]);
        // Alpha is averaged over the whole area, transparent parts included, while colour above is
        // averaged by alpha alone.
        o[3] = RoundByte(acc[3] / std::max(area, 1e-6f));
      }
    }
  }
}

Image Resize(const Image& src, int w, int h) {
  Image out(w, h);
  // Keeps the size in canvas units: 200 pixels at density 2 shrunk to 100 get density 1. Only the
  // width counts.
  out.ppu = src.ppu * (src.w > 0 ? static_cast<float>(w) / src.w : 1.f);
  ResizeRows(src, out, 0, h);
  return out;
}

bool IsOpaque(const Image& img) {
  // An empty image has no pixels to copy and counts as not opaque.
  if (img.empty()) return false;
  for (size_t i = 3; i < img.rgba.size(); i += 4) {
    if (img.rgba[i] != 255) return false;
  }
  return true;
}

// Picks the weight as Painter::Text does, so that both lay out the same style.
float TextWidth(const std::string& utf8, float size, FontFace face) {
  TextStyle style;
  style.size = size;
  style.bold = face == FontFace::kBold || face == FontFace::kSymbolBold;
  return MeasureText(utf8, style).w;
}

Image LoadImageFile(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  // RGBA32 is SDL's name for bytes in the order R, G, B, A on any machine, which is the layout of
  // Image.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!conv) return {};
  Image img(conv->w, conv->h);
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    // Rows are copied one by one because a surface's pitch may be larger than its width in bytes.
    const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
    std::copy(row, row + conv->w * 4, img.At(0, y));
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return img;
}

bool SavePng(const Image& image, const std::string& path) {
  if (image.empty()) return false;
  // The surface borrows the image's pixels without copying, so freeing it leaves them alone; the
  // const_cast serves only to let SDL read them.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.w, image.h,
                                         32, image.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace render
