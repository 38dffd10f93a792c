#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.hpp"

namespace test_support {

// Keeps the console quiet during tests; failures still show what was logged (LogCapture).
class QuietLogEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { logger::SetConsoleLevel(logger::Level::kError); }
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;

 private:
  std::vector<std::string> lines_;
};

// Every test that touches singletons, the preference store or the random generator derives from
// this: it starts from an empty in-memory store, a fixed seed and no singletons.
class FreshApp : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A unique empty folder under the system's temp folder, removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace test_support
