// The game itself, killed with SIGKILL during a league hand after a pause, then started again on
// the same data folder: the hand counts once, as lost, and nothing else changed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/fresh_app.hpp"

namespace {

// The last dump line with a "league" section of what `in` prints.
nlohmann::json LastLeagueDump(FILE* in) {
  nlohmann::json last;
  std::string text;
  for (int ch = fgetc(in); ch != EOF; ch = fgetc(in)) {
    if (ch != '\n') {
      text += static_cast<char>(ch);
      continue;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    text.clear();
    if (j.is_object() && j.contains("league")) last = j;
  }
  return last;
}

TEST(LeagueKillTest, AHandKilledAfterAPauseCountsOnceAsLostAtTheNextStart) {
  const std::string program = std::string(SAMLOC_BINARY_DIR) + "/src/samloc";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  test_support::TempDir data;
  const char* args[] = {program.c_str(), "--headless", "--data-dir", data.path().c_str(),
                        "--seed",        "5",          "--clock",    "2026-12-22T10:00:00",
                        "--script",      "-",          nullptr};
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(args[0], const_cast<char* const*>(args));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  const std::string commands =
      R"({"cmd":"advance","seconds":1.5}
{"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"}
{"cmd":"advance","seconds":1.5}
{"cmd":"goto","mode":"league"}
{"cmd":"advance","seconds":0.5}
{"cmd":"click","node":"Zone/Info/Happening/BtnCombat"}
{"cmd":"advance","seconds":0.5}
{"cmd":"click","node":"Room/Table/Buttons/BtnStart"}
{"cmd":"advance","seconds":4}
{"cmd":"event","name":"pause"}
{"cmd":"dump"}
)";
  ASSERT_EQ(write(to_child[1], commands.data(), commands.size()),
            static_cast<ssize_t>(commands.size()));
  // Reads up to the dump; the pipe stays open, so the game waits for more.
  nlohmann::json before;
  std::string line;
  char c;
  while (read(from_child[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    line.clear();
    if (j.is_object() && j.contains("league")) {
      before = j;
      break;
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(to_child[1]);
  close(from_child[0]);
  EXPECT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(before.is_object()) << "no dump before the kill";
  ASSERT_EQ(before["league"]["view"], "room");
  ASSERT_EQ(before["league"]["hands"], 0);  // the hand is still being played

  const std::string script = data.path() + "/after.jsonl";
  {
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("{\"cmd\":\"advance\",\"seconds\":1}\n{\"cmd\":\"dump\"}\n", f);
    fclose(f);
  }
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + program +
                              " --headless --data-dir " + data.path() +
                              " --seed 5 --clock 2026-12-22T10:05:00 --script " + script;
  FILE* in = popen(command.c_str(), "r");
  ASSERT_NE(in, nullptr);
  const nlohmann::json after = LastLeagueDump(in);
  EXPECT_EQ(pclose(in), 0);
  ASSERT_TRUE(after.is_object());
  EXPECT_EQ(after["league"]["hands"], 1);
  EXPECT_EQ(after["league"]["won"], 0);
  EXPECT_EQ(after["league"]["round"], before["league"]["round"]);
  EXPECT_EQ(after["league"]["field"], before["league"]["field"]);
  EXPECT_EQ(after["league"]["league_id"], before["league"]["league_id"]);
  EXPECT_EQ(after["wallet"], before["wallet"]);
}

}  // namespace
