#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "render/draw_list.hpp"
#include "render/image.hpp"

namespace render {

// `n` pixels from `s` blended "over" `d` (the pixel's alpha times `alpha`), rounded to nearest,
// or with `as_sdl` exactly as SDL's own 1:1 blits round; with `uniform`, every source pixel is
// that one and `s` is not read: the same bytes.
void BlendPixels(const uint8_t* s, uint8_t* d, int n, uint8_t alpha,
                 const uint32_t* uniform = nullptr, bool as_sdl = false);

// Draws a DrawList through any SDL_Renderer (window or software), with cached textures for
// sprites and for laid-out text.
class SdlDrawer {
 public:
  // How sprites drawn at another size than their own reach the output: stretched by the
  // renderer, or as copies resized once (shared through the sprite factory) and drawn 1:1.
  enum class Prescale {
    kNever,
    // Sizes drawn in two frames running: a window, where a scale tween must not resize a
    // large sprite every frame.
    kSteady,
    // Every size: the software renderer behind screenshots, whose stretching is slow and coarse.
    kAlways,
  };
  explicit SdlDrawer(SDL_Renderer* renderer, Prescale prescale = Prescale::kNever);
  ~SdlDrawer();
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Fits the canvas into the output, centred, with uniform scale.
  void SetViewport(float canvas_w, float canvas_h, int out_w, int out_h);
  void Draw(const DrawList& list);
  // The output keeps what the last Draw left on it (a kept canvas): Draw then redraws only the
  // pixels where the new list looks different from the last one, clipped there.
  void SetKeepsCanvas(bool keeps) { keeps_canvas_ = keeps; }
  // The canvas lost its pixels (a new texture, exposed window): the next Draw draws them all.
  void Invalidate() { drawn_.clear(); }
  // Whether the last Draw changed any pixel, and where (output pixels).
  bool drew() const { return !drawn_rects_.empty(); }
  const std::vector<SDL_Rect>& drawn_rects() const { return drawn_rects_; }
  // The surface behind a software renderer: pre-scaled sprites are then blended onto it
  // directly, which is several times faster than SDL's per-pixel blitter.
  void SetDirectTarget(SDL_Surface* surface) { target_ = surface; }

  // Canvas point of an output pixel (for pointer events).
  void ToCanvas(float px, float py, float& cx, float& cy) const;
  float scale() const { return scale_; }

 private:
  // Where a picture's pixels are opaque and where they are not drawn at all, so that the
  // software target copies the first and skips the second instead of blending them.
  struct Cover {
    // Per row: the columns that are not fully transparent [lo, hi), and its longest run of
    // opaque ones [a, b).
    struct Row {
      int lo = 0, hi = 0, a = 0, b = 0;
    };
    std::vector<Row> rows;
    // Every pixel is `colour` (its bytes as they lie in memory): blended with no reads of it.
    bool uniform = false;
    uint32_t colour = 0;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t last_used = 0;
    std::shared_ptr<const Image> pixels;  // pre-scaled copies, and text for the software target
    bool opaque = false;
    Cover cover;  // of `pixels`, for the software target
  };
  struct SpriteEntry {
    SDL_Texture* texture = nullptr;
    const Image* img = nullptr;
    bool opaque = false;
    Cover cover;  // of `img`, for the software target
  };
  // Output pixels [x0, x1) × [y0, y1).
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };
  // A picture drawn 1:1 onto the software target, kept until the next item SDL draws or the
  // end of the frame, so that a run of them is drawn in one pass over bands of rows.
  struct Blit {
    const uint8_t* px = nullptr;  // the source pixel at (x, y); null: `colour` is filled in
    int stride = 0;               // source bytes a row
    int x = 0, y = 0;
    Box box;  // the output pixels drawn: the picture cut by the clip and the output
    uint8_t alpha = 255;
    bool opaque = false;  // every source pixel is
    const Cover* cover = nullptr;
    uint32_t colour = 0;
    bool as_sdl = false;  // rounded as SDL's own blits
  };
  // What one item of a drawn list covered, to tell later frames where they differ.
  struct Drawn {
    DrawItem item;  // name and text pointers cleared
    std::string content;
    size_t hash = 0;
    Box bounds;
    // Its pixels inside any clip rectangle are those it draws unclipped (false for stretched
    // copies through SDL's software blitter, whose clipping moves the sampling).
    bool clip_exact = true;
    bool Same(const Drawn& o) const;
  };
  SDL_Texture* Upload(const Image& img);
  const SpriteEntry* SpriteTexture(const std::string& name);
  const Cover* SpriteCover(const std::string& name);
  // `made`: the copy when it was made already (see PrescaleAll).
  TextEntry* Scaled(const std::string& name, const Image& img, int w, int h,
                    std::shared_ptr<const Image> made = nullptr);
  // The pixel size of the resized copy a sprite drawn over `dst` is drawn from; false when it is
  // drawn as it is.
  static bool PrescaledSize(const SDL_FRect& dst, const Image& img, int& pw, int& ph);
  // Makes the resized copies this list's first draw needs all at once, over worker threads,
  // instead of one by one as its items come.
  void PrescaleAll(const DrawList& list);
  // The software target: a sliced sprite's piece `src` stretched once to `dst`'s size, drawn
  // 1:1 after (null: stretch it as it is drawn).
  TextEntry* StretchedPiece(const DrawItem& item, const Image& img, const SDL_Rect& src,
                            const SDL_FRect& dst);
  // Draws a texture whose pixels may all be opaque: copied when the item is too, else blended.
  void Copy(SDL_Texture* texture, bool opaque, const SDL_Color& c, const SDL_Rect* src,
            const SDL_FRect& dst);
  // Blends `img` (or its w × h part from `px` on, rows `stride` bytes apart) onto the software
  // target at (x, y), as SDL would, inside the clip.
  // `as_sdl`: rounded as SDL's blits do (what it would have drawn, drawn here).
  void BlendDirect(const Image& img, bool opaque, int x, int y, uint8_t alpha,
                   const Cover* cover = nullptr, bool as_sdl = false);
  void BlendDirect(const uint8_t* px, int stride, int w, int h, bool opaque, int x, int y,
                   uint8_t alpha, const Cover* cover, bool as_sdl);
  // Fills output pixels with `colour` as SDL's clear would.
  void FillDirect(const Box& box, uint32_t colour);
  // Draws the blits waiting (after what SDL has waiting): before SDL draws, and at the end.
  // With `next`, the box SDL draws in next: only its rows are drawn before this returns, the
  // others on worker threads meanwhile, until WaitBlits (which the next flush calls first).
  void FlushBlits(const Box* next = nullptr);
  void WaitBlits();
  // Before SDL draws a sprite: the blits under it are drawn first, the others meanwhile.
  void FlushBlitsBefore(const DrawItem& item);
  static void BlitRows(const Blit& b, int ya, int yb, uint8_t* base, int pitch);
  static Cover CoverOf(const Image& img);
  TextEntry* Text(const DrawItem& item, float pixel_scale);
  std::unordered_map<std::string, TextEntry>::iterator AddText(const std::string& key,
                                                               const Image& img);
  // Rasterises the texts this list's draw has not met yet all at once, over threads.
  void RasteriseAll(const DrawList& list);
  void DrawSprite(const DrawItem& item);
  void DrawText(const DrawItem& item, TextEntry* e);
  SDL_FRect TextRect(const DrawItem& item, const TextEntry& e) const;
  void DrawOne(const DrawItem& item, TextEntry* text);
  // Pixels the item may touch, conservatively; with `e` its laid-out text.
  Box Bounds(const DrawItem& item, const TextEntry* e) const;
  bool ClipExact(const DrawItem& item) const;
  Box ClipBox(const ClipRect& clip) const;
  // Where the new records differ from the drawn ones: a few boxes, none when alike.
  std::vector<Box> Damage(const std::vector<Drawn>& now) const;
  void DrawSolid(const DrawItem& item);
  void ApplyClip(const ClipRect& clip);
  SDL_FPoint ToPixel(float cx, float cy) const;
  void EvictText();

  SDL_Renderer* renderer_;
  float canvas_w_ = 1280, canvas_h_ = 720;
  float scale_ = 1.f, off_x_ = 0, off_y_ = 0;
  int out_w_ = 1280, out_h_ = 720;
  uint64_t factory_epoch_ = 0;
  uint64_t frame_ = 0;
  std::map<std::string, SpriteEntry> sprites_;
  std::unordered_map<std::string, TextEntry> texts_;
  Prescale prescale_ = Prescale::kNever;
  std::unordered_map<std::string, TextEntry> scaled_;
  // kSteady: the scaled sizes asked for in the previous frame and in this one.
  std::unordered_set<std::string> asked_before_, asked_now_;
  SDL_Surface* target_ = nullptr;
  bool keeps_canvas_ = false;
  std::vector<SDL_Rect> drawn_rects_;
  // Stretched SDL copies clip inexactly on this renderer (its software one).
  bool inexact_clip_ = false;
  std::vector<Drawn> drawn_, now_;
  std::vector<TextEntry*> texts_now_;
  std::vector<Blit> blits_;
  std::vector<char> hidden_;
  std::vector<Blit> running_;  // being drawn
  bool drawing_ = false;       // by the workers, after FlushBlits(next) returned
  // Rows a band of the target drawn by one thread at a time: a band of 1280 pixels stays in the
  // cache through every blend.
  static constexpr int kBandRows = 16;
  float drawn_scale_ = 0, drawn_off_x_ = 0, drawn_off_y_ = 0;
  int drawn_w_ = 0, drawn_h_ = 0;
};

}  // namespace render
