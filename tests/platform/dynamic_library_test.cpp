#include "platform/dynamic_library.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/audio_device.hpp"

namespace {

// A library that is not there, or a call it lacks, is an error to report, never a crash.
TEST(DynamicLibrary, OpensOnFirstUseAndSaysWhatIsMissing) {
  platform::DynamicLibrary missing{"libsamloc-no-such-library.so.9", "libsamloc-nor-this.so"};
  EXPECT_FALSE(missing.Load());
  EXPECT_NE(missing.error().find("libsamloc-no-such-library.so.9"), std::string::npos)
      << missing.error();
  EXPECT_NE(missing.error().find("libsamloc-nor-this.so"), std::string::npos) << missing.error();
  EXPECT_EQ(missing.Symbol("strlen"), nullptr);

  platform::DynamicLibrary libm{"libsamloc-no-such-library.so.9", "libm.so.6"};
  ASSERT_TRUE(libm.Load()) << libm.error();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(libm.Bind(cosine, "cos"));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  int (*none)() = nullptr;
  EXPECT_FALSE(libm.Bind(none, "samloc_no_such_call"));
  EXPECT_NE(libm.error().find("samloc_no_such_call"), std::string::npos) << libm.error();
}

// A window's sound goes through SDL_mixer opened on first use: with the dummy driver the
// device opens, makes a clip and plays it.
TEST(AudioDevice, AWindowsDeviceLoadsTheMixerAndPlays) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  platform::AudioDevice::LoadLibrary();
  auto& device = platform::AudioDevice::Get();
  device.Close();
  device.Open(false);
  ASSERT_FALSE(device.silent());
  auto clip = device.LoadGenerated("beep", 0.05f, [] {
    std::vector<float> samples(2205);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(i * 0.1f) * 0.5f;
    return samples;
  });
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(clip->chunk, nullptr);
  device.PlayOneShot(*clip, 0.5f);
  device.PlayMusic(*clip, true, 0.3f);
  device.StopMusic();
  EXPECT_EQ(device.last_effect(), "beep");
  clip.reset();
  device.Close();
  device.ResetCounters();
}

}  // namespace
