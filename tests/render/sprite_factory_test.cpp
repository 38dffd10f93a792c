#include "render/sprite_factory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/art/art.hpp"
#include "render/log_sink.hpp"

namespace {

// Two art families drawing one name would leave whichever registers last on every screen.
TEST(SpriteFactory, TheGamesArtNamesEverySpriteOnceAndARunRegistersItAfresh) {
  std::vector<std::string> lines;
  render::SetLogSink([&](const std::string& line) { lines.push_back(line); });
  auto& factory = render::SpriteFactory::Get();
  for (int run = 0; run < 2; ++run) {
    factory.Reset();
    render::art::RegisterAll(factory);
  }
  render::SetLogSink(nullptr);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("registered twice"), std::string::npos) << line;
  }
  EXPECT_TRUE(factory.Known("card_id_0"));
  EXPECT_NE(factory.Find("avatar_back"), nullptr);
}

}  // namespace
