#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/draw_list.hpp"
#include "render/input_event.hpp"
#include "render/window_geometry.hpp"

namespace render {

// Draws frames of the virtual canvas. The canvas size follows the screen's aspect (set by the
// application); the renderer maps it onto its pixels.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Pixels of the output (window drawable or offscreen surface).
  virtual void OutputSize(int& w, int& h) const = 0;
  virtual void SetCanvasSize(float w, float h) = 0;
  virtual void DrawFrame(const DrawList& list) = 0;
  // Events since the last call (windowed renderers only).
  virtual std::vector<InputEvent> PollEvents() { return {}; }
  // Like PollEvents, but when none is pending waits up to `timeout_ms` for the first one.
  virtual std::vector<InputEvent> WaitEvents(int timeout_ms);
  // True once after the output lost what it showed (exposed, resized, full screen switched,
  // shown again): the next frame must be drawn even if the scene did not change.
  virtual bool TakeDamage() { return false; }
  virtual void ToggleFullscreen() {}
  // Where the window is and whether it is in full screen (windowed renderers only).
  virtual std::optional<WindowGeometry> Geometry() const { return std::nullopt; }
};

inline std::vector<InputEvent> Renderer::WaitEvents(int) {
  return PollEvents();
}

// No output at all: headless runs and tests.
std::unique_ptr<Renderer> MakeNullRenderer(int width = 1280, int height = 720);

// A resizable window with an accelerated renderer where one exists, at `wanted` made to fit on
// its display (centred when not positioned). Null with `error` set when no display can be
// opened.
std::unique_ptr<Renderer> MakeWindowRenderer(const std::string& title, const WindowGeometry& wanted,
                                             std::string& error);

// A modal error box with an OK button, for a game that cannot start; false when there is no
// display to show it on (the caller has logged the reason anyway).
bool ShowErrorDialog(const std::string& title, const std::string& message);

// Draws into a surface in memory with the software renderer: screenshots, and benchmarks of the
// drawing itself. Deterministic: the same list gives the same pixels.
class OffscreenRenderer : public Renderer {
 public:
  virtual bool SavePng(const std::string& path, std::string& error) = 0;
  // Each frame then redraws only where it differs from the one before (as a window does), with
  // the same pixels as drawing it whole.
  virtual void SetRedrawOnlyChanges(bool on) = 0;
};
std::unique_ptr<OffscreenRenderer> MakeOffscreenRenderer(int width, int height, std::string& error);

// Renders one list offscreen with the software renderer at `width` × `height` pixels and saves
// it as PNG. Deterministic: the same list gives the same bytes.
bool RenderToPng(const DrawList& list, float canvas_w, float canvas_h, int width, int height,
                 const std::string& path, std::string& error);

}  // namespace render
