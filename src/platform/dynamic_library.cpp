/*
 * Opens a shared library when it is first needed and looks up symbols in it, keeping the reason
 * for a failure.
 */
#include "platform/dynamic_library.hpp"

#include <dlfcn.h>

namespace platform {

DynamicLibrary::DynamicLibrary(std::initializer_list<const char*> names)
    : names_(names.begin(), names.end()) {}

DynamicLibrary::~DynamicLibrary() {
  // Never closed: its threads or handlers may outlive whatever used it last.
}

bool DynamicLibrary::Load() {
  // A failed attempt also uses up the flag, so later calls return false without trying again.
  std::call_once(once_, [this] {
    std::string tried;
    for (const std::string& name : names_) {
      // RTLD_NOW makes an unresolved function fail here, while the next name can still be tried.
      handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_) return;
      const char* why = dlerror();
      tried += (tried.empty() ? "" : "; ") + std::string(why ? why : name + ": not loaded");
    }
    error_ = tried;
  });
  return handle_ != nullptr;
}

void* DynamicLibrary::Symbol(const char* name) {
  if (!Load()) return nullptr;
  void* symbol = dlsym(handle_, name);
  if (!symbol) error_ = std::string(names_.front()) + " has no " + name;
  return symbol;
}

}  // namespace platform
