#pragma once

// Where the game's window is on the desktop, as it is remembered between runs.
namespace render {

struct WindowGeometry {
  int x = 0, y = 0;       // top-left corner in desktop coordinates, when `positioned`
  int w = 1280, h = 720;  // the window's size when not in full screen
  bool positioned = false;
  bool fullscreen = false;
};

struct DisplayRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The smallest window the table is laid out for.
inline constexpr int kMinWindowWidth = 640;
inline constexpr int kMinWindowHeight = 360;

// `wanted` made to fit on the display's usable area: a size larger than the display is cut to
// it (never below the minimum unless the display itself is smaller), and a position that would
// put part of the window off the display is moved in.
WindowGeometry FitToDisplay(WindowGeometry wanted, const DisplayRect& display);

}  // namespace render
