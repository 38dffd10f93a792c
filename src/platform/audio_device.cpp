/*
 * Plays effects and one music track through SDL_mixer, whose functions are looked up at run time
 * and kept in one table that Mix() returns. Open decides once whether the device is silent, and
 * the load and play calls test that flag before they touch the table. The play calls record what
 * was asked for first, so dumps and tests read the same state with or without sound. Clips hold a
 * chunk already converted to the device's format, so a clip loaded while silent has no chunk and
 * is later only recorded.
 */
#include "platform/audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dynamic_library.hpp"
#include "platform/log.hpp"

namespace platform {

namespace {
constexpr int kRate = 44100;

// SDL_mixer, opened when a window first needs sound: headless runs never load it.
struct Mixer {
  // decltype takes just the types from the SDL_mixer header, so the program needs no link to the
  // library. A new entry here also needs its Bind in Mix().
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_ReserveChannels) ReserveChannels;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_VolumeChunk) VolumeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_Volume) Volume;
};

DynamicLibrary& MixerLibrary() {
  static DynamicLibrary library{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
  return library;
}

// Null (with MixerLibrary().error() saying why) when the library or one of its calls is missing.
const Mixer* Mix() {
  // The static initializer runs once, and a concurrent first call waits for it. A failure is
  // remembered as null and not tried again.
  static const Mixer* const mixer = []() -> const Mixer* {
    static Mixer m;
    DynamicLibrary& lib = MixerLibrary();
    const bool ok =
        lib.Bind(m.OpenAudio, "Mix_OpenAudio") && lib.Bind(m.CloseAudio, "Mix_CloseAudio") &&
        lib.Bind(m.AllocateChannels, "Mix_AllocateChannels") &&
        lib.Bind(m.ReserveChannels, "Mix_ReserveChannels") &&
        lib.Bind(m.FreeChunk, "Mix_FreeChunk") && lib.Bind(m.HaltChannel, "Mix_HaltChannel") &&
        lib.Bind(m.LoadWAV_RW, "Mix_LoadWAV_RW") && lib.Bind(m.QuerySpec, "Mix_QuerySpec") &&
        lib.Bind(m.VolumeChunk, "Mix_VolumeChunk") && lib.Bind(m.PlayChannel, "Mix_PlayChannel") &&
        lib.Bind(m.Volume, "Mix_Volume");
    return ok ? &m : nullptr;
  }();
  return mixer;
}
constexpr int kMusicChannel = 0;

// Maps 0..1 to SDL_mixer's 0..128 and clamps what lies outside: 0.5 gives 64, 1.7 gives 128.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// Needs a non-null Mix(). A failed open gives the audio subsystem back, so that a second try
// initializes it anew and can pick another driver.
bool TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix()->OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// A 16-bit mono WAV in memory, which SDL_mixer converts to the device's format.
std::vector<uint8_t> MakeWav(const std::vector<float>& samples) {
  // Two bytes per sample after a 44-byte header: 100 samples give 200 data bytes and a 244-byte
  // buffer.
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> wav(44 + data_bytes);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
  put32(4, 36 + data_bytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, kRate);
  put32(28, kRate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, data_bytes);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping comes before scaling, since a sample of 1.2 would otherwise become 39320 and not
    // fit 16 bits.
    const float s = std::clamp(samples[i], -1.f, 1.f);
    put16(44 + i * 2, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.f))));
  }
  return wav;
}
}  // namespace

// LoadFile and LoadGenerated get a chunk only through the table, so Mix() is not null here when
// they set one.
AudioClip::~AudioClip() {
  if (chunk) Mix()->FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

void AudioDevice::LoadLibrary() {
  Mix();
}

AudioDevice& AudioDevice::Get() {
  static AudioDevice device;
  return device;
}

void AudioDevice::Open(bool silent) {
  if (opened_) return;
  opened_ = true;
  silent_ = silent;
  if (silent_) return;
  if (!Mix()) {
    logger::Warn("Audio stays silent: SDL_mixer did not load (" + MixerLibrary().error() + ")");
    silent_ = true;
    return;
  }
  if (!TryOpen()) {
    logger::Warn(std::string("No audio device (") + Mix_GetError() + "); using the dummy driver");
    // Override priority makes the hint win even over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen()) {
      logger::Warn(std::string("Audio stays silent: ") + Mix_GetError());
      silent_ = true;
      return;
    }
  }
  Mix()->AllocateChannels(16);
  // Reserving the first channel keeps effects, which ask for any free channel, off the music; they
  // share channels 1 to 15.
  Mix()->ReserveChannels(1);  // channel 0 plays the music
}

void AudioDevice::Close() {
  if (opened_ && !silent_) {
    Mix()->HaltChannel(-1);
    Mix()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Open works again after this. With silent_ set, plays in between are recorded and not sent to
  // the closed mixer.
  opened_ = false;
  silent_ = true;
  music_playing_ = false;
}

std::shared_ptr<AudioClip> AudioDevice::LoadFile(const std::string& name, const std::string& path) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  // A silent clip has its name but a length of 0, and the path is not even opened.
  if (silent_) return clip;
  // The 1 hands the stream to SDL_mixer, which closes it on failure too.
  Mix_Chunk* chunk = Mix()->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) {
    logger::Warn("Cannot load sound " + path + ": " + Mix_GetError());
    return nullptr;
  }
  clip->chunk = chunk;
  // The chunk is in the device's format, not the file's, so its length must be worked out from
  // what the device really opened with.
  int freq = kRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix()->QuerySpec(&freq, &format, &channels);
  const int bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  // At 44100 Hz, 16-bit stereo, a frame is 4 bytes, so 176400 bytes last 1 second.
  clip->seconds = bytes > 0 ? static_cast<float>(chunk->alen) / bytes / freq : 0.f;
  return clip;
}

std::shared_ptr<AudioClip> AudioDevice::LoadGenerated(
    const std::string& name, float seconds, const std::function<std::vector<float>()>& synth) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->seconds = seconds;
  if (silent_) return clip;
  const std::vector<uint8_t> wav = MakeWav(synth());
  // The stream only points into `wav`, which must live until the load has made its own copy.
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  clip->chunk = rw ? Mix()->LoadWAV_RW(rw, 1) : nullptr;
  // Unlike LoadFile, a failure still returns the clip, with its length but no chunk.
  if (!clip->chunk) logger::Warn("Cannot make sound " + name + ": " + Mix_GetError());
  return clip;
}

void AudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  ++effects_played_;
  last_effect_ = clip.name;
  last_effect_volume_ = volume;
  if (silent_ || !clip.chunk || volume <= 0.f) return;
  auto* chunk = static_cast<Mix_Chunk*>(clip.chunk);
  // This volume belongs to the chunk, so it also changes earlier plays of the same clip that are
  // still sounding.
  Mix()->VolumeChunk(chunk, MixVolume(volume));
  Mix()->PlayChannel(-1, chunk, 0);
}

void AudioDevice::PlayMusic(const AudioClip& clip, bool loop, float volume) {
  music_clip_ = clip.name;
  music_playing_ = true;
  music_loop_ = loop;
  music_volume_ = volume;
  if (silent_ || !clip.chunk) return;
  // Music volume is set on the channel, so SetMusicVolume can change it while the clip plays.
  Mix()->Volume(kMusicChannel, MixVolume(volume));
  Mix()->PlayChannel(kMusicChannel, static_cast<Mix_Chunk*>(clip.chunk), loop ? -1 : 0);
}

void AudioDevice::StopMusic() {
  music_playing_ = false;
  if (!silent_) Mix()->HaltChannel(kMusicChannel);
}

void AudioDevice::SetMusicVolume(float volume) {
  music_volume_ = volume;
  if (!silent_) Mix()->Volume(kMusicChannel, MixVolume(volume));
}

// Clears the records only; a sounding channel is not halted, and the music volume is kept.
void AudioDevice::ResetCounters() {
  effects_played_ = 0;
  last_effect_.clear();
  last_effect_volume_ = 0.f;
  music_clip_.clear();
  music_playing_ = false;
  music_loop_ = false;
}

}  // namespace platform
