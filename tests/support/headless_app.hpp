#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/headless_driver.hpp"
#include "support/fresh_app.hpp"

namespace test_support {

// The real game, booted in-process with no window and no sound, an in-memory store (or the
// given data folder) and a fixed seed; driven through the headless driver's commands.
class HeadlessApp : public FreshApp {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Boots (again, keeping the store when `keep_store`): a relaunch.
  void Boot(bool keep_store = false);
  // Boots again keeping the store, with the device clock `seconds_later` past where this run
  // left it (the time between closing the application and opening it again).
  void Relaunch(double seconds_later);
  // Runs one driver command; returns what it printed.
  std::string Run(const std::string& json_line);
  // Frames of 1/60 s for `seconds` of game time.
  void Advance(double seconds) { driver_->Advance(seconds, 1.0 / 60.0); }
  nlohmann::json Dump();
  // Runs a script of scripts/headless as the game runs it, its screenshots written to
  // `shots_dir` instead of "shots/"; each must come out drawn. Gives the dumps it printed.
  struct ScriptRun {
    std::vector<nlohmann::json> dumps;
    std::vector<std::string> shots;
  };
  ScriptRun RunDocumentedScript(const std::string& name, const std::string& shots_dir);
  Application& app() { return *app_; }

  void BootWith(bool keep_store, std::optional<int64_t> device_utc_micros);

  // Runs right before each boot, after the fresh start (installs other services, say).
  std::function<void()> before_boot_;
  AppOptions options_;
  std::unique_ptr<Application> app_;
  std::ostringstream out_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace test_support
