#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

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
  };
  struct SpriteEntry {
    SDL_Texture* texture = nullptr;
    const Image* img = nullptr;
    bool opaque = false;
  };
  SDL_Texture* Upload(const Image& img);
  const SpriteEntry* SpriteTexture(const std::string& name);
  TextEntry* Scaled(const std::string& name, const Image& img, int w, int h);
  // Draws a texture whose pixels may all be opaque: copied when the item is too, else blended.
  void Copy(SDL_Texture* texture, bool opaque, const SDL_Color& c, const SDL_Rect* src,
            const SDL_FRect& dst);
  void BlendDirect(const Image& img, bool opaque, int x, int y, uint8_t alpha);
  TextEntry* Text(const DrawItem& item, float pixel_scale);
  void DrawSprite(const DrawItem& item);
  void DrawText(const DrawItem& item);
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
};

}  // namespace render
