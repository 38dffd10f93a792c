#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

// A few threads that share out the rows of a large blend (or a frame's new texts): each part
// writes rows of its own, so the result is the same as drawing them in turn. For the frame loop's
// thread: one Run at a time.
class RowPool {
 public:
  static RowPool& Get();
  ~RowPool();
  RowPool(const RowPool&) = delete;
  RowPool& operator=(const RowPool&) = delete;

  // Calls `rows(begin, end)` over [0, count) in parts (of about `part` rows, when given), on
  // the workers and on this thread; returns when every part is done.
  void Run(int count, const std::function<void(int, int)>& rows, int part = 0);
  // The same, returning at once: the workers draw the parts while this thread does something
  // else, until Wait, where it takes the parts left and returns when all are done. Run and
  // Start wait for a job started before.
  void Start(int count, std::function<void(int, int)> rows, int part = 0);
  void Wait();

 private:
  RowPool();
  void Work();
  void TakeParts();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::function<void(int, int)> rows_;
  int count_ = 0, parts_ = 0, busy_ = 0;
  std::atomic<int> next_{0};
  unsigned long generation_ = 0;
  bool stop_ = false;
};

}  // namespace render
