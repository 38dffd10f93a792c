/*
 * Builds each sound from formulas as mono float samples: a recipe allocates a silent buffer, mixes
 * voices into it by addition and scales the result to its own peak. A table ties clip names to
 * recipes and lengths. MakeAhead runs the recipes on one background thread and leaves a future per
 * clip, which Make hands out once; without one, Make runs the recipe on the caller's thread.
 * Register passes on the lengths and closures that call Make, so MakeAhead only helps if it runs
 * before those closures do.
 */
#include "services/sound_synth.hpp"

#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "services/resource_manager.hpp"

namespace sound_synth {

namespace {

constexpr float kRate = 44100.f;
constexpr float kTwoPi = 6.28318530718f;

// Deterministic noise so every run makes the same bytes.
struct Noise {
  // The shifts and xors never leave zero once there, so the seed must not be 0. Each recipe starts
  // its own generator, which keeps a clip the same whatever order the clips are made in.
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.f - 1.f;
  }
};

// Equal temperament around note 69 = 440 Hz: 12 steps double the frequency, so 81 gives 880 Hz and
// 57 gives 220 Hz.
float Midi(float note) {
  return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

std::vector<float> Buffer(float seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.f);
}

// A soft bell-like tone: a few partials with exponential decay.
void Bell(std::vector<float>& out, float start, float freq, float length, float gain,
          float decay = 6.f) {
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
    const float t = i / kRate;
    // The attack reaches full level after 2.5 ms, which avoids a hard edge at the start. There is
    // no release, so length and decay together must bring the tail near silence: 0.6 s at decay 7
    // ends at about 1.5%.
    const float env = std::exp(-decay * t) * std::min(1.f, t * 400.f);
    const float v = std::sin(kTwoPi * freq * t) + 0.35f * std::sin(kTwoPi * freq * 2.01f * t) +
                    0.12f * std::sin(kTwoPi * freq * 3.98f * t);
    // 1.47 is the sum of the partial amplitudes (1 + 0.35 + 0.12), so one bell stays within its
    // gain. Samples past the end of the buffer are dropped.
    out[s0 + i] += gain * env * v / 1.47f;
  }
}

// A mellow tone with a soft attack (triangle-ish through two partials).
void Tone(std::vector<float>& out, float start, float freq, float length, float gain) {
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
    const float t = i / kRate;
    const float attack = std::min(1.f, t * 60.f);
    // Fades to zero over the last 1/12 s, so a note cut by its length ends without a click.
    const float release = std::min(1.f, (length - t) * 12.f);
    const float env = attack * release * std::exp(-1.8f * t);
    const float v = std::sin(kTwoPi * freq * t) + 0.2f * std::sin(kTwoPi * freq * 3.f * t);
    out[s0 + i] += gain * env * v;
  }
}

// A plucked string (Karplus–Strong), the voice of the lobby tune.
void Pluck(std::vector<float>& out, float start, float freq, float length, float gain,
           Noise& noise) {
  const size_t period = static_cast<size_t>(kRate / freq);
  // The ring holds one period of the note. A period of 0 would also make the modulo below divide
  // by zero.
  if (period < 2) return;
  std::vector<float> ring(period);
  for (auto& v : ring) v = noise.Next();
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(length * kRate);
  size_t idx = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t next = (idx + 1) % period;
    const float v = ring[idx];
    // Averaging neighbours dulls the noise a little on each trip round the ring, so high partials
    // die first; 0.996 adds a small overall loss. Short rings go round more often, so high notes
    // fade sooner.
    ring[idx] = 0.996f * 0.5f * (ring[idx] + ring[next]);
    idx = next;
    const float release = std::min(1.f, (length - i / kRate) * 20.f);
    const size_t at = (s0 + i) % out.size();  // wraps, so the loop joins seamlessly
    out[at] += gain * v * release;
  }
}

// Scales up as well as down, so gains within a recipe only set the balance between its voices; a
// clip's loudness is set by the peak passed here. A silent buffer is left alone, as it has nothing
// to divide by.
void Normalise(std::vector<float>& out, float peak) {
  float m = 0.f;
  for (float v : out) m = std::max(m, std::fabs(v));
  if (m <= 0.f) return;
  for (float& v : out) v *= peak / m;
}

std::vector<float> Click() {
  auto out = Buffer(0.05f);
  Noise noise;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / kRate;
    out[i] = std::exp(-90.f * t) * (0.7f * std::sin(kTwoPi * 1900.f * t) + 0.3f * noise.Next());
  }
  Normalise(out, 0.6f);
  return out;
}

// A card hitting felt: a damped noise burst over a low knock.
std::vector<float> Slap(float seconds, float body_hz, float weight) {
  auto out = Buffer(seconds);
  Noise noise;
  float lp = 0.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / kRate;
    lp += 0.35f * (noise.Next() - lp);
    const float crack = lp * std::exp(-38.f * t);
    // The knock drops in pitch: the phase term t(1 - 0.4t) gives a frequency of body_hz(1 - 0.8t),
    // so 140 Hz has fallen to about 120 Hz after 0.18 s. It decays more slowly than the crack and
    // outlasts it.
    const float body = std::sin(kTwoPi * body_hz * t * (1.f - 0.4f * t)) * std::exp(-22.f * t);
    out[i] = crack + weight * body;
  }
  Normalise(out, 0.8f);
  return out;
}

std::vector<float> Swish() {
  auto out = Buffer(0.16f);
  Noise noise;
  float lp = 0.f, hp_prev = 0.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / kRate;
    const float k = 0.05f + 0.5f * t / 0.16f;  // the band rises: air moving past the card
    lp += k * (noise.Next() - lp);
    const float hp = lp - hp_prev;
    hp_prev = lp;
    const float env = std::sin(3.14159f * std::min(1.f, t / 0.16f));
    out[i] = (lp * 0.6f + hp * 2.f) * env * env;
  }
  Normalise(out, 0.5f);
  return out;
}

std::vector<float> Sparkle() {
  auto out = Buffer(0.9f);
  const float notes[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) Bell(out, i * 0.07f, Midi(notes[i]), 0.6f, 0.5f, 7.f);
  Normalise(out, 0.55f);
  return out;
}

std::vector<float> Win() {
  auto out = Buffer(1.6f);
  const float run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Tone(out, i * 0.11f, Midi(run[i]), 0.3f, 0.6f);
  // The chord enters while the last note of the run still sounds, and ends at 1.58 s, just inside
  // the buffer.
  for (float n : {72.f, 76.f, 79.f, 84.f}) Tone(out, 0.48f, Midi(n), 1.1f, 0.35f);
  Bell(out, 0.48f, Midi(96), 1.0f, 0.25f, 3.f);
  Normalise(out, 0.75f);
  return out;
}

std::vector<float> Lose() {
  auto out = Buffer(1.5f);
  const float phrase[] = {67, 63, 60};
  // The first two notes overlap the next by 40 ms; the last is held and ends at 1.46 s.
  for (int i = 0; i < 3; ++i) Tone(out, i * 0.28f, Midi(phrase[i]), i == 2 ? 0.9f : 0.32f, 0.6f);
  Tone(out, 0.56f, Midi(48), 0.9f, 0.3f);
  Normalise(out, 0.65f);
  return out;
}

std::vector<float> Stab() {
  auto out = Buffer(0.7f);
  for (float n : {55.f, 62.f, 67.f, 71.f}) {
    const float f = Midi(n);
    for (size_t i = 0; i < out.size(); ++i) {
      const float t = i / kRate;
      float saw = 0.f;
      // Six harmonics at 1/h approximate a sawtooth. The highest is near 2960 Hz, far below half
      // the sample rate, so nothing aliases.
      for (int h = 1; h <= 6; ++h) saw += std::sin(kTwoPi * f * h * t) / h;
      out[i] += saw * std::exp(-5.f * t) * std::min(1.f, t * 300.f);
    }
  }
  Normalise(out, 0.7f);
  return out;
}

std::vector<float> Rise() {
  auto out = Buffer(0.45f);
  float phase = 0.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / kRate;
    const float f = 500.f + 1400.f * t / 0.45f;
    // The phase is summed step by step because the frequency moves. Using sin(kTwoPi * f * t)
    // instead would sweep twice as fast and end at 3300 Hz rather than 1900.
    phase += kTwoPi * f / kRate;
    out[i] = std::sin(phase) * std::sin(3.14159f * t / 0.45f) * 0.5f;
  }
  Normalise(out, 0.45f);
  return out;
}

std::vector<float> Coin() {
  auto out = Buffer(0.5f);
  Bell(out, 0.f, Midi(93), 0.45f, 0.6f, 9.f);
  Bell(out, 0.06f, Midi(100), 0.4f, 0.5f, 9.f);
  Normalise(out, 0.6f);
  return out;
}

// The lobby tune: a gentle pentatonic melody over a slow bass, 8 bars of 4 beats at 96 bpm,
// written so that its end runs into its start.
constexpr float kBeat = 60.f / 96.f;
// A beat is 0.625 s, so the tune lasts 20 s. The melody lengths must add up to 64 half-beats to
// fill it.
constexpr float kTuneSeconds = 32 * kBeat;  // 8 bars of 4 beats

std::vector<float> Tune() {
  auto out = Buffer(kTuneSeconds);
  Noise noise;
  // D major pentatonic (D E F# A B), in half-beats: (note, length).
  const int melody[][2] = {
      {74, 2}, {76, 1}, {78, 1}, {81, 2}, {78, 2}, {76, 2}, {74, 2}, {71, 4},
      {74, 2}, {76, 2}, {78, 1}, {76, 1}, {74, 2}, {69, 4}, {71, 2}, {74, 2},
      {78, 2}, {81, 1}, {83, 1}, {81, 2}, {78, 2}, {76, 2}, {78, 2}, {74, 4},
      {76, 2}, {74, 1}, {71, 1}, {69, 2}, {71, 2}, {74, 6}, {0, 2},
  };
  float t = 0.f;
  for (const auto& m : melody) {
    const float len = m[1] * kBeat / 2.f;
    // Each note rings 0.6 s into the next one's time. A note of 0 is a rest: it only moves the
    // time on.
    if (m[0] > 0) Pluck(out, t, Midi(static_cast<float>(m[0])), len + 0.6f, 0.5f, noise);
    t += len;
  }
  // Bass on every bar's first beat, and a soft fifth on the third.
  const int bass[] = {50, 47, 45, 50, 47, 45, 43, 45};
  for (int bar = 0; bar < 8; ++bar) {
    const float b = bar * 4 * kBeat;
    Tone(out, b, Midi(static_cast<float>(bass[bar])), 1.6f, 0.28f);
    // Seven semitones up is the fifth. Tone cuts at the buffer's end instead of wrapping, so the
    // last one has to finish in time; it ends at 19.75 s.
    Tone(out, b + 2 * kBeat, Midi(static_cast<float>(bass[bar] + 7)), 1.0f, 0.16f);
  }
  Normalise(out, 0.5f);
  return out;
}

struct Entry {
  // Repeats the length the recipe gives its buffer, so it can be told without making the clip.
  // Change both together.
  float seconds;
  std::vector<float> (*make)();
};

const std::map<std::string, Entry>& Table() {
  static const std::map<std::string, Entry> table = {
      {"click", {0.05f, Click}},
      {"danhbai", {0.18f, [] { return Slap(0.18f, 140.f, 0.5f); }}},
      {"dealingcard", {0.16f, Swish}},
      {"gifteffect", {0.9f, Sparkle}},
      {"lose", {1.5f, Lose}},
      {"win", {1.6f, Win}},
      {"s_danh_bo", {0.3f, [] { return Slap(0.3f, 70.f, 1.4f); }}},
      {"blockoverride", {0.7f, Stab}},
      {"claim_reward_start", {0.45f, Rise}},
      {"claim_reward_end", {0.5f, Coin}},
      {"background", {kTuneSeconds, Tune}},
  };
  return table;
}

}  // namespace

namespace {
// Clips being made ahead, taken (and forgotten) by the first Make of their name. One thread
// makes them all in turn: starting a thread while the art is painted is itself slow.
struct Ahead {
  std::mutex mutex;
  std::map<std::string, std::future<std::vector<float>>> clips;
  std::thread maker;
  ~Ahead() {
    // Destroying a thread that is still joinable ends the program, so exit waits here for the
    // remaining clips.
    if (maker.joinable()) maker.join();
  }
};
Ahead& MadeAhead() {
  static Ahead ahead;
  return ahead;
}
}  // namespace

void MakeAhead() {
  Ahead& ahead = MadeAhead();
  const std::lock_guard<std::mutex> hold(ahead.mutex);
  // The thread stays joinable after its work is done, so a second call starts nothing.
  if (ahead.maker.joinable()) return;
  // The short effects first (loading takes them at once), the long tune last.
  std::vector<std::pair<std::vector<float> (*)(), std::promise<std::vector<float>>>> jobs;
  for (const auto& [name, entry] : Table()) {
    auto& job =
        name == std::string("background") ? *jobs.emplace(jobs.end()) : *jobs.emplace(jobs.begin());
    // The job keeps only the function pointer and the promise, so the thread needs neither the
    // table nor the mutex.
    job.first = entry.make;
    ahead.clips.emplace(name, job.second.get_future());
  }
  ahead.maker = std::thread([jobs = std::move(jobs)]() mutable {
    for (auto& [make, done] : jobs) done.set_value(make());
  });
}

std::vector<float> Make(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return {};
  std::future<std::vector<float>> made;
  {
    Ahead& ahead = MadeAhead();
    const std::lock_guard<std::mutex> hold(ahead.mutex);
    if (auto a = ahead.clips.find(name); a != ahead.clips.end()) {
      made = std::move(a->second);
      ahead.clips.erase(a);
    }
  }
  // Waits outside the lock, so other callers are not held up. The wait lasts until the maker
  // reaches this clip; for the background tune that means after all the effects. Later calls for
  // the same name find no future and synthesize again.
  return made.valid() ? made.get() : it->second.make();
}

float Seconds(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? 0.f : it->second.seconds;
}

void Register(ResourceManager& resources) {
  for (const auto& [name, entry] : Table()) {
    const std::string n = name;
    // The closure owns its copy of the name, and no samples are made until it is run.
    resources.RegisterClipMaker("Sound/" + n, {entry.seconds, [n] { return Make(n); }});
  }
}

}  // namespace sound_synth
