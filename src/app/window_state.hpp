#pragma once

#include <optional>

#include "render/window_geometry.hpp"

// The game window's size, place on the desktop and full screen, remembered in the preference
// store between runs.
namespace window_state {

inline constexpr const char* KEY_WIDTH = "window_width";
inline constexpr const char* KEY_HEIGHT = "window_height";
inline constexpr const char* KEY_X = "window_x";
inline constexpr const char* KEY_Y = "window_y";
inline constexpr const char* KEY_FULLSCREEN = "window_fullscreen";

// What the last run left; none before the first windowed run or when the stored size is no
// size.
std::optional<render::WindowGeometry> Load();
void Save(const render::WindowGeometry& geometry);

}  // namespace window_state
