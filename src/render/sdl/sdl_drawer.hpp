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
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t last_used = 0;
    std::shared_ptr<const Image> pixels;  // pre-scaled copies
    bool opaque = false;
    // Per row of `pixels`, its longest run of opaque pixels [first, second): copied, not blended.
    std::vector<std::pair<int, int>> solid;
  };
  struct SpriteEntry {
    SDL_Texture* texture = nullptr;
    const Image* img = nullptr;
    bool opaque = false;
  };
  // Output pixels [x0, x1) × [y0, y1).
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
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
  SDL_Texture* StretchedPiece(const DrawItem& item, const Image& img, const SDL_Rect& src,
                              const SDL_FRect& dst);
  // Draws a texture whose pixels may all be opaque: copied when the item is too, else blended.
  void Copy(SDL_Texture* texture, bool opaque, const SDL_Color& c, const SDL_Rect* src,
            const SDL_FRect& dst);
  void BlendDirect(const Image& img, bool opaque, int x, int y, uint8_t alpha,
                   const std::vector<std::pair<int, int>>* solid = nullptr);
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
  float drawn_scale_ = 0, drawn_off_x_ = 0, drawn_off_y_ = 0;
  int drawn_w_ = 0, drawn_h_ = 0;
};

}  // namespace render
