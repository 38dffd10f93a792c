/*
 * Maps panel names to opener functions; the "open" driver command and direct OpenPanel calls share
 * one lookup, so both give the same text. The command exists while at least one opener is
 * registered. Host asks a separately stored function for the parent node.
 */
#include "services/panel_commands.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/node.hpp"
#include "engine/singleton.hpp"
#include "services/driver_commands.hpp"
#include "services/scene_object_manager.hpp"

namespace panel_commands {

namespace {

std::map<std::string, Opener>& Openers() {
  // Built on first use, so an opener can register whatever the order of static initialisation.
  static std::map<std::string, Opener> openers;
  return openers;
}

std::function<engine::Node*()>& HostFn() {
  static std::function<engine::Node*()> host;
  return host;
}

std::string Open(const nlohmann::json& cmd) {
  return OpenPanel(cmd["panel"].get<std::string>());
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
  DriverCommands::Register("open", {CommandArg::String("panel")}, Open);
}

void Unregister(const std::string& panel) {
  Openers().erase(panel);
  if (Openers().empty()) DriverCommands::Unregister("open");
}

void SetHost(std::function<engine::Node*()> host) {
  HostFn() = std::move(host);
}

engine::Node* Host() {
  if (HostFn()) {
    // The function is asked on each call and its node is not kept, as it may be destroyed in
    // between.
    if (engine::Node* node = HostFn()()) {
      if (!node->destroyed()) return node;
    }
  }
  return Singleton<SceneObjectManager>::Instance().UIPanelTransform();
}

}  // namespace panel_commands
