#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast notification (the game's static "OnNotify…" callbacks). Subscribers get a token
// to unsubscribe with; unsubscribing or subscribing during a delivery is safe: a removed
// subscriber is not called again, one added during a delivery waits for the next.
template <class... Args>
class Multicast {
 public:
  using Token = uint64_t;

  Token Subscribe(std::function<void(Args...)> fn) {
    const Token token = ++last_token_;
    subscribers_.push_back({token, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
    return token;
  }

  void Unsubscribe(Token token) {
    std::erase_if(subscribers_, [token](const Entry& e) { return e.token == token; });
  }

  bool HasSubscribers() const { return !subscribers_.empty(); }
  size_t Count() const { return subscribers_.size(); }
  void Clear() { subscribers_.clear(); }

  void Invoke(Args... args) const {
    // Deliver over a snapshot; skip entries that left in the meantime.
    const std::vector<Entry> snapshot = subscribers_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.token)) continue;
      (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    Token token;
    std::shared_ptr<std::function<void(Args...)>> fn;
  };
  bool Contains(Token token) const {
    for (const Entry& e : subscribers_) {
      if (e.token == token) return true;
    }
    return false;
  }
  std::vector<Entry> subscribers_;
  Token last_token_ = 0;
};

// Unsubscribes on destruction; a panel keeps one per notification it listens to while shown.
class Subscription {
 public:
  Subscription() = default;
  template <class... Args>
  Subscription(Multicast<Args...>& source, std::function<void(Args...)> fn) {
    auto token = source.Subscribe(std::move(fn));
    cancel_ = [&source, token] { source.Unsubscribe(token); };
  }
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) cancel_();
    cancel_ = nullptr;
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

}  // namespace engine
