/*
 * Puts process-wide state back to one fixed start, then lets the input write saved preferences
 * into it. FreshGame has to run before StoreFrom, because it installs a new, empty store.
 */
#include "fuzz_support.hpp"

#include <memory>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/main_thread_queue.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/web_client.hpp"

namespace fuzz {

void FreshGame() {
  static const bool quiet = [] {
    logger::SetConsoleLevel(logger::Level::kOff);
    return true;
  }();
  (void)quiet;
  SingletonRegistry::Reset();
  // Work still queued from the previous input would otherwise run during this one.
  platform::MainThreadQueue::Get().Clear();
  platform::Prefs::Install(std::make_unique<platform::MemoryPreferenceStore>());
  platform::Clocks::InstallFake();
  platform::Reachability::InstallFake(true);
  platform::Web::InstallFake();
  engine::Random::Get().Seed(1);
}

void StoreFrom(FuzzedDataProvider& in, std::initializer_list<const char*> text_keys,
               std::initializer_list<const char*> int_keys) {
  for (const char* key : text_keys) {
    // Once the input is spent this draw gives false, so the remaining keys stay absent.
    if (in.ConsumeBool()) platform::Prefs::SetString(key, in.ConsumeRandomLengthString(512));
  }
  for (const char* key : int_keys) {
    if (in.ConsumeBool()) platform::Prefs::SetInt(key, in.ConsumeIntegral<int64_t>());
  }
}

}  // namespace fuzz
