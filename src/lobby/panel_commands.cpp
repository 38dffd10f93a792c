/*
 * Maps panel names to their openers and serves them to the game and to the headless "open"
 * command, which exists while at least one panel is registered.
 */
#include "lobby/panel_commands.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "app/headless_driver.hpp"

namespace panel_commands {

namespace {

// A static inside the function is built on first use, so registering works even during static
// initialisation.
std::map<std::string, Opener>& Openers() {
  static std::map<std::string, Opener> openers;
  return openers;
}

std::string Open(const std::string& text) {
  // Malformed JSON or a missing "panel" throws.
  return OpenPanel(nlohmann::json::parse(text).at("panel").get<std::string>());
}

}  // namespace

std::string OpenPanel(const std::string& panel) {
  auto it = Openers().find(panel);
  if (it == Openers().end()) {
    std::string known;
    for (const auto& [name, _] : Openers()) known += (known.empty() ? "" : ", ") + name;
    return "unknown panel " + panel + " (known: " + known + ")";
  }
  return it->second();
}

void Register(const std::string& panel, Opener open) {
  Openers()[panel] = std::move(open);
  HeadlessDriver::Register("open", Open);
}

void Unregister(const std::string& panel) {
  Openers().erase(panel);
  if (Openers().empty()) HeadlessDriver::Unregister("open");
}

}  // namespace panel_commands
