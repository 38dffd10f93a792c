#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

class Application;

// Drives a headless application from JSON commands, one a line. Never waits for wall-clock
// time: `advance` runs frames of game time. Answers (dumps, errors) are JSON lines.
class HeadlessDriver {
 public:
  HeadlessDriver(Application& app, std::ostream& out);

  // Runs every command of the stream; returns the process exit code.
  int Run(std::istream& in);
  // One command line; false when the script should stop (a quit event).
  bool Execute(const std::string& line);

  // The dump line (also used by tests).
  std::string Dump() const;
  // Frames of 1/60 s (or `dt`) until `seconds` of game time passed.
  void Advance(double seconds, double dt);

 private:
  Application& app_;
  std::ostream& out_;
};
