#pragma once

#include <memory>
#include <utility>

// Single instances of the game's managers. Each is created on first use and lives until the
// registry is torn down — in the game, never; in tests, between cases, so that every case starts
// from a fresh application.
class SingletonRegistry {
 public:
  // Destroys every instance, the newest first, and clears their holders.
  static void Reset();

  template <class T>
  static void Adopt(std::unique_ptr<T> object, T** holder) {
    AdoptErased(object.release(), reinterpret_cast<void**>(holder),
                [](void* p) { delete static_cast<T*>(p); });
  }

 private:
  static void AdoptErased(void* object, void** holder, void (*deleter)(void*));
};

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!ms_Instance) {
      // Construct first, publish after: a constructor that reaches other singletons is fine,
      // one that reaches its own would recurse, which is a bug in that constructor.
      auto object = std::make_unique<T>();
      T* raw = object.get();
      SingletonRegistry::Adopt(std::move(object), &ms_Instance);
      ms_Instance = raw;
    }
    return *ms_Instance;
  }
  static bool Exists() { return ms_Instance != nullptr; }

 private:
  static inline T* ms_Instance = nullptr;
};
