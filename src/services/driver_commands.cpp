#include "services/driver_commands.hpp"

std::map<std::string, DriverCommands::Handler>& DriverCommands::Handlers() {
  static std::map<std::string, Handler> handlers;
  return handlers;
}

void DriverCommands::Register(const std::string& cmd, Handler handler) {
  Handlers()[cmd] = std::move(handler);
}

void DriverCommands::Unregister(const std::string& cmd) {
  Handlers().erase(cmd);
}

const DriverCommands::Handler* DriverCommands::Find(const std::string& cmd) {
  auto it = Handlers().find(cmd);
  return it == Handlers().end() ? nullptr : &it->second;
}
