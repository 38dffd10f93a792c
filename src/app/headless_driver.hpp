#pragma once

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

class Application;

// Drives a headless application from JSON commands, one a line. Never waits for wall-clock
// time: `advance` runs frames of game time. Answers (dumps, errors) are JSON lines. Its own
// commands join those of the game's layers in one registry (DriverCommands) while it exists.
class HeadlessDriver {
 public:
  HeadlessDriver(Application& app, std::ostream& out);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Runs every command of the stream; returns the process exit code: 1 when an `expect`
  // failed (a last error line says how many), else 0.
  int Run(std::istream& in);
  // One command line; false when the script should stop (a quit event).
  bool Execute(const std::string& line);

  // The dump line (also used by tests).
  std::string Dump() const;
  nlohmann::json DumpJson() const;
  // Frames of 1/60 s (or `dt`) until `seconds` of game time passed.
  void Advance(double seconds, double dt);

  int expectations() const { return expectations_; }
  int failed_expectations() const { return failed_; }

 private:
  void RegisterCommands();
  // The `expect` command: empty when the dump's value at the path passes the check.
  std::string Expect(const nlohmann::json& cmd);

  Application& app_;
  std::ostream& out_;
  bool stop_ = false;
  int expectations_ = 0;
  int failed_ = 0;
};
