/*
 * Runs delayed callbacks and coroutines as tasks. Step counts down delays and timed waits,
 * EndOfFrame resumes routines waiting for the frame's end, and both finish with FinishPass.
 * Stopping only clears a shared flag; Retire releases the coroutine and callback after the pass,
 * so a routine resumed by a pass can stop itself without its frame being destroyed under it. Work
 * started during a pass waits in incoming_ until FinishPass.
 */
#include "engine/scheduler.hpp"

#include <algorithm>

namespace engine {

namespace {
std::map<float, WaitForSeconds>& WaitCache() {
  static std::map<float, WaitForSeconds> cache;
  return cache;
}
}  // namespace

// The returned reference stays valid as more durations are added, since std::map does not move its
// elements; Clear() ends it.
const WaitForSeconds& Yielders::Get(float seconds) {
  auto& cache = WaitCache();
  auto it = cache.find(seconds);
  if (it == cache.end()) it = cache.emplace(seconds, WaitForSeconds{seconds}).first;
  return it->second;
}

void Yielders::Clear() {
  WaitCache().clear();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void ActionHandle::Stop() {
  if (alive_) *alive_ = false;
}

bool ActionHandle::Running() const {
  return alive_ && *alive_;
}

ActionHandle ActionGroup::Add(ActionHandle handle) {
  // Forget handles that already finished so a long-lived screen does not grow without bound.
  std::erase_if(handles_, [](const ActionHandle& h) { return !h.Running(); });
  handles_.push_back(handle);
  return handle;
}

void ActionGroup::StopAll() {
  for (auto& h : handles_) h.Stop();
  handles_.clear();
}

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

ActionHandle Scheduler::DelayAction(float seconds, std::function<void()> callback) {
  Task task;
  task.alive = std::make_shared<bool>(true);
  task.remaining = seconds;
  task.callback = std::move(callback);
  ActionHandle handle(task.alive);
  (stepping_ ? incoming_ : tasks_).push_back(std::move(task));
  return handle;
}

// Takes the coroutine from routine, leaving that empty so its destructor does not destroy it too,
// and runs it at once. A routine that finishes without waiting is retired here and never queued.
ActionHandle Scheduler::Start(Routine routine) {
  Task task;
  task.alive = std::make_shared<bool>(true);
  task.routine = routine.handle_;
  routine.handle_ = nullptr;
  ActionHandle handle(task.alive);
  Resume(task);  // up to the first wait
  if (*task.alive) {
    (stepping_ ? incoming_ : tasks_).push_back(std::move(task));
  } else {
    Retire(task);
  }
  return handle;
}

void Scheduler::Resume(Task& task) {
  auto& promise = task.routine.promise();
  // Cleared before resuming, so a suspension that sets no new wait is resumed by the next Step.
  promise.wait = Routine::promise_type::Wait::kNone;
  task.routine.resume();
  if (task.routine.done()) *task.alive = false;
}

void Scheduler::Retire(Task& task) {
  if (task.routine) {
    task.routine.destroy();
    task.routine = nullptr;
  }
  task.callback = nullptr;
}

void Scheduler::Step(float dt) {
  stepping_ = true;
  // Index loop: callbacks may start new work (queued in incoming_) or stop any task.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    // Growing tasks_ during the loop could move its elements and break this reference, hence
    // incoming_.
    Task& task = tasks_[i];
    if (!*task.alive) continue;
    if (task.routine) {
      auto& p = task.routine.promise();
      using Wait = Routine::promise_type::Wait;
      if (p.wait == Wait::kEndOfFrame) continue;
      if (p.wait == Wait::kSeconds) {
        p.remaining -= dt;
        if (p.remaining > 0.f) continue;
      }
      Resume(tasks_[i]);
    } else {
      // A delay of 0.5 with dt 0.2 leaves 0.3, 0.1, then -0.1, so it fires on the third step; a
      // delay of 0 fires on the next one.
      task.remaining -= dt;
      if (task.remaining > 0.f) continue;
      *task.alive = false;
      // Moved out so that a Clear() from inside the callback does not destroy the function while
      // it runs.
      auto callback = std::move(task.callback);
      task.callback = nullptr;
      if (callback) callback();
    }
  }
  FinishPass();
}

void Scheduler::EndOfFrame() {
  stepping_ = true;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& task = tasks_[i];
    if (!*task.alive || !task.routine) continue;
    if (task.routine.promise().wait == Routine::promise_type::Wait::kEndOfFrame) Resume(task);
  }
  FinishPass();
}

// After a pass: finished tasks leave, tasks started during the pass join.
void Scheduler::FinishPass() {
  stepping_ = false;
  for (auto& task : tasks_) {
    if (!*task.alive) Retire(task);
  }
  std::erase_if(tasks_, [](const Task& t) { return !*t.alive; });
  for (auto& task : incoming_) tasks_.push_back(std::move(task));
  incoming_.clear();
}

void Scheduler::Clear() {
  for (auto& t : tasks_) {
    *t.alive = false;
    Retire(t);
  }
  for (auto& t : incoming_) {
    *t.alive = false;
    Retire(t);
  }
  tasks_.clear();
  incoming_.clear();
}

// Checks the flag because stopped tasks stay in the lists until a pass ends.
size_t Scheduler::PendingCount() const {
  size_t n = 0;
  for (const auto& t : tasks_) n += *t.alive ? 1 : 0;
  for (const auto& t : incoming_) n += *t.alive ? 1 : 0;
  return n;
}

}  // namespace engine
