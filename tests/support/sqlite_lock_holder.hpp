#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

// Another process holding an SQLite database with an exclusive lock, from construction (it
// returns once the lock is held) to destruction.
class SqliteLockHolder {
 public:
  explicit SqliteLockHolder(const std::string& path);
  ~SqliteLockHolder();
  SqliteLockHolder(const SqliteLockHolder&) = delete;
  SqliteLockHolder& operator=(const SqliteLockHolder&) = delete;
  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int release_fd_ = -1;
  bool holding_ = false;
};

}  // namespace test_support
