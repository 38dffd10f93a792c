#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio_source.hpp"
#include "engine/scheduler.hpp"

// One sound clip by name, loaded from the "Sound" resources.
struct Audio {
  std::string m_clipname;
  std::string path = "Sound";
  std::shared_ptr<platform::AudioClip> m_MyAudioClip;

  explicit Audio(std::string name) : m_clipname(std::move(name)) {}
  void Load();
};

// The game's ten effects and its looping lobby music, with the two persisted volumes.
class AudioManager {
 public:
  engine::AudioSource* mLoopAudio = nullptr;    // the effects' volume
  engine::AudioSource* mLoopAudioBG = nullptr;  // plays the music
  std::map<std::string, std::unique_ptr<Audio>> m_ListGameAudio;
  std::map<std::string, std::unique_ptr<Audio>> m_ListBGAudio;
  bool mLoadSoundDone = false;

  // The effects in the order they load, and the music.
  static constexpr const char* kEffects[] = {
      "click", "danhbai",   "dealingcard",   "gifteffect",         "lose",
      "win",   "s_danh_bo", "blockoverride", "claim_reward_start", "claim_reward_end"};
  static constexpr const char* kBackground = "background";

  bool Init();
  void PlaySound(const std::string& audio_name);
  void PlayBGMusic(const std::string& audio_name);
  void StopBGMusic();
  void SetSoundVolue(float volue);
  void SetBGMusicVolue(float volue);
  void Recover();

 private:
  engine::Routine InitAudio();
  engine::ActionHandle loading_;
};
