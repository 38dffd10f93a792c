/*
 * Sends log lines through one spdlog logger to standard error and, once OpenFile has succeeded, to
 * a rotating file, then to the observer. The public functions share one State, built at first use.
 * Levels filter twice: the logger passes debug and above, then each sink applies its own
 * threshold, so by default debug lines reach the file but not the console. The observer gets a
 * line whatever those thresholds are.
 */
#include "platform/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace logger {
namespace {

struct State {
  std::shared_ptr<spdlog::logger> log;
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
  std::shared_ptr<spdlog::sinks::sink> file;
  Observer observer;
  std::mutex observer_mutex;

  State() {
    console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(spdlog::level::info);
    log = std::make_shared<spdlog::logger>("samloc", console);
    log->set_level(spdlog::level::debug);
    log->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    log->flush_on(spdlog::level::warn);
  }
};

State& S() {
  static State state;
  return state;
}

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::kDebug:
      return spdlog::level::debug;
    case Level::kInfo:
      return spdlog::level::info;
    case Level::kWarn:
      return spdlog::level::warn;
    case Level::kError:
      return spdlog::level::err;
    case Level::kOff:
      return spdlog::level::off;
  }
  return spdlog::level::info;
}

void Write(Level level, std::string_view message) {
  State& s = S();
  // The message is passed as an argument, so braces in it are printed and not read as format
  // fields.
  s.log->log(ToSpd(level), "{}", message);
  std::lock_guard<std::mutex> lock(s.observer_mutex);
  // Runs with the mutex held, so an observer must not log or call SetObserver itself.
  if (s.observer) s.observer(level, std::string(message));
}

}  // namespace

void Debug(std::string_view message) {
  Write(Level::kDebug, message);
}
void Info(std::string_view message) {
  Write(Level::kInfo, message);
}
void Warn(std::string_view message) {
  Write(Level::kWarn, message);
}
void Error(std::string_view message) {
  Write(Level::kError, message);
}

void OpenFile(const std::string& path, size_t max_bytes, size_t max_files) {
  try {
    // Opened before the old file is closed: a path that fails throws here and leaves the earlier
    // file in use.
    auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, max_bytes, max_files);
    file->set_level(spdlog::level::debug);
    CloseFile();
    S().file = file;
    S().log->sinks().push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    Warn(std::string("Cannot open the log file ") + path + ": " + e.what());
  }
}

void CloseFile() {
  State& s = S();
  if (!s.file) return;
  s.file->flush();
  auto& sinks = s.log->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
  s.file.reset();
}

void SetConsoleLevel(Level level) {
  S().console->set_level(ToSpd(level));
}

void SetObserver(Observer observer) {
  std::lock_guard<std::mutex> lock(S().observer_mutex);
  S().observer = std::move(observer);
}

}  // namespace logger
