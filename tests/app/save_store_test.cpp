#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/application.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/prefs.hpp"
#include "support/headless_app.hpp"
#include "support/sqlite_lock_holder.hpp"

namespace {

namespace fs = std::filesystem;
using platform::PrefValue;
using test_support::FreshApp;
using test_support::HeadlessApp;
using test_support::TempDir;

// A store whose disk can be made to refuse: sets wait, as the SQLite store's do, until a try
// succeeds.
class RefusingStore final : public platform::PreferenceStore {
 public:
  bool refuse = false;
  int tries = 0;
  platform::MemoryPreferenceStore disk;

  const PrefValue* Find(const std::string& key) const override {
    if (const auto it = pending_.find(key); it != pending_.end()) return &it->second;
    return disk.Find(key);
  }
  void Put(const std::string& key, PrefValue value) override {
    pending_[key] = std::move(value);
    RetryPendingWrites();
  }
  void DeleteKey(const std::string& key) override { disk.DeleteKey(key); }
  std::map<std::string, PrefValue> All() const override {
    auto all = disk.All();
    for (const auto& [k, v] : pending_) all[k] = v;
    return all;
  }
  size_t PendingWrites() const override { return pending_.size(); }
  bool RetryPendingWrites() override {
    ++tries;
    if (refuse) return false;
    for (auto& [k, v] : pending_) disk.Put(k, v);
    pending_.clear();
    return true;
  }

 private:
  std::map<std::string, PrefValue> pending_;
};

class SaveFailureTest : public HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    before_boot_ = [this] {
      auto store = std::make_unique<RefusingStore>();
      store_ = store.get();
      platform::Prefs::Install(std::move(store));
    };
    Boot();
    Advance(1);
  }
  std::string Toast() { return Dump()["toast"].get<std::string>(); }
  RefusingStore* store_ = nullptr;
};

// The player is told once while the disk refuses; the game tries again every few seconds and
// on every write, and is quiet again once a write got through.
TEST_F(SaveFailureTest, ARefusedWriteIsToldOnceAndTriedAgainUntilItSucceeds) {
  EXPECT_EQ(Toast(), "");
  store_->refuse = true;
  Run(R"({"cmd":"wallet","gold":20000})");
  Advance(0.1);
  EXPECT_EQ(Toast(), Application::kSaveFailedToast);
  EXPECT_GT(store_->PendingWrites(), 0u);
  const int tries = store_->tries;
  Advance(4);  // the toast has gone
  EXPECT_EQ(Toast(), "");
  Advance(12);  // still refused: tried again, told no more
  EXPECT_EQ(Toast(), "");
  EXPECT_GE(store_->tries - tries, 2);
  EXPECT_FALSE(store_->disk.HasKey("Gold"));
  EXPECT_EQ(Dump()["wallet"]["gold"], 20000);  // the game goes on with what it set

  store_->refuse = false;
  Advance(5.1);
  EXPECT_EQ(store_->PendingWrites(), 0u);
  EXPECT_TRUE(store_->disk.HasKey("Gold"));
  // A new refusal is a new episode, told again.
  store_->refuse = true;
  Run(R"({"cmd":"wallet","gold":30000})");
  Advance(0.1);
  EXPECT_EQ(Toast(), Application::kSaveFailedToast);
}

// Boots the real game (its own SQLite store, fake clocks) on `dir`.
class RealStoreBoot : public FreshApp {
 protected:
  bool BootOn(const std::string& dir, std::string& error, std::string& message) {
    AppOptions options;
    options.headless = true;
    options.script = "-";
    options.data_dir = dir;
    options.seed = 1;
    Application app(options);
    const bool ok = app.Boot(error);
    message = app.boot_message();
    if (ok) app.Frame(1 / 60.f);
    return ok;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool AnythingMovedAside(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().string().find(".damaged-") != std::string::npos) return true;
    }
    return false;
  }
  // A save from an earlier run of the game.
  static void MakeSave(const std::string& dir) {
    auto store = platform::SqlitePreferenceStore::Open(dir + "/prefs.db");
    store->SetInt("count_launch", 7);
    store->SetString("nick_name", "An");
  }
  static void ExpectSave(const std::string& dir) {
    auto store = platform::SqlitePreferenceStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("count_launch", 0), 7);
    EXPECT_EQ(store->GetString("nick_name", ""), "An");
  }
};

TEST_F(RealStoreBoot, ASecondCopyOnTheSameDataFolderIsRefusedUpFront) {
  TempDir dir;
  MakeSave(dir.path());
  std::string error, message;
  bool elsewhere = false;
  auto held = platform::DataFolderLock::Acquire(dir.path(), error, elsewhere);
  ASSERT_TRUE(held) << error;
  EXPECT_FALSE(BootOn(dir.path(), error, message));
  EXPECT_NE(error.find("another copy of the game is running"), std::string::npos) << error;
  EXPECT_FALSE(message.empty());
  held.reset();
  ExpectSave(dir.path());
  // With the other copy gone the game starts and counts this launch.
  EXPECT_TRUE(BootOn(dir.path(), error, message)) << error;
  auto store = platform::SqlitePreferenceStore::Open(dir.path() + "/prefs.db");
  EXPECT_EQ(store->GetInt("count_launch", 0), 8);
}

TEST_F(RealStoreBoot, ADatabaseHeldByAnotherProgramStopsTheStartAndIsLeftAlone) {
  TempDir dir;
  MakeSave(dir.path());
  const std::string before = ReadAll(dir.path() + "/prefs.db");
  std::string error, message;
  {
    test_support::SqliteLockHolder holder(dir.path() + "/prefs.db");
    ASSERT_TRUE(holder.holding());
    EXPECT_FALSE(BootOn(dir.path(), error, message));
  }
  EXPECT_NE(error.find("another program holds the save"), std::string::npos) << error;
  EXPECT_NE(message.find("Một bản khác"), std::string::npos) << message;
  EXPECT_FALSE(AnythingMovedAside(dir.path()));
  EXPECT_EQ(ReadAll(dir.path() + "/prefs.db"), before);
  ExpectSave(dir.path());
}

// A full disk (a file-size limit here) at start: the game says so and stops, the save as it was.
TEST_F(RealStoreBoot, AFullDiskAtStartStopsTheGameWithTheSaveUntouched) {
  TempDir dir;
  MakeSave(dir.path());
  const std::string before = ReadAll(dir.path() + "/prefs.db");
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(3);
    std::string error, message;
    const bool ok = BootOn(dir.path(), error, message);
    _exit(ok ? 1 : (message.find("Không thể đọc hoặc ghi") != std::string::npos ? 0 : 2));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(AnythingMovedAside(dir.path()));
  EXPECT_EQ(ReadAll(dir.path() + "/prefs.db"), before);
  ExpectSave(dir.path());
}

// A save whose table has a NULL key (another program's schema) crashed every start; it is
// damaged: moved aside, kept, and the game starts fresh.
TEST_F(RealStoreBoot, ANullKeyDatabaseIsMovedAsideAndTheGameStarts) {
  TempDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() + "/prefs.db").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "CREATE TABLE prefs (key, kind, value); INSERT INTO prefs VALUES (NULL, 0, 1);"
               "INSERT INTO prefs VALUES ('count_launch', 0, 5);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string before = ReadAll(dir.path() + "/prefs.db");
  std::string error, message;
  ASSERT_TRUE(BootOn(dir.path(), error, message)) << error;
  bool kept = false;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (e.path().string().find(".damaged-") != std::string::npos &&
        e.path().string().find("-wal") == std::string::npos) {
      kept = ReadAll(e.path().string()) == before;
    }
  }
  EXPECT_TRUE(kept);
  auto store = platform::SqlitePreferenceStore::Open(dir.path() + "/prefs.db");
  EXPECT_EQ(store->GetInt("count_launch", 0), 1);
}

// The real program: while one copy runs on a data folder, a second one says so and exits.
TEST(SaveStoreBinary, ASecondCopyOfTheProgramIsRefused) {
  const std::string exe = std::string(SAMLOC_BINARY_DIR) + "/src/samloc";
  ASSERT_TRUE(fs::exists(exe));
  TempDir dir;
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t first = fork();
  if (first == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    execl(exe.c_str(), exe.c_str(), "--headless", "--data-dir", dir.path().c_str(), "--script", "-",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  const std::string dump = "{\"cmd\":\"nope\"}\n";
  ASSERT_EQ(write(in[1], dump.data(), dump.size()), static_cast<ssize_t>(dump.size()));
  char c = 0;
  ASSERT_EQ(read(out[0], &c, 1), 1);  // the first copy has started and answers

  const std::string err = dir.path() + "/second.err";
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + exe +
                          "' --headless --data-dir '" + dir.path() + "' --script /dev/null 2>'" +
                          err + "'";
  const int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
  std::ifstream text(err);
  const std::string said((std::istreambuf_iterator<char>(text)), {});
  EXPECT_NE(said.find("another copy of the game is running"), std::string::npos) << said;

  close(in[1]);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(out[0]);
}

}  // namespace
