#pragma once

#include <memory>

#include "engine/node.hpp"
#include "platform/audio_device.hpp"

namespace engine {

// Marks the node that hears (the main camera).
class AudioListener final : public Component {};

// A source of sound on a node: a volume, a clip and looping. The device has one music channel;
// a source that plays a clip plays it there. One-shot effects go through PlayOneShot.
class AudioSource final : public Component {
 public:
  float volume = 1.f;
  bool loop = false;
  std::shared_ptr<platform::AudioClip> clip;

  void SetVolume(float v);
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  static void PlayOneShot(const platform::AudioClip& clip, float volume) {
    platform::AudioDevice::Get().PlayOneShot(clip, volume);
  }

 private:
  bool playing_ = false;
};

}  // namespace engine
