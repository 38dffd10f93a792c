#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/service_slot.hpp"

// Opening a web page (the game's app-store page) in the desktop's default handler.
namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the page could not be handed to a browser (the reason is logged).
  virtual bool Open(const std::string& url) = 0;

  // Only absolute http(s) links without spaces or control characters are ever opened, so the
  // text can never be read as an option or a file by the handler.
  static bool IsOpenable(std::string_view url);
};

// Runs xdg-open directly (never through a shell) with the link as its single argument, in a
// detached grandchild so that nothing is left to reap.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool Open(const std::string& url) override;

 private:
  std::string program_;
};

// Records the requests instead of opening anything (headless runs and tests).
class FakeUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

class UrlOpening : public ServiceSlot<UrlOpener, DesktopUrlOpener, FakeUrlOpener> {
 public:
  static bool Open(const std::string& url) { return Get().Open(url); }
};

}  // namespace platform
