#pragma once

#include <cstdint>
#include <random>

#include "rules/random_source.hpp"

namespace engine {

// The one engine-wide generator. Seeded from the OS in the game, with a fixed seed in tests and
// in headless runs given --seed.
class Random final : public RandomSource {
 public:
  static Random& Get();
  // Convenience for the game code: Random::Int(a, b) == Get().RandomInt(a, b).
  static int Int(int a, int b) { return Get().RandomInt(a, b); }
  static float Real(float a, float b) { return Get().RandomReal(a, b); }

  void Seed(uint64_t seed);
  void SeedFromOs();

  int RandomInt(int a, int b) override;
  float RandomReal(float a, float b) override;

 private:
  Random();
  std::mt19937_64 engine_;
};

}  // namespace engine
