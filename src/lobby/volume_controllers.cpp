/*
 * Each constructor sets its slider to the stored volume before installing the change handler, so
 * this first value does not reach the audio manager through that handler; a null slider is left
 * unbound.
 */
#include "lobby/volume_controllers.hpp"

#include "engine/singleton.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"

SoundController::SoundController(engine::Slider* slider) : slider_(slider) {
  if (!slider_) return;
  slider_->SetValue(Config::SOUND, false);
  slider_->on_changed = [](float v) { Singleton<AudioManager>::Instance().SetSoundVolue(v); };
}

MusicController::MusicController(engine::Slider* slider) : slider_(slider) {
  if (!slider_) return;
  slider_->SetValue(Config::MUSIC, false);
  slider_->on_changed = [](float v) { Singleton<AudioManager>::Instance().SetBGMusicVolue(v); };
}
