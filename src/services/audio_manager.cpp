/*
 * Loads the sound clips in a scheduled routine, plays effects as one-shots and music on a looping
 * source, and keeps both volumes in step between Config, the sources and the stored preferences.
 * Init creates the sources and starts the loading; until a clip has reached its map, a request to
 * play it is silently dropped.
 */
#include "services/audio_manager.hpp"

#include "engine/scene.hpp"
#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/resource_manager.hpp"

void Audio::Load() {
  m_MyAudioClip = Singleton<ResourceManager>::Instance().LoadClip(m_clipname, path);
}

bool AudioManager::Init() {
  mLoadSoundDone = false;
  // The listener lives on the main camera (or, without one, on the scene root).
  engine::Node* holder = engine::Scene::Get().root()->Find("MainCamera");
  if (!holder) holder = engine::Scene::Get().root();
  holder->GetOrAdd<engine::AudioListener>();
  mLoopAudio = holder->Get<engine::AudioSource>();
  if (!mLoopAudio) mLoopAudio = holder->Add<engine::AudioSource>();
  // The music always gets a source of its own, while the effects may reuse one already on the
  // holder, so the two volumes stay independent.
  mLoopAudioBG = holder->Add<engine::AudioSource>();
  loading_ = engine::Scheduler::Get().Start(InitAudio());
  // Config must already hold the stored volumes: both setters end in Recover, which writes both
  // values back to the preferences.
  SetBGMusicVolue(Config::MUSIC);
  SetSoundVolue(Config::SOUND);
  return true;
}

engine::Routine AudioManager::InitAudio() {
  for (const char* name : kEffects) {
    auto audio = std::make_unique<Audio>(name);
    audio->Load();
    m_ListGameAudio[name] = std::move(audio);
  }
  // Lets a frame end between the effects and the music, which spreads the loading. mLoadSoundDone
  // turns true only after both.
  co_await engine::WaitForEndOfFrame{};
  auto bg = std::make_unique<Audio>(kBackground);
  bg->Load();
  m_ListBGAudio[kBackground] = std::move(bg);
  co_await engine::WaitForEndOfFrame{};
  mLoadSoundDone = true;
}

void AudioManager::PlaySound(const std::string& audio_name) {
  auto it = m_ListGameAudio.find(audio_name);
  // An unknown name and a clip that failed to load are both silent.
  if (it == m_ListGameAudio.end() || !it->second->m_MyAudioClip) return;
  engine::AudioSource::PlayOneShot(*it->second->m_MyAudioClip, Config::SOUND);
}

void AudioManager::PlayBGMusic(const std::string& audio_name) {
  auto it = m_ListBGAudio.find(audio_name);
  if (it == m_ListBGAudio.end() || !mLoopAudioBG) return;
  mLoopAudioBG->Stop();
  mLoopAudioBG->loop = true;
  mLoopAudioBG->clip = it->second->m_MyAudioClip;
  mLoopAudioBG->Play();
}

void AudioManager::StopBGMusic() {
  if (!mLoopAudioBG) return;
  mLoopAudioBG->Stop();
  mLoopAudioBG->loop = false;
  platform::AudioDevice::Get().SetLoop(false);
}

void AudioManager::SetSoundVolue(float volue) {
  if (mLoopAudio) mLoopAudio->SetVolume(volue);
  Config::SOUND = volue;
  Recover();
}

void AudioManager::SetBGMusicVolue(float volue) {
  if (mLoopAudioBG) mLoopAudioBG->SetVolume(volue);
  Config::MUSIC = volue;
  Recover();
}

void AudioManager::Recover() {
  if (mLoopAudio) mLoopAudio->volume = Config::SOUND;
  if (mLoopAudioBG) mLoopAudioBG->SetVolume(Config::MUSIC);
  platform::Prefs::SetFloat(Config::KEY_SOUND, Config::SOUND);
  platform::Prefs::SetFloat(Config::KEY_MUSIC, Config::MUSIC);
}
