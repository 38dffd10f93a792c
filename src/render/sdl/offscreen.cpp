#include <SDL.h>
#include <SDL_image.h>

#include "render/renderer.hpp"
#include "render/sdl/sdl_drawer.hpp"

namespace render {

bool RenderToPng(const DrawList& list, float canvas_w, float canvas_h, int width, int height,
                 const std::string& path, std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    error = SDL_GetError();
    SDL_FreeSurface(surface);
    return false;
  }
  bool ok = true;
  {
    SdlDrawer drawer(renderer);
    drawer.SetViewport(canvas_w, canvas_h, width, height);
    drawer.Draw(list);
    SDL_RenderPresent(renderer);
  }
  // Screenshots are opaque, like the screen.
  SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) row[x * 4 + 3] = 255;
  }
  SDL_UnlockSurface(surface);
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    error = IMG_GetError();
    ok = false;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace render
