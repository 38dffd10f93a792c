#pragma once

#include <cstdint>
#include <functional>

#include "render/image.hpp"

namespace test_pictures {

// A colour gradient (red across, green down, a blue pattern) whose alpha at each pixel is
// `alpha(x, y)`: stretched or blended, any shift of its edges or sampling shows.
inline render::Image Gradient(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
  render::Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.At(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / w), p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
      p[3] = alpha(x, y);
    }
  }
  return img;
}

}  // namespace test_pictures
