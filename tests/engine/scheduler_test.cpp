/*
 * Steps the shared scheduler by hand to check when delayed actions and coroutines run and how they
 * are stopped. Step moves time on, while EndOfFrame wakes a routine waiting for the end of the
 * frame. The fixture clears the scheduler around each test so that no pending work carries over.
 */
#include "engine/scheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ActionGroup;
using engine::Routine;
using engine::Scheduler;
using engine::WaitForEndOfFrame;
using engine::Yielders;

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::Get().Clear(); }
  void TearDown() override { Scheduler::Get().Clear(); }
  // The small tolerance keeps float rounding from adding a step: 1 s at 0.25 takes four.
  void Run(float seconds, float dt = 1.f / 60.f) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) Scheduler::Get().Step(dt);
  }
};

TEST_F(SchedulerTest, DelayedActionRunsOnceWhenItsTimeIsReachedAndCanBeStopped) {
  int fired = 0, stopped = 0;
  engine::DelayAction(0.5f, [&] { ++fired; });
  auto handle = engine::DelayAction(0.5f, [&] { ++stopped; });
  Run(0.4f);
  EXPECT_EQ(fired, 0);
  handle.Stop();
  // Now 0.6 s have passed, so both actions are due, but the stopped one must stay silent.
  Run(0.2f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(stopped, 0);
  Run(2.f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Scheduler::Get().PendingCount(), 0u);
}

TEST_F(SchedulerTest, ActionsStartedFromACallbackWaitForTheNextStep) {
  std::vector<std::string> order;
  // Even a zero delay waits for the next Step, so a callback that starts itself again cannot loop
  // within one.
  engine::DelayAction(0.f, [&] {
    order.push_back("outer");
    engine::DelayAction(0.f, [&] { order.push_back("inner"); });
  });
  Scheduler::Get().Step(0.01f);
  EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
  Scheduler::Get().Step(0.01f);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

// The coroutine keeps a reference to log, so log must outlive it; the test stops the routine
// before log goes.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_await Yielders::Get(1.f);
  log.push_back("after 1s");
  co_await WaitForEndOfFrame{};
  log.push_back("end of frame");
  co_await Yielders::Get(1.f);
  log.push_back("done");
}

TEST_F(SchedulerTest, RoutinesRunToTheirFirstWaitAndResumeInOrder) {
  std::vector<std::string> log;
  auto handle = Scheduler::Get().Start(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Run(1.f, 0.25f);
  EXPECT_EQ(log.back(), "after 1s");
  Scheduler::Get().EndOfFrame();
  EXPECT_EQ(log.back(), "end of frame");
  EXPECT_TRUE(handle.Running());
  handle.Stop();
  Run(2.f);
  EXPECT_EQ(log.back(), "end of frame");
  // The same duration gives back the same wait object, not a new one per call.
  EXPECT_EQ(&Yielders::Get(1.f), &Yielders::Get(1.f));
}

TEST_F(SchedulerTest, GroupStopsEveryPendingAction) {
  int fired = 0;
  {
    ActionGroup group;
    group.Add(engine::DelayAction(0.1f, [&] { ++fired; }));
    group.Add(engine::DelayAction(0.2f, [&] { ++fired; }));
    group.StopAll();
  }
  Run(1.f);
  EXPECT_EQ(fired, 0);
}

}  // namespace
