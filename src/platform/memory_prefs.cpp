#include "platform/prefs.hpp"

namespace platform {
namespace {

template <class T>
T Lookup(const std::map<std::string, PrefValue>& values, const std::string& key, const T& def) {
  auto it = values.find(key);
  if (it == values.end()) return def;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return def;
}

std::unique_ptr<PreferenceStore>& Installed() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}
int MemoryPreferenceStore::GetInt(const std::string& key, int def) const {
  return Lookup(values_, key, def);
}
float MemoryPreferenceStore::GetFloat(const std::string& key, float def) const {
  return Lookup(values_, key, def);
}
std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) const {
  return Lookup(values_, key, def);
}
void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
}
void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
}
void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}
void MemoryPreferenceStore::DeleteKey(const std::string& key) {
  values_.erase(key);
}

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
  Installed() = std::move(store);
}

PreferenceStore& Prefs::Store() {
  // A game or test that never installed a store still works, in memory.
  if (!Installed()) Installed() = std::make_unique<MemoryPreferenceStore>();
  return *Installed();
}

}  // namespace platform
