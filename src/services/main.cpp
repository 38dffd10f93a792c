/*
 * Keeps the most recently built root object reachable through Instance and passes routines and
 * delayed callbacks on to the engine's shared scheduler.
 */
#include "services/main.hpp"

Main* Main::Instance = nullptr;

Main::Main() {
  Instance = this;
}

Main::~Main() {
  if (Instance == this) Instance = nullptr;
}

engine::ActionHandle Main::StartRoutine(engine::Routine routine) {
  return engine::Scheduler::Get().Start(std::move(routine));
}

engine::ActionHandle Main::DelayAction(float seconds, std::function<void()> callback) {
  return engine::Scheduler::Get().DelayAction(seconds, std::move(callback));
}
