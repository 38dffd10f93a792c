#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>

namespace test_support {

// The built game as a child process (no window, no sound) reading its script from a pipe, so a
// test can kill it at a chosen point and start it again on the same data folder.
class GameProcess {
 public:
  GameProcess(const std::string& data_dir, int seed, const std::string& clock);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool running() const { return pid_ > 0; }
  // Writes command lines to the game's standard input; false if they could not all be written.
  bool Send(const std::string& lines);
  // Reads what the game prints until a JSON line that has `key`; the game goes on waiting for
  // more commands. Null if the output ended first.
  nlohmann::json ReadUntil(const std::string& key);
  // SIGKILL; true when the game died of it.
  bool Kill();
  struct Result;
  // Ends the game's input, so it runs what it was sent to the end and exits.
  Result Finish(const std::string& key);

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
};

// The last printed line that has the key asked for (null if none) and whether the game exited
// with status 0.
struct GameProcess::Result {
  nlohmann::json last;
  bool exited_ok = false;
};

// Runs the game on a whole script to its end.
GameProcess::Result RunGameScript(const std::string& data_dir, int seed, const std::string& clock,
                                  const std::string& script, const std::string& key);

}  // namespace test_support
