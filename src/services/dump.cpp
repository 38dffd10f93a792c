/*
 * Keeps one JSON provider per key and calls them all when a dump is collected.
 */
#include "services/dump.hpp"

std::map<std::string, DumpSections::Provider>& DumpSections::Providers() {
  static std::map<std::string, Provider> providers;
  return providers;
}

void DumpSections::Set(const std::string& key, Provider provider) {
  Providers()[key] = std::move(provider);
}

void DumpSections::Remove(const std::string& key) {
  Providers().erase(key);
}

nlohmann::json DumpSections::Collect() {
  nlohmann::json out = nlohmann::json::object();
  // A provider must not remove sections while this loop walks the map.
  for (const auto& [key, provider] : Providers()) out[key] = provider();
  return out;
}

void DumpSections::Clear() {
  Providers().clear();
}
