/*
 * Takes an exclusive, non-blocking flock on a file in the folder and keeps its descriptor open in
 * the returned object, whose destruction releases the lock.
 */
#include "platform/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& dir, std::string& error,
                                                        bool& held_elsewhere) {
  held_elsewhere = false;
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and, with it, the
  // lock.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  // A signal can interrupt flock, so EINTR tries again.
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved before close, which may overwrite errno.
    const int err = errno;
    close(fd);
    held_elsewhere = err == EWOULDBLOCK;
    error = held_elsewhere ? "another copy of the game is running on the data folder " + dir
                           : "cannot lock " + path + ": " + std::strerror(err);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace platform
