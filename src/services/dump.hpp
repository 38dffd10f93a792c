#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

// What the headless driver's "dump" shows beyond the scene: each owner registers the section it
// knows ("wallet", "controller", …). Only the owners' .cpp files include this header.
class DumpSections {
 public:
  using Provider = std::function<nlohmann::json()>;
  static void Set(const std::string& key, Provider provider);
  static void Remove(const std::string& key);
  static nlohmann::json Collect();
  static void Clear();

 private:
  static std::map<std::string, Provider>& Providers();
};
