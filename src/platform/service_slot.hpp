#pragma once

#include <memory>
#include <utility>

namespace platform {

// The global accessor of an outside service: the real implementation unless another was
// installed (tests and headless runs install fakes).
template <class Interface, class Real, class Fake>
class ServiceSlot {
 public:
  static void Install(std::unique_ptr<Interface> service) { Slot() = std::move(service); }
  // Installs a fake made from `args` and returns it.
  template <class... Args>
  static Fake& InstallFake(Args&&... args) {
    auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
    Fake& ref = *fake;
    Slot() = std::move(fake);
    return ref;
  }
  static Interface& Get() {
    if (!Slot()) Slot() = std::make_unique<Real>();
    return *Slot();
  }
  // The installed fake, or null when another implementation is in use.
  static Fake* GetFake() { return dynamic_cast<Fake*>(&Get()); }

 private:
  static std::unique_ptr<Interface>& Slot() {
    static std::unique_ptr<Interface> service;
    return service;
  }
};

}  // namespace platform
