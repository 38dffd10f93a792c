#pragma once

#include <functional>
#include <map>
#include <string>

// The headless driver's commands that the game's layers add ("autoplay", "ad", "purchase",
// "wallet", "open", …). The driver itself lives with the application's root; the layers only
// register here.
class DriverCommands {
 public:
  // The handler gets the command's JSON text and returns an error text, or empty on success.
  using Handler = std::function<std::string(const std::string& json)>;
  static void Register(const std::string& cmd, Handler handler);
  static void Unregister(const std::string& cmd);
  // The handler of `cmd`, or null.
  static const Handler* Find(const std::string& cmd);

 private:
  static std::map<std::string, Handler>& Handlers();
};
