#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/prefs.hpp"
#include "support/fresh_app.hpp"

namespace {

using platform::SqlitePreferenceStore;
using test_support::LogCapture;
using test_support::TempDir;

TEST(SqlitePrefs, ValuesSurviveReopenAndKeepTheirKind) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  {
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    store->SetInt("count_launch", 3);
    store->SetFloat("sound", 0.25f);
    store->SetString("Gold", "abc/+=");
    store->SetString("Empty", "");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto store = SqlitePreferenceStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("count_launch", 0), 3);
  EXPECT_FLOAT_EQ(store->GetFloat("sound", 0.5f), 0.25f);
  EXPECT_EQ(store->GetString("Gold", ""), "abc/+=");
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_FALSE(store->HasKey("gone"));
  // A get of another kind than the stored one gives the default, like a missing key.
  EXPECT_EQ(store->GetInt("sound", 7), 7);
  EXPECT_EQ(store->GetString("count_launch", "d"), "d");
  EXPECT_EQ(store->GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(store->All().size(), 4u);
}

TEST(SqlitePrefs, DamagedDatabaseIsMovedAsideAndAFreshOneStarts) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  {
    std::ofstream junk(path, std::ios::binary);
    junk << std::string(8192, '\x5a');
  }
  LogCapture log;
  auto store = SqlitePreferenceStore::Open(path);
  ASSERT_TRUE(store);
  ASSERT_FALSE(store->moved_aside_to().empty());
  EXPECT_TRUE(std::filesystem::exists(store->moved_aside_to()));
  EXPECT_EQ(std::filesystem::file_size(store->moved_aside_to()), 8192u);
  EXPECT_TRUE(log.Contains("moved aside"));
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k", 0), 1);
}

// A child process writes a burst of keys and is killed mid-burst; every write it reported
// complete (through a pipe, after the set returned) must be intact when the database reopens.
TEST(SqlitePrefs, SigkillDuringABurstLosesNoCompletedWrite) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    auto store = SqlitePreferenceStore::Open(path);
    for (int i = 0;; ++i) {
      store->SetString("key_" + std::to_string(i % 500), "value_" + std::to_string(i));
      store->SetInt("last", i);
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(fds[1]);
  int last_done = -1;
  for (int got; read(fds[0], &got, sizeof got) == sizeof got;) {
    last_done = got;
    if (got >= 300) break;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  for (int got; read(fds[0], &got, sizeof got) == sizeof got;) last_done = got;
  close(fds[0]);
  ASSERT_GE(last_done, 300);

  auto store = SqlitePreferenceStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->moved_aside_to().empty());
  const int last = store->GetInt("last", -1);
  EXPECT_GE(last, last_done);
  for (int i = std::max(0, last - 499); i <= last; ++i) {
    EXPECT_EQ(store->GetString("key_" + std::to_string(i % 500), ""), "value_" + std::to_string(i));
  }
}

// A batch becomes durable at its end, all of it: a process killed inside one leaves the store as
// it was before the batch, one killed after it keeps every write.
TEST(SqlitePrefs, ABatchSurvivesAKillWhole) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  SqlitePreferenceStore::Open(path)->SetInt("before", 1);
  for (const bool finish : {false, true}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto store = SqlitePreferenceStore::Open(path);
      store->BeginBatch();
      for (int i = 0; i < 50; ++i) store->SetInt("batch_" + std::to_string(i), i);
      if (store->GetInt("batch_49", -1) != 49) _exit(1);  // reads see the batch at once
      if (finish) store->EndBatch();
      const char done = 1;
      if (write(fds[1], &done, 1) != 1) _exit(1);
      pause();
    }
    close(fds[1]);
    char done = 0;
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    close(fds[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->moved_aside_to().empty());
    EXPECT_EQ(store->GetInt("before", 0), 1);
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(store->GetInt("batch_" + std::to_string(i), -1), finish ? i : -1)
          << (finish ? "ended" : "killed inside") << " " << i;
    }
  }
}

}  // namespace
