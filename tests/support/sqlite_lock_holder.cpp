/*
 * Forks a child that holds an exclusive lock on an SQLite database until this object is destroyed.
 * The constructor waits for one byte telling whether the lock was taken; the destructor closes the
 * other pipe to release it and reaps the child.
 */
#include "support/sqlite_lock_holder.hpp"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

SqliteLockHolder::SqliteLockHolder(const std::string& path) {
  int ready[2], release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // With this end left open the child's read would never see the end, and the destructor would
    // wait forever.
    close(release[1]);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const int rc = sqlite3_exec(
        db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM sqlite_master;", nullptr,
        nullptr, nullptr);
    char c = rc == SQLITE_OK ? 1 : 0;
    if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) < 0) _exit(1);
    sqlite3_close(db);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_fd_ = release[1];
  char c = 0;
  holding_ = read(ready[0], &c, 1) == 1 && c == 1;
  close(ready[0]);
}

SqliteLockHolder::~SqliteLockHolder() {
  if (release_fd_ >= 0) close(release_fd_);  // the child reads the end of the pipe
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

}  // namespace test_support
