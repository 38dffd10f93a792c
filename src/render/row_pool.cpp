#include "render/row_pool.hpp"

#include <algorithm>

namespace render {

RowPool& RowPool::Get() {
  static RowPool pool;
  return pool;
}

RowPool::RowPool() {
  // A frame's blits go band by band, each band through every picture while it sits in the
  // cache: the work is arithmetic more than memory, and gains up to about eight threads.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = std::min(7u, cores - 1);
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

RowPool::~RowPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void RowPool::TakeParts() {
  for (int part; (part = next_.fetch_add(1)) < parts_;) {
    const int begin = static_cast<int>(static_cast<long>(count_) * part / parts_);
    const int end = static_cast<int>(static_cast<long>(count_) * (part + 1) / parts_);
    if (begin < end) rows_(begin, end);
  }
}

void RowPool::Work() {
  unsigned long seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    ++busy_;
    lock.unlock();
    TakeParts();
    lock.lock();
    if (--busy_ == 0) done_.notify_all();
  }
}

void RowPool::Run(int count, const std::function<void(int, int)>& rows, int part) {
  Start(count, rows, part);
  Wait();
}

void RowPool::Start(int count, std::function<void(int, int)> rows, int part) {
  if (threads_.empty() || count < 2) {
    if (count > 0) rows(0, count);
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The job before is finished first; a worker late for it may still be looking at it.
    done_.wait(lock, [&] { return busy_ == 0 && next_ >= parts_; });
    rows_ = std::move(rows);
    count_ = count;
    parts_ = part > 0 ? std::max(1, (count + part - 1) / part)
                      : std::min<int>(count, static_cast<int>(threads_.size() + 1) * 2);
    next_ = 0;
    ++generation_;
  }
  wake_.notify_all();
}

void RowPool::Wait() {
  if (threads_.empty()) return;
  TakeParts();
  // Every part is taken; wait for the workers still drawing theirs.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return busy_ == 0 && next_ >= parts_; });
}

}  // namespace render
