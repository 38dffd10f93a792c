#pragma once

#include <cstddef>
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

// The log file is rotated so that it never grows without end: past `max_bytes` it becomes
// "<name>.1.<ext>", the older ones move up, and the oldest beyond `max_files` is dropped.
inline constexpr size_t kLogFileBytes = 1024 * 1024;
inline constexpr size_t kLogFiles = 3;
// Writes to the file at `path` from now on (created if missing; instead of any file opened
// before); earlier lines stay on standard error only.
void OpenFile(const std::string& path, size_t max_bytes = kLogFileBytes,
              size_t max_files = kLogFiles);
// Stops writing to the file.
void CloseFile();
// Quiet standard error (headless runs keep their stdout/stderr for the script protocol).
void SetConsoleLevel(Level level);

// Every line also goes to the observer while one is installed (tests read log lines here).
using Observer = std::function<void(Level, const std::string&)>;
void SetObserver(Observer observer);

}  // namespace logger
