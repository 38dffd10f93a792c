/*
 * Checks what a multicast source does when callbacks are added or removed in the middle of a
 * delivery, and how a Subscription ties a callback to its own lifetime.
 */
#include "engine/multicast.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Multicast, UnsubscribingDuringDeliverySkipsTheRemovedAndDefersTheAdded) {
  engine::Multicast<int> source;
  std::vector<std::string> calls;
  // Declared ahead of the first callback, which captures it by reference; the real token is known
  // only after the later Subscribe.
  engine::Multicast<int>::Token second = 0;
  source.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    source.Unsubscribe(second);
    source.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = source.Subscribe([&](int) { calls.push_back("second"); });
  source.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  // The first callback adds another late one here, deferred again, so there are two calls and not
  // three.
  source.Invoke(2);
  EXPECT_EQ(calls.size(), 2u);  // first, and the one added during the first delivery
  EXPECT_EQ(calls[1], "late 2");
}

TEST(Multicast, SubscriptionLeavesOnDestructionAndCanUnsubscribeItselfWhileCalled) {
  engine::Multicast<> source;
  int hits = 0;
  {
    engine::Subscription sub(source, std::function<void()>([&] { ++hits; }));
    source.Invoke();
  }
  source.Invoke();
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(source.HasSubscribers());

  auto holder = std::make_unique<engine::Subscription>();
  *holder = engine::Subscription(source, std::function<void()>([&] {
                                   // The callback drops its own subscription while running, so the
                                   // second Invoke adds nothing: 1 + 1 = 2.
                                   ++hits;
                                   holder->Reset();
                                 }));
  source.Invoke();
  source.Invoke();
  EXPECT_EQ(hits, 2);
}

}  // namespace
