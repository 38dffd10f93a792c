// The log file in the data folder is rotated: it never grows without end.
#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fresh_app.hpp"

namespace {

namespace fs = std::filesystem;

TEST(LogFile, IsRotatedIntoAFewFilesOfBoundedSize) {
  test_support::TempDir dir;
  const fs::path log = fs::path(dir.path()) / "samloc.log";
  constexpr size_t kBytes = 4096;
  logger::OpenFile(log.string(), kBytes, 2);
  const std::string line(100, 'x');
  for (int i = 0; i < 500; ++i) logger::Info(line + " " + std::to_string(i));
  logger::CloseFile();
  for (const char* name : {"samloc.log", "samloc.1.log", "samloc.2.log"}) {
    const fs::path file = fs::path(dir.path()) / name;
    ASSERT_TRUE(fs::exists(file)) << name;
    EXPECT_LE(fs::file_size(file), kBytes) << name;
  }
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "samloc.3.log"));
  // Nothing is written to the file once it is closed.
  const auto size = fs::file_size(log);
  logger::Warn("after closing");
  EXPECT_EQ(fs::file_size(log), size);
}

}  // namespace
