#include "services/sound_synth.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Clips made ahead on their thread are the clips made when asked: the same samples for every
// name, the long tune included; a clip asked again (or never made ahead) is made afresh.
TEST(SoundSynth, ClipsMadeAheadAreTheClipsMadeWhenAsked) {
  const std::vector<std::string> names = {"click", "danhbai",    "gifteffect",      "win",
                                          "lose",  "background", "claim_reward_end"};
  std::vector<std::vector<float>> asked;
  for (const std::string& name : names) {
    asked.push_back(sound_synth::Make(name));
    EXPECT_FALSE(asked.back().empty()) << name;
  }
  sound_synth::MakeAhead();
  sound_synth::MakeAhead();  // once is enough: a second call starts nothing more
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(sound_synth::Make(names[i]) == asked[i]) << names[i];
    EXPECT_TRUE(sound_synth::Make(names[i]) == asked[i]) << names[i] << " again";
  }
  EXPECT_TRUE(sound_synth::Make("no_such_clip").empty());
}

}  // namespace
