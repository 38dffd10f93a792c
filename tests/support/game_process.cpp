/*
 * Runs the game binary as a headless child process with its standard input and output on two
 * pipes: script lines go in, JSON lines come out. ReadUntil and Finish consume the same output
 * stream, so a line read by one is gone for the other. Kill and Finish both reap the child and
 * reset pid_, which turns the destructor's Kill into a no-op after either.
 */
#include "support/game_process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <vector>

namespace test_support {
namespace {

std::string GameProgram() {
  return std::string(SAMLOC_BINARY_DIR) + "/src/samloc";
}

// The next whole line of `fd`, without its newline; false at the end of the output.
bool ReadLine(int fd, std::string& line) {
  // Reading one byte per call leaves whatever follows the newline in the pipe for the next call.
  // Text cut off without a newline at the end is not reported as a line.
  line.clear();
  char c;
  while (read(fd, &c, 1) == 1) {
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

}  // namespace

GameProcess::GameProcess(const std::string& data_dir, int seed, const std::string& clock) {
  const std::string program = GameProgram();
  const std::string seed_text = std::to_string(seed);
  int to_child[2], from_child[2];
  // When a pipe or the fork fails the members stay at -1, so running() is false and Send,
  // ReadUntil and Finish return at once.
  if (pipe(to_child) != 0) return;
  if (pipe(from_child) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    // If the child kept this write end, it would never see its own input end after Finish closes
    // the parent's copy.
    close(to_child[1]);
    close(from_child[0]);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* args[] = {program.c_str(), "--headless",
                          "--data-dir",    data_dir.c_str(),
                          "--seed",        seed_text.c_str(),
                          "--clock",       clock.c_str(),
                          "--script",      "-",
                          nullptr};
    execv(args[0], const_cast<char* const*>(args));
    // Reached only if execv fails; Finish then sees a non-zero status.
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  if (pid < 0) {
    close(to_child[1]);
    close(from_child[0]);
    return;
  }
  pid_ = pid;
  to_child_ = to_child[1];
  from_child_ = from_child[0];
}

GameProcess::~GameProcess() {
  Kill();
  if (to_child_ >= 0) close(to_child_);
  if (from_child_ >= 0) close(from_child_);
}

bool GameProcess::Send(const std::string& lines) {
  if (to_child_ < 0) return false;
  return write(to_child_, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
}

nlohmann::json GameProcess::ReadUntil(const std::string& key) {
  if (from_child_ < 0) return nullptr;
  std::string line;
  while (ReadLine(from_child_, line)) {
    // With exceptions off, a line that is not JSON gives a discarded value, so it is skipped.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains(key)) return j;
  }
  return nullptr;
}

bool GameProcess::Kill() {
  if (pid_ <= 0) return false;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // False when the game had already exited by itself before the signal.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

GameProcess::Result GameProcess::Finish(const std::string& key) {
  Result result;
  if (pid_ <= 0) return result;
  if (to_child_ >= 0) close(to_child_);
  to_child_ = -1;
  std::string line;
  // Reads to the end before waiting, since a child blocked on a full pipe would never exit.
  while (ReadLine(from_child_, line)) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains(key)) result.last = std::move(j);
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  result.exited_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

GameProcess::Result RunGameScript(const std::string& data_dir, int seed, const std::string& clock,
                                  const std::string& script, const std::string& key) {
  GameProcess game(data_dir, seed, clock);
  if (!game.Send(script)) return {};
  return game.Finish(key);
}

}  // namespace test_support
