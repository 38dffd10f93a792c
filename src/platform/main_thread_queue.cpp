/*
 * Collects functions posted from any thread and runs them on the thread that calls Pump.
 */
#include "platform/main_thread_queue.hpp"

namespace platform {

MainThreadQueue& MainThreadQueue::Get() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(fn));
}

void MainThreadQueue::Pump() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the batch out first lets its functions call Post without deadlock, as they run after
    // the mutex is released.
    run.swap(pending_);
  }
  for (auto& fn : run) fn();
}

void MainThreadQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.clear();
}

}  // namespace platform
