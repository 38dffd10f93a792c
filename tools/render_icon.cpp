// Renders the game's SVG icon to PNG files of the given sizes, at build time:
//   render_icon ICON.svg OUT_DIR SIZE...   writes OUT_DIR/SIZE.png for each size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_icon ICON.svg OUT_DIR SIZE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "render_icon: bad size %s\n", argv[i]);
      return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
      std::fprintf(stderr, "render_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
      return 1;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!icon) {
      std::fprintf(stderr, "render_icon: %s: %s\n", argv[1], IMG_GetError());
      return 1;
    }
    const std::string out = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
    if (IMG_SavePNG(icon, out.c_str()) != 0) {
      std::fprintf(stderr, "render_icon: cannot write %s: %s\n", out.c_str(), IMG_GetError());
      status = 1;
    }
    SDL_FreeSurface(icon);
  }
  return status;
}
