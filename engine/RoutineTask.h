#pragma once

// The scheduler's record of one started routine, shared with the awaitables in Routine.cpp.

#include "engine/Object.h"
#include "engine/Routine.h"

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
class Component;
}  // namespace engine

namespace engine::detail {

struct RoutineToken {
  std::atomic<bool> running{true};
  RoutineTask* task = nullptr;  // main thread only; null once the routine has ended
};

struct RoutineTask {
  enum class Place : unsigned char {
    Running,    // being resumed right now
    Waiting,    // in one of the scheduler's wait lists
    Worker,     // queued on or running on the worker pool
    Returning,  // posted back to the main thread
    Gone,       // frame destroyed; the record waits to be dropped from its wait list
  };

  // Written by the routine's own suspension, on whichever thread it runs.
  std::coroutine_handle<> leaf;  // the innermost frame, resumed next
  WaitKind kind = WaitKind::NextFrame;
  float seconds = 0.0f;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineToken> awaited;
  std::shared_ptr<AsyncOperation> operation;

  // Main thread only.
  Routine::Frame root;
  Component* owner = nullptr;
  std::shared_ptr<detail::LifeToken> ownerLife;
  std::string name;
  std::shared_ptr<RoutineToken> token;
  Place place = Place::Running;
  int frameStamp = 0;
  float deadline = 0.0f;
  std::size_t slot = 0;

  // Set on the main thread, read by the worker before it resumes the routine.
  std::atomic<bool> stopped{false};
};

}  // namespace engine::detail
