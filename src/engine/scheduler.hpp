#pragma once

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Delayed actions and stepwise actions (coroutines), advanced only by the frame step, so the
// game stays deterministic for a given sequence of frame times.
namespace engine {

class Scheduler;

// A wait of a fixed length; `co_await Yielders::Get(0.5f)` inside a Routine.
struct WaitForSeconds {
  float seconds;
};
// Resume at the end of the current frame (after drawing).
struct WaitForEndOfFrame {};
// Resume in the next frame's step.
struct WaitForNextFrame {};

// Cached waits by length, so a routine that waits the same length every step allocates none.
class Yielders {
 public:
  static const WaitForSeconds& Get(float seconds);
  static void Clear();
};

// A stepwise action: a coroutine returning Routine, started with Scheduler::Start.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    enum class Wait { kNone, kSeconds, kEndOfFrame, kNextFrame };
    Wait wait = Wait::kNone;
    float remaining = 0.f;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(const WaitForSeconds& w) {
      wait = Wait::kSeconds;
      remaining = w.seconds;
      return {};
    }
    Awaiter await_transform(WaitForEndOfFrame) {
      wait = Wait::kEndOfFrame;
      return {};
    }
    Awaiter await_transform(WaitForNextFrame) {
      wait = Wait::kNextFrame;
      return {};
    }
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class Scheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names a pending action; Stop() cancels it (harmless when it already ran or was stopped).
class ActionHandle {
 public:
  ActionHandle() = default;
  void Stop();
  bool Running() const;
  explicit operator bool() const { return Running(); }

 private:
  friend class Scheduler;
  explicit ActionHandle(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
  std::shared_ptr<bool> alive_;
};

// Keeps the handles of a screen's pending actions so that its Destroy can stop them all at once.
class ActionGroup {
 public:
  ActionHandle Add(ActionHandle handle);
  void StopAll();
  ~ActionGroup() { StopAll(); }

 private:
  std::vector<ActionHandle> handles_;
};

class Scheduler {
 public:
  static Scheduler& Get();

  // Runs `callback` once, `seconds` of frame time from now (at the first step that reaches it).
  ActionHandle DelayAction(float seconds, std::function<void()> callback);
  // Starts a stepwise action; it runs up to its first wait at once.
  ActionHandle Start(Routine routine);

  // The frame step: advances every wait by `dt` and resumes what is due, in start order.
  void Step(float dt);
  // After drawing: resumes the routines waiting for the end of the frame.
  void EndOfFrame();

  // Drops everything pending (a fresh application in tests).
  void Clear();
  size_t PendingCount() const;

 private:
  struct Task {
    std::shared_ptr<bool> alive;
    // Either a timed callback ...
    float remaining = 0.f;
    std::function<void()> callback;
    // ... or a coroutine.
    Routine::Handle routine;
  };
  void Resume(Task& task);
  void FinishPass();
  void Retire(Task& task);
  std::vector<Task> tasks_;
  std::vector<Task> incoming_;  // started while stepping; joins after the step
  bool stepping_ = false;
};

// Shorthands for the game code.
inline ActionHandle DelayAction(float seconds, std::function<void()> callback) {
  return Scheduler::Get().DelayAction(seconds, std::move(callback));
}

}  // namespace engine
