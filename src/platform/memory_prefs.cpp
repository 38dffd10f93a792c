/*
 * Implements the typed reads shared by the preference stores, the in-memory store and the global
 * access point. Each typed read gets the value through the store's virtual Find and checks which
 * kind the variant holds; nothing is converted between kinds. Prefs forwards to the one installed
 * store.
 */
#include <limits>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace platform {
namespace {

std::unique_ptr<PreferenceStore>& Installed() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

// Goes through the range check so that the cast cannot change the value: a stored 3000000000 is
// above the int maximum of 2147483647 and gives `def`.
int PreferenceStore::GetInt(const std::string& key, int def) const {
  return static_cast<int>(
      GetIntInRange(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), def));
}

int64_t PreferenceStore::GetInt64(const std::string& key, int64_t def) const {
  const PrefValue* v = Find(key);
  const int64_t* i = v ? std::get_if<int64_t>(v) : nullptr;
  return i ? *i : def;
}

int64_t PreferenceStore::GetIntInRange(const std::string& key, int64_t lo, int64_t hi,
                                       int64_t def) const {
  const PrefValue* v = Find(key);
  if (!v) return def;
  const int64_t* i = std::get_if<int64_t>(v);
  if (!i) {
    logger::Warn("Preferences: \"" + key + "\" holds no integer; using " + std::to_string(def));
    return def;
  }
  if (*i < lo || *i > hi) {
    logger::Warn("Preferences: \"" + key + "\" holds " + std::to_string(*i) + ", outside " +
                 std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(def));
    return def;
  }
  return *i;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
  const PrefValue* v = Find(key);
  // An integer under the key is not converted: after SetInt(key, 2) this read returns `def`.
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  const PrefValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : def;
}

const PrefValue* MemoryPreferenceStore::Find(const std::string& key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::Put(const std::string& key, PrefValue value) {
  values_[key] = std::move(value);
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
  values_.erase(key);
}

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
  // The previous store is destroyed here, so a reference obtained from Store() earlier must not be
  // used again.
  Installed() = std::move(store);
}

PreferenceStore& Prefs::Store() {
  // A game or test that never installed a store still works, in memory.
  if (!Installed()) Installed() = std::make_unique<MemoryPreferenceStore>();
  return *Installed();
}

}  // namespace platform
