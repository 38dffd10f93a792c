// Encrypting and decrypting a stored currency: target under 2 ms for the pair.
#include <benchmark/benchmark.h>

#include <string>

#include "build_settings.hpp"
#include "platform/crypto.hpp"
#include "services/encode_data.hpp"

namespace {

const std::string kAmount = "123456789012345";  // 15 digits

// As the game does it: the key derived once, when EncodeData is created.
void BM_EncryptDecrypt(benchmark::State& state) {
  const EncodeData codec;
  for (auto _ : state) {
    std::string plain = codec.Decrypt(codec.Encrypt(kAmount));
    benchmark::DoNotOptimize(plain);
  }
}
BENCHMARK(BM_EncryptDecrypt)->Unit(benchmark::kMicrosecond);

// With the key derived again for each direction, for comparison.
void BM_EncryptDecryptDerivingTheKeyEachTime(benchmark::State& state) {
  for (auto _ : state) {
    const std::string cipher = EncodeData().Encrypt(kAmount);
    std::string plain = EncodeData().Decrypt(cipher);
    benchmark::DoNotOptimize(plain);
  }
}
BENCHMARK(BM_EncryptDecryptDerivingTheKeyEachTime)->Unit(benchmark::kMicrosecond);

void BM_KeyDerivation(benchmark::State& state) {
  for (auto _ : state) {
    auto key = platform::crypto::Pbkdf2HmacSha1(
        build_settings::kCryptPassPhrase, build_settings::kCryptSalt, EncodeData::ITERATIONS, 32);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

}  // namespace
