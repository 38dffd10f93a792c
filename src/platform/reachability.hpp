#pragma once

#include <memory>
#include <string_view>

#include "platform/service_slot.hpp"

// Whether the device has a network it could reach a server through. Asked from the frame, so
// every implementation answers at once: no traffic, no waiting.
namespace platform {

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual bool IsReachable() = 0;
};

// Reachable when the kernel has a usable default route (IPv4 or IPv6), read from /proc/net.
class SystemReachability final : public NetworkReachability {
 public:
  bool IsReachable() override;
  // The two tables' texts, as /proc/net/route and /proc/net/ipv6_route give them.
  static bool HasDefaultRouteV4(std::string_view route_table);
  static bool HasDefaultRouteV6(std::string_view ipv6_route_table);
};

// Answers what it is told; counts the questions.
class FakeReachability final : public NetworkReachability {
 public:
  explicit FakeReachability(bool reachable = true) : reachable_(reachable) {}
  bool IsReachable() override {
    ++queries_;
    return reachable_;
  }
  void SetReachable(bool reachable) { reachable_ = reachable; }
  int queries() const { return queries_; }

 private:
  bool reachable_;
  int queries_ = 0;
};

class Reachability : public ServiceSlot<NetworkReachability, SystemReachability, FakeReachability> {
 public:
  static bool IsReachable() { return Get().IsReachable(); }
};

}  // namespace platform
