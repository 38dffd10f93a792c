/*
 * Checks a link and passes it to an external program through a double fork, so that the caller has
 * only a short-lived child to wait for. The child's exit status tells whether the second fork
 * worked, and a pipe carries errno when the program could not be run. Open waits for both answers,
 * but not for the program to finish. The fake applies the same check and only records the link.
 */
#include "platform/url_opener.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.hpp"

namespace platform {

bool UrlOpener::IsOpenable(std::string_view url) {
  constexpr size_t kMaxLength = 2048;
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (url.size() > kMaxLength || rest.empty() || rest.front() == '/') return false;
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and fall under the 0x20 test; the
    // cast lets them pass.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool DesktopUrlOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    logger::Warn("Not opening \"" + url + "\": only plain http(s) links are opened");
    return false;
  }
  // The grandchild reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    logger::Warn(std::string("Cannot open the link: pipe failed: ") + std::strerror(errno));
    return false;
  }
  // Built before the fork, since the child is limited to async-signal-safe calls.
  const char* argv[] = {program_.c_str(), url.c_str(), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    logger::Warn(std::string("Cannot open the link: fork failed: ") + std::strerror(errno));
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      // The game may be reading its script from standard input; the handler gets nothing.
      const int null_fd = open("/dev/null", O_RDONLY);
      if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
      execvp(argv[0], const_cast<char* const*>(argv));
      const int err = errno;
      [[maybe_unused]] const ssize_t n = write(report[1], &err, sizeof err);
      // _exit skips the exit handlers and stdio buffers copied from the parent, which would
      // otherwise run and be flushed a second time.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  // The parent's own write end must be closed before the read below, or that read would never see
  // the end of the pipe after a successful exec.
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int exec_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    logger::Warn("Cannot open the link: could not start " + program_);
    return false;
  }
  // A whole int is the errno of a failed exec; after a successful one the read gives 0 bytes.
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    logger::Warn("Cannot open the link: " + program_ + ": " + std::strerror(exec_error));
    return false;
  }
  logger::Info("Opened " + url + " with " + program_);
  return true;
}

bool FakeUrlOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) return false;
  opened_.push_back(url);
  return true;
}

}  // namespace platform
