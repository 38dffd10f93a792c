/*
 * Renders draw lists into a memory surface through SDL's software renderer and writes the result
 * as a PNG. MakeOffscreenRenderer creates the surface and a renderer over it and hands both to a
 * SoftwareRenderer, which owns them from then on. RenderToPng goes through the whole sequence
 * once: canvas size, one frame, file. The drawer gets the same surface as its direct target, so
 * its own blends and SDL's drawing land in the same pixels.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "render/renderer.hpp"
#include "render/sdl/sdl_drawer.hpp"

namespace render {

namespace {

class SoftwareRenderer final : public OffscreenRenderer {
 public:
  SoftwareRenderer(SDL_Surface* surface, SDL_Renderer* renderer)
      : surface_(surface),
        renderer_(renderer),
        drawer_(std::make_unique<SdlDrawer>(renderer, SdlDrawer::Prescale::kAlways)) {
    drawer_->SetDirectTarget(surface_);
  }
  // The drawer goes first, because its destructor destroys textures that belong to the renderer;
  // the renderer draws into the surface, so that is freed last.
  ~SoftwareRenderer() override {
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void OutputSize(int& w, int& h) const override {
    w = surface_->w;
    h = surface_->h;
  }
  void SetCanvasSize(float w, float h) override {
    canvas_w_ = w;
    canvas_h_ = h;
  }
  void DrawFrame(const DrawList& list) override {
    drawer_->SetViewport(canvas_w_, canvas_h_, surface_->w, surface_->h);
    drawer_->Draw(list);
    SDL_RenderPresent(renderer_);
  }
  void SetRedrawOnlyChanges(bool on) override {
    drawer_->SetKeepsCanvas(on);
    drawer_->Invalidate();
  }
  bool SavePng(const std::string& path, std::string& error) override {
    // Screenshots are opaque, like the screen.
    SDL_LockSurface(surface_);
    for (int y = 0; y < surface_->h; ++y) {
      // Rows are stepped by the pitch, which may be longer than w * 4 bytes.
      auto* row = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch;
      for (int x = 0; x < surface_->w; ++x) row[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(surface_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
      error = IMG_GetError();
      return false;
    }
    return true;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlDrawer> drawer_;
  float canvas_w_ = 1280, canvas_h_ = 720;
};

}  // namespace

std::unique_ptr<OffscreenRenderer> MakeOffscreenRenderer(int width, int height,
                                                         std::string& error) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    error = SDL_GetError();
    // No SoftwareRenderer owns the surface yet, so it is freed here.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SoftwareRenderer>(surface, renderer);
}

bool RenderToPng(const DrawList& list, float canvas_w, float canvas_h, int width, int height,
                 const std::string& path, std::string& error) {
  auto r = MakeOffscreenRenderer(width, height, error);
  if (!r) return false;
  r->SetCanvasSize(canvas_w, canvas_h);
  r->DrawFrame(list);
  return r->SavePng(path, error);
}

}  // namespace render
