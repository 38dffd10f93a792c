#pragma once

#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One argument of a driver command, checked before the command's handler runs: a missing
// required key, a value of the wrong type, a number out of its range or a text not among the
// allowed ones gives the command's error line, and the handler does not run.
struct CommandArg {
  // The order is that of the kinds table in driver_commands.cpp.
  enum class Kind { kString, kNumber, kInteger, kBoolean, kArray, kStringOrNull, kAny };

  std::string key;
  Kind kind = Kind::kAny;
  bool required = true;
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool positive = false;            // numbers: above zero
  std::vector<std::string> one_of;  // texts: the allowed ones (empty: any)

  static CommandArg String(std::string key, std::vector<std::string> oneOf = {});
  static CommandArg Number(std::string key, double min = -std::numeric_limits<double>::infinity(),
                           double max = std::numeric_limits<double>::infinity());
  static CommandArg Integer(std::string key, double min = std::numeric_limits<int>::min(),
                            double max = std::numeric_limits<int>::max());
  static CommandArg Boolean(std::string key);
  static CommandArg Array(std::string key);
  static CommandArg StringOrNull(std::string key);
  static CommandArg Any(std::string key);
  CommandArg& Optional() {
    required = false;
    return *this;
  }
  CommandArg& Positive() {
    positive = true;
    return *this;
  }

  // Empty when `cmd` holds an acceptable value (or none, for an optional argument); else what
  // is wrong, for the command named `name`.
  std::string Check(const std::string& name, const nlohmann::json& cmd) const;
};

// Every command of the headless driver: the driver's own ("advance", "click", "dump", …) and
// those the game's layers add ("autoplay", "ad", "purchase", "wallet", "open", …).
class DriverCommands {
 public:
  // The handler gets the parsed command, its arguments already checked, and returns an error
  // text, or empty on success.
  using Handler = std::function<std::string(const nlohmann::json& cmd)>;

  static void Register(const std::string& cmd, std::vector<CommandArg> args, Handler handler);
  static void Unregister(const std::string& cmd);
  static bool Has(const std::string& cmd);

  // Runs one command object (it has a text "cmd"): the error text, or empty on success.
  static std::string Execute(const nlohmann::json& cmd);

 private:
  struct Entry {
    std::vector<CommandArg> args;
    Handler handler;
  };
  static std::map<std::string, Entry>& Entries();
};
