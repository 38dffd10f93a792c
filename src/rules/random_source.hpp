#pragma once

// The uniform random source the rules are handed. The engine's generator implements it; tests
// may pass a scripted one.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform integer in [a, b); a when b <= a.
  virtual int RandomInt(int a, int b) = 0;
  // Uniform real in [a, b].
  virtual float RandomReal(float a, float b) = 0;
};
