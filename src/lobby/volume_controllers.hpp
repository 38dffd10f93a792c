#pragma once

#include "engine/widgets.hpp"

// Binds a slider to the effects volume: it starts at the stored volume and every change is
// applied and stored at once.
class SoundController {
 public:
  explicit SoundController(engine::Slider* slider);
  engine::Slider* slider() const { return slider_; }

 private:
  engine::Slider* slider_;
};

// The same for the music volume.
class MusicController {
 public:
  explicit MusicController(engine::Slider* slider);
  engine::Slider* slider() const { return slider_; }

 private:
  engine::Slider* slider_;
};
