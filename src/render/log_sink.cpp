/*
 * Routes log lines to one shared sink, or to SDL's log while none is set.
 */
#include "render/log_sink.hpp"

#include <SDL.h>

namespace render {
namespace {
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void SetLogSink(std::function<void(const std::string&)> sink) {
  Sink() = std::move(sink);
}

void Log(const std::string& line) {
  if (Sink()) {
    Sink()(line);
  } else {
    // Passed as an argument, so a percent sign in the line prints literally.
    SDL_Log("%s", line.c_str());
  }
}
}  // namespace render
