/*
 * Checks how the frame loop turns frame time into fixed steps, clamps long frames, and orders
 * hooks, component phases and teardown. The step tests count calls from a component and from a
 * hook, which must agree. The ordering test lets everything write into one shared log and compares
 * it with the full expected sequence.
 */
#include "tests/engine/LifecycleRecorder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class FixedCounter : public Component {
 public:
  void FixedUpdate() override {
    ++steps;
    // During FixedUpdate, deltaTime reports the fixed step and not the frame's own length.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
  }
  int steps = 0;
};

struct FixedStepCase {
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, AsManyAsScaledTimeAsks) {
  TestDriver driver;  // 1/60 s frames
  FixedCounter& counter = GameObject::Create("Counter").AddComponent<FixedCounter>();
  int hookSteps = 0;
  driver.engine().AddFixedStepHook([&] { ++hookSteps; });
  // Only scaled time feeds the fixed steps: 240 frames are 4 s, times 0.05 is 0.2 s, and at 0.02 s
  // a step that makes 10. Unscaled time still advances by the full 4 s.
  Time::SetTimeScale(GetParam().timeScale);
  driver.Frames(GetParam().frames);
  EXPECT_EQ(counter.steps, GetParam().expectedSteps);
  EXPECT_EQ(hookSteps, GetParam().expectedSteps);
  EXPECT_NEAR(Time::time(), GetParam().frames / 60.0f * GetParam().timeScale, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), GetParam().frames / 60.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedSteps,
                         ::testing::Values(FixedStepCase{0.0f, 120, 0},    // 2 s frozen
                                           FixedStepCase{0.05f, 240, 10},  // 4 s at 0.05: 0.2 s
                                           FixedStepCase{1.0f, 60, 50}));  // 1 s

TEST(FrameTime, ALongFrameIsClampedAndSmoothedDeltaFollowsSlowly) {
  TestDriver driver;
  int steps = 0;
  driver.engine().AddFixedStepHook([&] { ++steps; });
  driver.Frames(30);
  EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 60.0f, 1e-5f);
  // The 30 frames before added up to 0.5 s, or 25 steps' worth; the count restarts so that only
  // the long frame's steps are measured.
  steps = 0;
  driver.engine().Step(2.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  EXPECT_EQ(steps, 16);  // 1/3 s of 0.02 s steps
  EXPECT_GT(Time::smoothDeltaTime(), 1.0f / 60.0f);
  EXPECT_LT(Time::smoothDeltaTime(), Time::maximumDeltaTime());

  // Deterministic mode: every frame is the fixed frame delta, real time included.
  EXPECT_EQ(Time::frameCount(), 31);
  // Real time takes the full 2 s of the long frame, although deltaTime was clamped.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 30.0f / 60.0f + 2.0f, 1e-4f);
}

struct ServiceLog {
  static CallLog& entries() {
    // A function-local static outlives the engine, so the service's destructor can still write to
    // it during teardown.
    static CallLog log;
    return log;
  }
};

struct PhysicsWorldStandIn {
  ~PhysicsWorldStandIn() { ServiceLog::entries().push_back("service gone"); }
  int bodies = 0;
};

TEST(FrameLoop, HooksRunAroundTheComponentPhasesAndServicesOutliveObjects) {
  CallLog& log = ServiceLog::entries();
  log.clear();
  {
    TestDriver driver;
    Engine& engine = driver.engine();
    GameObject::Create("Body").AddComponent<Recorder>(log, "body");
    engine.AddPreUpdateHook([&] { log.push_back("pre-update hook"); });
    engine.AddFixedStepHook([&] { log.push_back("fixed hook"); });
    const int late = engine.AddLateFrameHook([&] { log.push_back("late hook"); });
    engine.Service<PhysicsWorldStandIn>().bodies = 3;
    // A new instance would have 0 bodies, so reading 3 shows that the second call returned the
    // same one.
    EXPECT_EQ(engine.Service<PhysicsWorldStandIn>().bodies, 3) << "one per engine";
    driver.Frames(2);
    engine.RemoveHook(late);
    driver.Frames(1);
    log.erase(log.begin(), log.begin() + 2);  // Awake, OnEnable
  }
  // Leaving the inner block destroyed the driver, so teardown is in the log as well. Frame 1 has
  // no fixed step because 1/60 s is shorter than 0.02 s; frames 2 and 3 reach 0.033 s and 0.05 s
  // in total and run one each. The third frame lacks the late hook, which was removed before it.
  EXPECT_EQ(log, (CallLog{"body.Start", "pre-update hook", "body.Update", "body.LateUpdate", "late hook",
                          "body.FixedUpdate", "fixed hook", "pre-update hook", "body.Update", "body.LateUpdate",
                          "late hook", "body.FixedUpdate", "fixed hook", "pre-update hook", "body.Update",
                          "body.LateUpdate", "body.OnDisable", "body.OnDestroy", "service gone"}));
}

}  // namespace
}  // namespace engine::testing
