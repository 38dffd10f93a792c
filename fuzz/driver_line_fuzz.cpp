// The headless driver's command line: any bytes as one line to a running game.
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/application.hpp"
#include "app/headless_driver.hpp"
#include "fuzz_support.hpp"

namespace {

struct Game {
  std::unique_ptr<Application> app;
  std::ostringstream out;
  std::unique_ptr<HeadlessDriver> driver;
};

Game& Running() {
  // Kept to the end of the process: the game's own registries are static and would go first.
  static Game& game = *new Game;
  if (!game.app || game.app->quitting()) {
    game.driver.reset();
    game.app.reset();
    fuzz::FreshGame();
    AppOptions options;
    options.headless = true;
    options.script = "-";
    options.seed = 1;
    options.use_installed_services = true;
    options.data_dir = "/tmp/samloc-fuzz-driver";
    game.app = std::make_unique<Application>(options);
    std::string error;
    if (!game.app->Boot(error)) __builtin_trap();
    game.driver = std::make_unique<HeadlessDriver>(*game.app, game.out);
  }
  return game;
}

// Commands that write files where the line says, or run for long: not for a fuzzer.
bool Skipped(const std::string& line) {
  const auto cmd = nlohmann::json::parse(line, nullptr, false);
  if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) return false;
  const std::string name = cmd["cmd"].get<std::string>();
  if (name == "shot" || name == "overlay") return true;
  if (name == "advance") {
    const auto seconds = cmd.find("seconds");
    const auto dt = cmd.find("dt");
    const double s = seconds != cmd.end() && seconds->is_number() ? seconds->get<double>() : 0;
    const double d = dt != cmd.end() && dt->is_number() ? dt->get<double>() : 1.0 / 60.0;
    return !(s <= 2.0) || !(d >= 1e-3);
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos || Skipped(line)) return 0;
  Game& game = Running();
  game.out.str("");
  game.driver->Execute(line);
  return 0;
}
