#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/prefs.hpp"
#include "support/fresh_app.hpp"
#include "support/sqlite_lock_holder.hpp"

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

namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process and gives its exit code (-1 when it died of a signal). The
// child reports a failed check by the line number it returns.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    logger::SetConsoleLevel(logger::Level::kError);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#define CHILD_CHECK(cond)                   \
  do {                                      \
    if (!(cond)) return __LINE__ % 250 + 1; \
  } while (0)

std::vector<std::string> DamagedCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".damaged-") != std::string::npos) {
      out.push_back(e.path().string());
    }
  }
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save with a few values of each kind, closed cleanly.
void WriteSave(const std::string& path) {
  auto store = SqlitePreferenceStore::Open(path);
  ASSERT_TRUE(store);
  store->SetInt("count_launch", 41);
  store->SetString("Gold", "gold-text");
  store->SetFloat("sound", 0.75f);
  for (int i = 0; i < 40; ++i) store->SetString("k" + std::to_string(i), std::string(100, 'x'));
}

void ExpectSaveIntact(const std::string& path) {
  auto store = SqlitePreferenceStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->moved_aside_to().empty());
  EXPECT_EQ(store->GetInt("count_launch", 0), 41);
  EXPECT_EQ(store->GetString("Gold", ""), "gold-text");
  EXPECT_FLOAT_EQ(store->GetFloat("sound", 0.f), 0.75f);
  EXPECT_EQ(store->All().size(), 43u);
}

void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

}  // namespace

// Only files that are no database, are corrupt or hold another schema go aside; each is kept
// byte for byte and a fresh store starts.
TEST(SqlitePrefs, OnlyDamagedFilesAreMovedAside) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(8192, 'Z'); }},
      {"a NULL key",
       [](const std::string& p) {
         Sql(p,
             "CREATE TABLE prefs (key, kind, value); INSERT INTO prefs VALUES (NULL, 0, 1);"
             "INSERT INTO prefs VALUES ('level', 0, 3);");
       }},
      {"a number for a key",
       [](const std::string& p) {
         Sql(p, "CREATE TABLE prefs (key, kind, value); INSERT INTO prefs VALUES (7, 0, 1);");
       }},
      {"no unique key",
       [](const std::string& p) {
         Sql(p,
             "CREATE TABLE prefs (key TEXT, kind INTEGER, value);"
             "INSERT INTO prefs VALUES ('a', 0, 1); INSERT INTO prefs VALUES ('a', 0, 2);");
       }},
      {"missing columns",
       [](const std::string& p) { Sql(p, "CREATE TABLE prefs (name TEXT PRIMARY KEY);"); }},
      {"an unknown kind",
       [](const std::string& p) {
         Sql(p,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
             "INSERT INTO prefs VALUES ('a', 9, 1);");
       }},
      {"a view under the table's name",
       [](const std::string& p) { Sql(p, "CREATE VIEW prefs AS SELECT 1 AS key;"); }},
      {"a corrupt page",
       [](const std::string& p) {
         WriteSave(p);
         std::string bytes = ReadAll(p);
         ASSERT_GT(bytes.size(), 8192u);
         for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(i * 7);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.path() + "/prefs.db";
    c.make(path);
    const std::string before = ReadAll(path);
    LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->moved_aside_to().empty());
    EXPECT_EQ(ReadAll(store->moved_aside_to()), before);
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_TRUE(store->All().empty());
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k", 0), 1);
  }
}

// One value of the wrong type is left out; the rest of the save is read and nothing moves.
TEST(SqlitePrefs, AValueOfTheWrongTypeIsLeftOutAlone) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  { SqlitePreferenceStore::Open(path)->SetInt("level", 4); }
  Sql(path,
      "INSERT INTO prefs VALUES ('exp', 0, 'many'); INSERT INTO prefs VALUES ('sound', 1, x'00');");
  LogCapture log;
  auto store = SqlitePreferenceStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->moved_aside_to().empty());
  EXPECT_EQ(store->GetInt("level", 0), 4);
  EXPECT_FALSE(store->HasKey("exp"));
  EXPECT_FALSE(store->HasKey("sound"));
  EXPECT_TRUE(log.Contains("\"exp\" is not of its kind"));
}

// Integers keep their full 64 bits; a number beyond an int reads as the default with a line
// naming the key, and a range check does the same for its own bounds.
TEST(SqlitePrefs, IntegersKeepTheirFullWidth) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  {
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("big", int64_t{1} << 62);
    store->SetInt("neg", INT64_MIN);
    store->SetInt("level", 7);
  }
  auto store = SqlitePreferenceStore::Open(path);
  EXPECT_EQ(store->GetInt64("big", 0), int64_t{1} << 62);
  EXPECT_EQ(store->GetInt64("neg", 0), INT64_MIN);
  LogCapture log;
  EXPECT_EQ(store->GetInt("big", -5), -5);
  EXPECT_TRUE(log.Contains("\"big\" holds 4611686018427387904"));
  EXPECT_EQ(store->GetInt("level", 0), 7);
  EXPECT_EQ(store->GetIntInRange("level", 1, 5, 1), 1);
  EXPECT_TRUE(log.Contains("\"level\" holds 7, outside 1..5"));
  EXPECT_EQ(store->GetIntInRange("missing", 1, 5, 3), 3);
}

// The disk refusing at open (here a file-size limit, as a full disk does) leaves the save as it
// is: the store says why and does not open, or opens and reads it whole; nothing moves aside.
TEST(SqlitePrefs, ATransientErrorAtOpenLeavesTheSaveAlone) {
  for (const rlim_t limit : {rlim_t{0}, rlim_t{512}, rlim_t{4096}, rlim_t{20000}}) {
    SCOPED_TRACE(limit);
    TempDir dir;
    const std::string path = dir.path() + "/prefs.db";
    WriteSave(path);
    const int code = InChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit lim{limit, limit};
      CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &lim) == 0);
      auto opened = SqlitePreferenceStore::OpenOrExplain(path);
      if (!opened.store) {
        CHILD_CHECK(opened.failure == SqlitePreferenceStore::Failure::kUnavailable);
        return 0;
      }
      CHILD_CHECK(opened.store->moved_aside_to().empty());
      CHILD_CHECK(opened.store->GetInt("count_launch", 0) == 41);
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    ExpectSaveIntact(path);
  }
}

// A database another process holds is waited for, then reported in use and left alone.
TEST(SqlitePrefs, ADatabaseHeldByAnotherProcessIsReportedInUse) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  WriteSave(path);
  {
    test_support::SqliteLockHolder holder(path);
    ASSERT_TRUE(holder.holding());
    const auto start = std::chrono::steady_clock::now();
    auto opened = SqlitePreferenceStore::OpenOrExplain(path);
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(opened.failure, SqlitePreferenceStore::Failure::kInUse) << opened.error;
    EXPECT_GE(waited, 1.5);  // the busy timeout was given its time
  }
  EXPECT_TRUE(DamagedCopies(dir.path()).empty());
  ExpectSaveIntact(path);
}

// A write the disk refuses in play stays pending: the game reads what it set, the disk keeps the
// last good value, and the next write (or a retry) writes everything that waited, even a value
// equal to the refused one.
TEST(SqlitePrefs, ARefusedWriteWaitsAndIsWrittenLater) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.db";
  auto refuse_then = [&](const std::function<int(SqlitePreferenceStore&)>& after) {
    return InChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      auto store = SqlitePreferenceStore::Open(path);
      CHILD_CHECK(store);
      store->SetInt("a", 1);
      const rlim_t wal = fs::file_size(path + "-wal");
      rlimit lim{wal, RLIM_INFINITY};
      CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &lim) == 0);
      store->SetInt("a", 2);
      store->SetString("b", "five");
      CHILD_CHECK(store->PendingWrites() == 2);
      CHILD_CHECK(store->GetInt("a", 0) == 2);
      CHILD_CHECK(!store->RetryPendingWrites());
      lim.rlim_cur = RLIM_INFINITY;
      CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &lim) == 0);
      return after(*store);
    });
  };
  struct Case {
    const char* name;
    std::function<int(SqlitePreferenceStore&)> after;
    int64_t a;
    std::string b;
  };
  const Case cases[] = {
      {"killed while the disk refuses", [](SqlitePreferenceStore&) { return 0; }, 1, ""},
      {"the same value set again",
       [](SqlitePreferenceStore& s) {
         s.SetInt("a", 2);
         return s.PendingWrites() == 0 ? 0 : 2;
       },
       2, "five"},
      {"a retry",
       [](SqlitePreferenceStore& s) {
         return s.RetryPendingWrites() && !s.PendingWrites() ? 0 : 3;
       },
       2, "five"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    EXPECT_EQ(refuse_then(c.after), 0);
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->moved_aside_to().empty());
    EXPECT_EQ(store->GetInt64("a", 0), c.a);
    EXPECT_EQ(store->GetString("b", ""), c.b);
    store.reset();
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix);
  }
}
