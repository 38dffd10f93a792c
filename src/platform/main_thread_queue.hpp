#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work handed back from a worker thread (the web client) to the frame loop, which runs it in
// `Pump` at the start of a frame. Nothing posted here ever runs on the worker.
class MainThreadQueue {
 public:
  static MainThreadQueue& Get();

  void Post(std::function<void()> fn);
  // Runs everything posted so far, in order; what those calls post waits for the next pump.
  void Pump();
  // Drops pending work (a test's fresh start).
  void Clear();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
