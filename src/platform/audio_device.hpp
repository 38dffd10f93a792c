#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The audio device: one-shot effects and one looping music source on SDL_mixer, or silence
// (headless runs, or when no device opens even with the dummy driver).
namespace platform {

struct AudioClip {
  std::string name;
  float seconds = 0.f;
  void* chunk = nullptr;  // Mix_Chunk, owned
  ~AudioClip();
};

class AudioDevice {
 public:
  static AudioDevice& Get();
  // Loads SDL_mixer (opened on first use; any thread): a window starts it while it waits for
  // its window.
  static void LoadLibrary();

  // Opens the device; with `silent` (or when even the fallback fails) nothing is ever heard
  // but every call keeps its bookkeeping.
  void Open(bool silent);
  void Close();
  bool silent() const { return silent_; }

  std::shared_ptr<AudioClip> LoadFile(const std::string& name, const std::string& path);
  // Mono float samples at 44.1 kHz, made by `synth` only when the device can play them.
  std::shared_ptr<AudioClip> LoadGenerated(const std::string& name, float seconds,
                                           const std::function<std::vector<float>()>& synth);

  void PlayOneShot(const AudioClip& clip, float volume);
  void PlayMusic(const AudioClip& clip, bool loop, float volume);
  void StopMusic();
  void SetMusicVolume(float volume);
  void SetLoop(bool loop) { music_loop_ = loop; }

  // What a listener would hear, for dumps and tests.
  const std::string& music_clip() const { return music_clip_; }
  bool music_playing() const { return music_playing_; }
  bool music_loop() const { return music_loop_; }
  float music_volume() const { return music_volume_; }
  int effects_played() const { return effects_played_; }
  const std::string& last_effect() const { return last_effect_; }
  float last_effect_volume() const { return last_effect_volume_; }
  void ResetCounters();

 private:
  AudioDevice() = default;
  bool opened_ = false;
  bool silent_ = true;
  std::string music_clip_;
  bool music_playing_ = false;
  bool music_loop_ = false;
  float music_volume_ = 1.f;
  int effects_played_ = 0;
  std::string last_effect_;
  float last_effect_volume_ = 0.f;
};

}  // namespace platform
