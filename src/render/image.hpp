#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/draw_list.hpp"

// CPU images and the painter that draws the game's procedural art into them (anti-aliased
// shapes, gradients, text). Straight (not premultiplied) RGBA, 8 bits a channel, y downwards.
namespace render {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // w * h * 4
  // 9-slice borders in pixels (0: the image is stretched whole).
  int slice_left = 0, slice_top = 0, slice_right = 0, slice_bottom = 0;
  // Pixels per canvas unit: art drawn at twice its size stays sharp on large windows.
  float ppu = 1.f;

  Image() = default;
  Image(int width, int height);
  bool empty() const { return w <= 0 || h <= 0; }
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  bool sliced() const { return slice_left || slice_top || slice_right || slice_bottom; }
  void SetSlice(int l, int t, int r, int b) {
    slice_left = l, slice_top = t, slice_right = r, slice_bottom = b;
  }
};

struct Pt {
  float x, y;
};

// A solid colour or a two-stop gradient (linear between two points, or radial from a centre).
struct Paint {
  enum class Kind { kSolid, kLinear, kRadial };
  Kind kind = Kind::kSolid;
  Rgba c0, c1;
  float x0 = 0, y0 = 0, x1 = 0,
        y1 = 0;  // linear: from (x0,y0) to (x1,y1); radial: centre, radius x1

  Paint() = default;
  Paint(Rgba c) : c0(c), c1(c) {}  // NOLINT: a colour is a paint
  static Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
  static Paint Vertical(float top, Rgba c_top, float bottom, Rgba c_bottom) {
    return Linear(0, top, c_top, 0, bottom, c_bottom);
  }
  static Paint Radial(float cx, float cy, float radius, Rgba inner, Rgba outer);
  Rgba At(float x, float y) const;
};

Rgba Hex(uint32_t rrggbb, float alpha = 1.f);
Rgba Mix(Rgba a, Rgba b, float t);

enum class FontFace { kRegular, kBold, kSymbol, kSymbolBold };

// While one exists on a thread, painters there on a picture `height` rows tall paint only rows
// [y0, y1) of it: one slow sprite painted in bands on several threads, each band's pixels the
// same as when painted whole (every operation but the drop shadow works pixel by pixel).
class PaintBand {
 public:
  PaintBand(int height, int y0, int y1);
  ~PaintBand();
  PaintBand(const PaintBand&) = delete;
  PaintBand& operator=(const PaintBand&) = delete;
  // Whether a painter on this thread did something a band cannot (a drop shadow reads rows
  // outside it): the picture must then be painted whole.
  static bool Broken();
};

class Painter {
 public:
  explicit Painter(Image& image);

  void Clear(Rgba color);
  void FillRect(float x, float y, float w, float h, const Paint& paint);
  void FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
  void StrokeRoundRect(float x, float y, float w, float h, float radius, float width,
                       const Paint& paint);
  void FillCircle(float cx, float cy, float r, const Paint& paint);
  void StrokeCircle(float cx, float cy, float r, float width, const Paint& paint);
  void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
  // Filled ring sector between angles (degrees, 0 = right, counter-clockwise on screen).
  void FillArc(float cx, float cy, float r_outer, float r_inner, float a0, float a1,
               const Paint& paint);
  void FillPolygon(const std::vector<Pt>& points, const Paint& paint);
  void FillStar(float cx, float cy, float r_outer, float r_inner, int points, float rotation_deg,
                const Paint& paint);
  void Line(float x0, float y0, float x1, float y1, float width, const Paint& paint);
  // Text in one style; (x, y) is the anchor: align -1 left, 0 centre, 1 right of x; y the
  // vertical centre of the line. Returns the drawn width.
  float Text(const std::string& utf8, float x, float y, float size, Rgba color, int align = 0,
             FontFace face = FontFace::kBold, float outline = 0.f, Rgba outline_color = {});
  // Draws another image with its top-left at (x, y), scaled to (w, h), tinted.
  void Blit(const Image& src, float x, float y, float w, float h, Rgba tint = {});
  // Gaussian-like blur of the alpha of a copy, tinted and drawn under the current content:
  // a soft drop shadow for everything painted so far.
  void DropShadow(float dx, float dy, float radius, Rgba color);

  // Lower-level: blend `color` with coverage `cov` (0..1) into pixel (x, y).
  void Blend(int x, int y, Rgba color, float cov);

 private:
  template <class Sdf>
  void FillSdf(float x0, float y0, float x1, float y1, const Paint& paint, Sdf sdf);
  Image& img_;
  int band_y0_ = 0, band_y1_ = 1 << 30;  // the rows painted (see PaintBand)
};

// A resized copy: area-averaged when shrinking (no aliasing), bilinear when growing.
Image Resize(const Image& src, int w, int h);
// Rows [y_begin, y_end) of Resize(src, out.w, out.h), into `out` (cleared): a large copy made in
// bands on several threads is the same copy.
void ResizeRows(const Image& src, Image& out, int y_begin, int y_end);

// Every pixel fully opaque: such an image can be copied instead of blended.
bool IsOpaque(const Image& img);

// Measures text in a face at a pixel size (width, height of one line).
float TextWidth(const std::string& utf8, float size, FontFace face);

// Loads a PNG or other image file through SDL_image; empty on failure.
Image LoadImageFile(const std::string& path);
// Writes a PNG; false on failure.
bool SavePng(const Image& image, const std::string& path);

}  // namespace render
