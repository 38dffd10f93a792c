/*
 * Passes a source's volume, play and stop requests to the shared music channel, with playing_
 * recording whether this source started it.
 */
#include "engine/audio_source.hpp"

namespace engine {

void AudioSource::SetVolume(float v) {
  volume = v;
  if (playing_) platform::AudioDevice::Get().SetMusicVolume(v);
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  platform::AudioDevice::Get().PlayMusic(*clip, loop, volume);
}

void AudioSource::Stop() {
  if (playing_) platform::AudioDevice::Get().StopMusic();
  playing_ = false;
}

}  // namespace engine
