#pragma once

#include <memory>
#include <string>

// One running copy of the game per data folder: an exclusive flock on "samloc.lock" in it, held
// for the life of this object (and dropped by the system when the process dies, however it
// dies).
namespace platform {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "samloc.lock";

  // The lock, or null with `error` set; `held_elsewhere` tells another process holds it.
  static std::unique_ptr<DataFolderLock> Acquire(const std::string& dir, std::string& error,
                                                 bool& held_elsewhere);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
