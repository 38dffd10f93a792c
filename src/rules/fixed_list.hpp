#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

// A list with its storage inline: the rules build many short-lived card lists and groups per
// decision, and a heap allocation each would cost more than the decision itself. Operations are
// total: a push on a full list is dropped, a read of an absent element yields the given default.
template <class T, int N>
class FixedList {
  // The slots past size() are left unconstructed, so elements must need no construction or
  // destruction of their own to be copied and dropped.
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  FixedList() {}
  FixedList(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }
  explicit FixedList(std::span<const T> items) { assign(items); }

  static constexpr int capacity() { return N; }
  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == N; }

  T* data() { return items_; }
  const T* data() const { return items_; }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }

  T& operator[](int i) { return items_[i]; }
  const T& operator[](int i) const { return items_[i]; }

  // First / last element, or `none` for an empty list.
  T front_or(T none) const { return size_ > 0 ? items_[0] : none; }
  T back_or(T none) const { return size_ > 0 ? items_[size_ - 1] : none; }
  // Non-empty lists only; an empty one gives its first slot rather than reading outside.
  const T& front() const { return items_[0]; }
  const T& back() const { return items_[size_ > 0 ? size_ - 1 : 0]; }

  void push_back(const T& item) {
    if (size_ < N) items_[size_++] = item;
  }
  // Replaces the contents with the first N of `items` in one copy (a loop of push_back would
  // reload the size after every byte written, as a byte store may alias it).
  void assign(std::span<const T> items) {
    const int n = items.size() < static_cast<size_t>(N) ? static_cast<int>(items.size()) : N;
    std::copy_n(items.data(), n, items_);
    size_ = n;
  }
  void clear() { size_ = 0; }
  void resize_down(int n) {
    if (n >= 0 && n < size_) size_ = n;
  }
  // Removes the element at `index`, keeping the order of the others; out of range: nothing.
  void erase(int index) {
    if (index < 0 || index >= size_) return;
    for (int i = index + 1; i < size_; ++i) items_[i - 1] = items_[i];
    --size_;
  }
  bool contains(const T& item) const {
    for (int i = 0; i < size_; ++i) {
      if (items_[i] == item) return true;
    }
    return false;
  }

  friend bool operator==(const FixedList& a, const FixedList& b) {
    if (a.size_ != b.size_) return false;
    for (int i = 0; i < a.size_; ++i) {
      if (!(a.items_[i] == b.items_[i])) return false;
    }
    return true;
  }

 private:
  union {
    T items_[N];
  };
  int size_ = 0;
};
