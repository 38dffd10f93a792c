#include "engine/singleton.hpp"

#include <vector>

namespace {
struct Entry {
  void* object;
  void** holder;
  void (*deleter)(void*);
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void SingletonRegistry::AdoptErased(void* object, void** holder, void (*deleter)(void*)) {
  Entries().push_back({object, holder, deleter});
}

void SingletonRegistry::Reset() {
  auto& entries = Entries();
  // A destructor may touch another singleton (even create one); keep draining until empty.
  while (!entries.empty()) {
    Entry e = entries.back();
    entries.pop_back();
    *e.holder = nullptr;
    e.deleter(e.object);
  }
}
