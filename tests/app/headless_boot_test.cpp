// Headless runs of the samloc program one after another in one data folder: each run is a boot
// of its own unless --boot-id names the boot, so an anchor of the unbiased clock that one run
// confirmed against the network does not hold in the next.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fresh_app.hpp"

namespace {

namespace fs = std::filesystem;

// Runs `samloc --headless` with `args` over the script lines; its dump lines.
std::vector<nlohmann::json> RunHeadless(const std::string& data_dir, const std::string& args,
                                        const std::vector<std::string>& script) {
  const fs::path program = fs::path(SAMLOC_BINARY_DIR) / "src/samloc";
  EXPECT_TRUE(fs::exists(program)) << "build the samloc target: " << program;
  const fs::path input = fs::path(data_dir) / "script.jsonl";
  {
    std::ofstream out(input);
    for (const std::string& line : script) out << line << '\n';
  }
  const std::string command = "TZ=UTC SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                              program.string() + " --headless --seed 1 --data-dir " + data_dir +
                              " " + args + " --script " + input.string();
  std::vector<nlohmann::json> dumps;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return dumps;
  std::string line;
  for (int c = fgetc(pipe); c != EOF; c = fgetc(pipe)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.contains("clock")) dumps.push_back(std::move(j));
    line.clear();
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return dumps;
}

// The second run's time: from its own --clock after a fresh boot, from the first run's anchor
// when both runs name the same boot.
TEST(HeadlessBootTest, EachRunIsANewBootUnlessTheBootIsNamed) {
  const struct {
    const char* name;
    const char* boot_args;
    const char* second_now;
  } cases[] = {
      {"fresh boots", "", "2026-06-10T10:00"},
      {"the same boot", "--boot-id test-boot", "2026-05-01T10:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    // The network agrees with the device: the unbiased clock is anchored in this boot.
    const auto first =
        RunHeadless(dir.path(), std::string("--clock 2026-05-01T10:00:00 ") + c.boot_args,
                    {R"({"cmd":"net","date":"Fri, 01 May 2026 10:00:00 GMT"})",
                     R"({"cmd":"advance","seconds":2})", R"({"cmd":"dump"})"});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["prefs"]["TwoTimeUsing"], 1);
    ASSERT_TRUE(first[0]["prefs"].contains("unbiased_clock_anchor"));
    const auto second = RunHeadless(
        dir.path(), std::string("--clock 2026-06-10T10:00:00 ") + c.boot_args,
        {R"({"cmd":"net","date":null})", R"({"cmd":"advance","seconds":5})", R"({"cmd":"dump"})"});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["clock"]["now"].get<std::string>().substr(0, 16), c.second_now);
  }
}

}  // namespace
