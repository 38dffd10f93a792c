/*
 * Boots the application inside the test process and drives it with JSON command lines. Each boot
 * goes through BootWith, which drops the old application, resets the shared services and then puts
 * back any preferences to keep. Run, Dump and RunDocumentedScript need the driver made there, so a
 * test must boot first.
 */
#include "support/headless_app.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.hpp"
#include "platform/prefs.hpp"

namespace test_support {

void HeadlessApp::SetUp() {
  FreshApp::SetUp();
  options_.headless = true;
  options_.use_installed_services = true;
  options_.seed = 7;
  // Static, so the tests of one process share the folder, and it is removed when the process
  // exits.
  static TempDir data;  // the log file's folder; the store stays in memory
  options_.data_dir = data.path();
}

void HeadlessApp::TearDown() {
  // The driver was built on *app_, so it goes before the application.
  driver_.reset();
  app_.reset();
  FreshApp::TearDown();
}

void HeadlessApp::Boot(bool keep_store) {
  BootWith(keep_store, std::nullopt);
}

void HeadlessApp::Relaunch(double seconds_later) {
  const platform::FakeClock* clock = platform::Clocks::GetFake();
  ASSERT_NE(clock, nullptr);
  // The time is read before BootWith installs a new fake clock; 1.5 seconds later adds 1,500,000
  // microseconds.
  BootWith(true, clock->DeviceUtcMicros() + static_cast<int64_t>(seconds_later * 1e6));
}

void HeadlessApp::BootWith(bool keep_store, std::optional<int64_t> device_utc_micros) {
  // Copied out first, because the FreshApp::SetUp below installs an empty store.
  std::map<std::string, platform::PrefValue> kept;
  if (keep_store) kept = platform::Prefs::Store().All();
  driver_.reset();
  app_.reset();
  // A relaunch is a fresh process: nothing survives but the store.
  FreshApp::SetUp();
  for (const auto& [key, value] : kept) {
    if (const int64_t* i = std::get_if<int64_t>(&value)) platform::Prefs::SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) platform::Prefs::SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) platform::Prefs::SetString(key, *s);
  }
  // Set after the reset, which replaces the clock, and before Boot, so the application starts at
  // this time.
  if (device_utc_micros) platform::Clocks::GetFake()->SetDeviceUtcMicros(*device_utc_micros);
  if (before_boot_) before_boot_();
  app_ = std::make_unique<Application>(options_);
  std::string error;
  ASSERT_TRUE(app_->Boot(error)) << error;
  driver_ = std::make_unique<HeadlessDriver>(*app_, out_);
}

std::string HeadlessApp::Run(const std::string& json_line) {
  out_.str("");
  driver_->Execute(json_line);
  return out_.str();
}

nlohmann::json HeadlessApp::Dump() {
  return nlohmann::json::parse(driver_->Dump());
}

HeadlessApp::ScriptRun HeadlessApp::RunDocumentedScript(const std::string& name,
                                                        const std::string& shots_dir) {
  ScriptRun run;
  std::ifstream in(std::string(SAMLOC_SCRIPTS_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  for (std::string line; std::getline(in, line);) {
    std::string shot;
    if (const auto at = line.find("\"shots/"); at != std::string::npos) {
      // With shots_dir "/tmp/x", "shots/a.png" becomes "/tmp/x/a.png": the opening quote stays,
      // the six characters after it are replaced, and shot takes the text up to the closing quote.
      line.replace(at + 1, 6, shots_dir + "/");
      shot = line.substr(at + 1, line.find('"', at + 1) - at - 1);
    }
    const std::string out = Run(line);
    if (!shot.empty()) {
      EXPECT_TRUE(std::filesystem::exists(shot) && std::filesystem::file_size(shot) > 20000u)
          << shot;
      run.shots.push_back(shot);
    }
    if (out.empty()) continue;
    const nlohmann::json j = nlohmann::json::parse(out);
    EXPECT_FALSE(j.contains("error")) << line << " → " << out;
    if (!j.contains("error")) run.dumps.push_back(j);
  }
  return run;
}

}  // namespace test_support
