#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "render/renderer.hpp"
#include "render/sdl/sdl_drawer.hpp"

namespace render {

namespace {

int32_t KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
      return InputEvent::kKeyEscape;
    case SDLK_AC_BACK:
      return InputEvent::kKeyEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return InputEvent::kKeyEnter;
    case SDLK_BACKSPACE:
      return InputEvent::kKeyBackspace;
    case SDLK_DELETE:
      return InputEvent::kKeyDelete;
    case SDLK_LEFT:
      return InputEvent::kKeyLeft;
    case SDLK_RIGHT:
      return InputEvent::kKeyRight;
    case SDLK_HOME:
      return InputEvent::kKeyHome;
    case SDLK_END:
      return InputEvent::kKeyEnd;
    case SDLK_SPACE:
      return InputEvent::kKeySpace;
    case SDLK_TAB:
      return InputEvent::kKeyTab;
    default:
      // Letters keep their lower-case code: SDL's letter keycodes are those characters.
      return k >= SDLK_a && k <= SDLK_z ? InputEvent::Letter(static_cast<char>(k))
                                        : InputEvent::kKeyOther;
  }
}

class WindowRenderer final : public Renderer {
 public:
  // With no `renderer` the game draws in memory with the software drawer of the screenshots
  // and hands the window the changed rectangles (the window's own surface).
  WindowRenderer(SDL_Window* window, SDL_Renderer* renderer, const WindowGeometry& windowed)
      : window_(window), renderer_(renderer), windowed_(windowed) {
    if (renderer_) drawer_ = std::make_unique<SdlDrawer>(renderer_, SdlDrawer::Prescale::kSteady);
    NoteWindowed();
  }
  ~WindowRenderer() override {
    drawer_.reset();
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    FreeMemoryCanvas();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void OutputSize(int& w, int& h) const override {
    if (renderer_) {
      SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else {
      SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
  }

  void SetCanvasSize(float w, float h) override {
    canvas_w_ = w;
    canvas_h_ = h;
  }

  void DrawFrame(const DrawList& list) override {
    // Nobody sees a minimised window: the game runs on, the drawing waits.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    if (!renderer_) return DrawInMemory(list);
    int w = 0, h = 0;
    OutputSize(w, h);
    // Frames are drawn into a kept canvas, only where they changed, and the canvas is copied to
    // the window: a countdown ticking redraws its label, not the whole screen.
    if (!KeepCanvas(w, h) || lost_) drawer_->Invalidate();
    lost_ = false;
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    drawer_->SetViewport(canvas_w_, canvas_h_, w, h);
    drawer_->Draw(list);
    if (canvas_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      // The window shows the canvas already: nothing to present.
      if (!drawer_->drew()) return;
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }

  void ToggleFullscreen() override {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Damage();
  }

  std::optional<WindowGeometry> Geometry() const override {
    WindowGeometry g = windowed_;
    g.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    return g;
  }

  std::vector<InputEvent> PollEvents() override {
    std::vector<InputEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
    return out;
  }

  std::vector<InputEvent> WaitEvents(int timeout_ms) override {
    std::vector<InputEvent> out;
    SDL_Event e;
    if (timeout_ms > 0 && SDL_WaitEventTimeout(&e, timeout_ms)) Translate(e, out);
    while (SDL_PollEvent(&e)) Translate(e, out);
    return out;
  }

  bool TakeDamage() override {
    const bool damaged = damaged_;
    damaged_ = false;
    return damaged;
  }

 private:
  void Damage() { damaged_ = lost_ = true; }

  void FreeMemoryCanvas() {
    if (!renderer_) drawer_.reset();
    if (memory_renderer_) SDL_DestroyRenderer(memory_renderer_);
    if (memory_) SDL_FreeSurface(memory_);
    memory_renderer_ = nullptr;
    memory_ = nullptr;
  }

  // The frame is drawn into a surface in memory, only where it changed, and those rectangles
  // are copied to the window's surface and shown.
  void DrawInMemory(const DrawList& list) {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return;
    const int w = shown->w, h = shown->h;
    if (!memory_ || memory_->w != w || memory_->h != h) {
      FreeMemoryCanvas();
      memory_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      if (!memory_) return;
      memory_renderer_ = SDL_CreateSoftwareRenderer(memory_);
      if (!memory_renderer_) return FreeMemoryCanvas();
      // Copied as it stands: the canvas's own alpha is no part of the picture.
      SDL_SetSurfaceBlendMode(memory_, SDL_BLENDMODE_NONE);
      drawer_ = std::make_unique<SdlDrawer>(memory_renderer_, SdlDrawer::Prescale::kAlways);
      drawer_->SetDirectTarget(memory_);
      drawer_->SetKeepsCanvas(true);
      lost_ = true;
    }
    if (lost_) drawer_->Invalidate();
    lost_ = false;
    drawer_->SetViewport(canvas_w_, canvas_h_, w, h);
    drawer_->Draw(list);
    SDL_RenderFlush(memory_renderer_);
    std::vector<SDL_Rect> rects = drawer_->drawn_rects();
    if (rects.empty()) return;
    for (SDL_Rect r : rects) {
      SDL_Rect to = r;
      SDL_BlitSurface(memory_, &r, shown, &to);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }

  // A canvas texture of the output's size; false when it had to be made anew (or cannot be
  // made: the renderer draws straight to the window then, whole frames).
  bool KeepCanvas(int w, int h) {
    if (canvas_ && canvas_pw_ == w && canvas_ph_ == h) return true;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    SDL_RendererInfo info{};
    if (!no_canvas_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE) && w > 0 && h > 0) {
      canvas_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    if (canvas_) {
      SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
    }
    canvas_pw_ = w;
    canvas_ph_ = h;
    drawer_->SetKeepsCanvas(canvas_ != nullptr);
    return false;
  }

  // The place and size to come back to: those of the plain window, not of full screen or of a
  // minimised or maximised one.
  void NoteWindowed() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED |
                 SDL_WINDOW_MAXIMIZED)) {
      return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    windowed_.positioned = true;
  }

  void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back(InputEvent(InputEvent::Kind::kQuit));
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        Damage();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            out.push_back(InputEvent(InputEvent::Kind::kPause));
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(InputEvent(InputEvent::Kind::kResume));
            break;
          case SDL_WINDOWEVENT_RESTORED:
            Damage();
            out.push_back(InputEvent(InputEvent::Kind::kResume));
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            Damage();
            NoteWindowed();
            out.push_back(InputEvent(InputEvent::Kind::kResize));
            break;
          case SDL_WINDOWEVENT_MOVED:
            NoteWindowed();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            Damage();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          InputEvent ev(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::kPointerDown
                                                      : InputEvent::Kind::kPointerUp);
          Map(e.button.x, e.button.y, ev);
          out.push_back(ev);
        }
        break;
      case SDL_MOUSEMOTION: {
        InputEvent ev(InputEvent::Kind::kPointerMove);
        Map(e.motion.x, e.motion.y, ev);
        out.push_back(ev);
        break;
      }
      case SDL_MOUSEWHEEL: {
        InputEvent ev(InputEvent::Kind::kWheel);
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        Map(mx, my, ev);
        ev.key = e.wheel.y;
        out.push_back(ev);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11) {
          ToggleFullscreen();
        } else {
          InputEvent ev(InputEvent::Kind::kKeyDown);
          ev.key = KeyOf(e.key.keysym.sym);
          out.push_back(ev);
        }
        break;
      case SDL_TEXTINPUT: {
        InputEvent ev(InputEvent::Kind::kText);
        ev.text = e.text.text;
        out.push_back(ev);
        break;
      }
      default:
        break;
    }
  }

  // Mouse coordinates are in window points; the drawable may have more pixels (HiDPI).
  void Map(int x, int y, InputEvent& ev) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(pw, ph);
    if (!drawer_) return;  // nothing drawn yet to point at
    drawer_->SetViewport(canvas_w_, canvas_h_, pw, ph);
    drawer_->ToCanvas(x * static_cast<float>(pw) / ww, y * static_cast<float>(ph) / wh, ev.x, ev.y);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlDrawer> drawer_;
  float canvas_w_ = 1280, canvas_h_ = 720;
  bool damaged_ = true;
  bool lost_ = true;  // the canvas must be drawn whole
  SDL_Texture* canvas_ = nullptr;
  int canvas_pw_ = 0, canvas_ph_ = 0;
  SDL_Surface* memory_ = nullptr;  // without a renderer: the picture the window shows
  SDL_Renderer* memory_renderer_ = nullptr;
  // SAMLOC_WHOLE_FRAMES=1: every frame drawn whole, straight to the window (to compare).
  bool no_canvas_ = std::getenv("SAMLOC_WHOLE_FRAMES") != nullptr;
  WindowGeometry windowed_;
};

// The usable area of the display the window is (mostly) on: the one holding its centre, else
// the first.
DisplayRect DisplayFor(const WindowGeometry& g) {
  int index = 0;
  if (g.positioned) {
    const SDL_Point centre{g.x + g.w / 2, g.y + g.h / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&centre, &r)) {
        index = i;
        break;
      }
    }
  }
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(index, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}

// OpenGL drawn by the processor (Mesa's llvmpipe and its kind, on a machine without a graphics
// device) costs several times what the software drawer does, and copies every pixel of the
// window to show a frame; the window's own surface shows only the rectangles that changed.
bool SoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strcmp(info.name, "software") == 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"}) {
    if (std::strstr(name, soft)) return true;
  }
  return false;
}

// No graphics device at all (no DRI or NVIDIA device node on Linux): OpenGL could only be drawn
// by the processor, so it is not even started (its context alone takes a tenth of a second).
bool OnlySoftwareOpenGl() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    if (entry.path().filename().string().rfind("card", 0) == 0) return false;
  }
  return !std::filesystem::exists("/dev/nvidia0", ec);
#else
  return false;
#endif
}

}  // namespace

std::unique_ptr<Renderer> MakeWindowRenderer(const std::string& title, const WindowGeometry& wanted,
                                             std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("display: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back on drivers that draw nowhere; a window nobody can see is
  // no window, unless those drivers were asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      (!asked || !*asked)) {
    error = "display: no X11 or Wayland display was found";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A remembered window may no longer fit: another display, a lower resolution.
  const WindowGeometry g = FitToDisplay(wanted, DisplayFor(wanted));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (g.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = g.positioned ? g.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = g.positioned ? g.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, g.w, g.h, flags);
  if (!window) {
    error = std::string("display: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
  SDL_Renderer* renderer = nullptr;
  // A renderer asked for by name (SDL_RENDER_DRIVER) is used whatever draws it.
  const char* render_driver = std::getenv("SDL_RENDER_DRIVER");
  const bool named = render_driver && *render_driver;
  if (named || !OnlySoftwareOpenGl()) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer && named) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && !named && SoftwareOpenGl(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  // No renderer: the software drawer in memory, shown through the window's surface (the
  // system's own, not one more OpenGL texture).
  if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!renderer && !SDL_GetWindowSurface(window)) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_DisableScreenSaver();  // a card game is watched, not typed at
  return std::make_unique<WindowRenderer>(window, renderer, g);
}

bool ShowErrorDialog(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) ==
         0;
}

}  // namespace render
