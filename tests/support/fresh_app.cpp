#include "support/fresh_app.hpp"

#include <filesystem>
#include <random>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "platform/ad_service.hpp"
#include "platform/clock.hpp"
#include "platform/main_thread_queue.hpp"
#include "platform/prefs.hpp"
#include "platform/purchase_store.hpp"
#include "platform/reachability.hpp"
#include "platform/url_opener.hpp"
#include "platform/web_client.hpp"

namespace test_support {

LogCapture::LogCapture() {
  logger::SetObserver([this](logger::Level, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() {
  logger::SetObserver(nullptr);
}

bool LogCapture::Contains(const std::string& fragment) const {
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void FreshApp::SetUp() {
  SingletonRegistry::Reset();
  platform::MainThreadQueue::Get().Clear();
  platform::Prefs::Install(std::make_unique<platform::MemoryPreferenceStore>());
  engine::Random::Get().Seed(12345);
  // A known clock (2026-03-10 09:00 in UTC+7), a network, a time server that gives no date.
  platform::Clocks::InstallFake();
  platform::Reachability::InstallFake(true);
  platform::Web::InstallFake();
  // A fresh simulated ad network with its default settings.
  platform::Ads::Install(std::make_unique<platform::SimulatedAdService>());
  // A store nobody has started, and links recorded rather than opened.
  platform::Store::InstallFake();
  platform::UrlOpening::InstallFake();
}

void FreshApp::TearDown() {
  SingletonRegistry::Reset();
  platform::MainThreadQueue::Get().Clear();
}

TempDir::TempDir() {
  namespace fs = std::filesystem;
  std::random_device rd;
  for (;;) {
    fs::path p = fs::temp_directory_path() / ("samloc-test-" + std::to_string(rd()));
    if (fs::create_directory(p)) {
      path_ = p.string();
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace test_support
