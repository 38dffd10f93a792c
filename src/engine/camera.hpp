#pragma once

#include "engine/node.hpp"

namespace engine {

// A camera's projection settings. The renderer draws the whole canvas; cameras carry the aspect
// and viewport the screens are laid out for (and audio hangs its listener on the main camera).
class Camera final : public Component {
 public:
  float aspect = 16.f / 9.f;
  // Normalised viewport rectangle: x, y, width, height.
  float viewport[4] = {0.f, 0.f, 1.f, 1.f};
  bool audio_listener = false;
};

}  // namespace engine
