#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

// A shared library opened on first use (dlopen) instead of by the loader before `main`: the
// libraries only some runs need (the network's, the sound mixer's, with their long chains of
// dependencies) then cost nothing to the runs that never use them.
namespace platform {

class DynamicLibrary {
 public:
  // The library's names, tried in turn (its soname first).
  DynamicLibrary(std::initializer_list<const char*> names);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Opens it once, from any thread; false (see error()) when none of the names loads.
  bool Load();
  const std::string& error() const { return error_; }
  // A symbol of the loaded library; null when it has none (error() says which).
  void* Symbol(const char* name);
  // Sets `fn` to the symbol `name`; false (and error() set) when it is missing.
  template <class Fn>
  bool Bind(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(Symbol(name));
    return fn != nullptr;
  }

 private:
  std::vector<std::string> names_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
