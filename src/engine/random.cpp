/*
 * Draws numbers from one shared 64-bit Mersenne Twister: integers from the half-open range [a, b),
 * reals from [a, b] with both ends included. An empty or reversed range returns a without
 * consuming a draw.
 */
#include "engine/random.hpp"

namespace engine {

Random& Random::Get() {
  static Random random;
  return random;
}

Random::Random() {
  SeedFromOs();
}

void Random::Seed(uint64_t seed) {
  engine_.seed(seed);
}

void Random::SeedFromOs() {
  std::random_device device;
  engine_.seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

int Random::RandomInt(int a, int b) {
  if (b <= a) return a;
  // Unbiased: rejection on the 64-bit draw.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // A multiple of span, so each remainder is equally likely; for span 10, draws from
  // 18446744073709551610 up are repeated.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int>(a + static_cast<int64_t>(draw % span));
}

float Random::RandomReal(float a, float b) {
  if (b <= a) return a;
  // 24 random bits over [0, 2^24] so that both ends are reachable.
  const uint64_t bits = engine_() >> 40;
  const double unit = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

}  // namespace engine
