#pragma once

// Drives a RoutineScheduler on its own, in the order the engine's frame calls it, with a clock
// the test controls.

#include "engine/Component.h"
#include "engine/MainThread.h"
#include "engine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

class RoutineSchedulerTest : public ::testing::Test {
 public:
  explicit RoutineSchedulerTest(bool deterministic = true, int workers = 1)
      : scheduler(deterministic, workers) {
    MainThread::BindToCurrentThread();
    scheduler.SetClock({[this] { return frame; }, [this] { return time; }, [this] { return real; }});
  }

  // One frame of dt unscaled seconds: fixed steps, Update (the onUpdate hook), the routine
  // pass, the main-queue drain, end of frame.
  void Frame(float dt = 0.25f, int fixedSteps = 1) {
    ++frame;
    real += dt;
    const float scaled = dt * timeScale;
    for (int i = 0; i < fixedSteps && timeScale > 0.0f; ++i)
      scheduler.Run(RoutineScheduler::Phase::AfterFixedUpdate);
    time += scaled;
    if (onUpdate) onUpdate();
    scheduler.Run(RoutineScheduler::Phase::AfterUpdate);
    scheduler.DrainMainQueue();
    scheduler.Run(RoutineScheduler::Phase::EndOfFrame);
  }
  void Frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }

  std::string At(const std::string& what) const { return what + "@" + std::to_string(frame); }

  RoutineScheduler scheduler;
  int frame = 0;
  float time = 0.0f;
  float real = 0.0f;
  float timeScale = 1.0f;
  std::function<void()> onUpdate;
};

}  // namespace engine::testing
