#pragma once

#include <functional>
#include <string>
#include <string_view>

// The one logger of the game: standard error plus a file in the data folder. Kept free of
// spdlog so that widely included headers stay light.
namespace logger {

enum class Level { kDebug, kInfo, kWarn, kError, kOff };  // kOff: for SetConsoleLevel

void Debug(std::string_view message);
void Info(std::string_view message);
void Warn(std::string_view message);
void Error(std::string_view message);

// Adds a file sink at `path` (created if missing); earlier lines stay on standard error only.
void OpenFile(const std::string& path);
// Quiet standard error (headless runs keep their stdout/stderr for the script protocol).
void SetConsoleLevel(Level level);

// Every line also goes to the observer while one is installed (tests read log lines here).
using Observer = std::function<void(Level, const std::string&)>;
void SetObserver(Observer observer);

}  // namespace logger
