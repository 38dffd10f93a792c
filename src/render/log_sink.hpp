#pragma once

#include <functional>
#include <string>

// The renderer sits below the game's logger; the application plugs the logger in here.
namespace render {
void SetLogSink(std::function<void(const std::string&)> sink);
void Log(const std::string& line);
}  // namespace render
