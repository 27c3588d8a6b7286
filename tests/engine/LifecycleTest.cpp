/*
 * Steps small scenes of Recorder components frame by frame and compares their one shared call log
 * with an exact list, which pins down both the order and the moment of callbacks. A test builds
 * its objects, clears the log to drop the setup calls, steps the driver and reads what was added.
 * Where fixed steps or other callbacks are beside the point, the log is filtered by callback name
 * first. Trigger acts from inside a frame, which shows what the engine does at once and what it
 * puts off to the frame's end.
 */
#include "tests/engine/LifecycleRecorder.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

namespace engine::testing {
namespace {

// Runs an action from its Update, once, on the given frame.
class Trigger : public Component {
 public:
  Trigger(int onFrame, std::function<void()> action) : onFrame_(onFrame), action_(std::move(action)) {}
  void Update() override {
    // The action is moved out of the member before it runs, so it cannot run twice, and the
    // callable lives in a temporary until it returns, even if the action destroys this component.
    // An empty action is skipped because calling an empty std::function throws.
    if (Time::frameCount() == onFrame_ && action_) std::exchange(action_, nullptr)();
  }

 private:
  int onFrame_;
  std::function<void()> action_;
};

// Never returns by itself, so it runs until something stops it. The coroutine keeps a reference to
// counter, which must therefore stay alive as long as the routine can still be resumed.
Routine CountFrames(int& counter) {
  while (true) {
    ++counter;
    co_await NextFrame();
  }
}

TEST(Lifecycle, CreationWakesEveryoneBeforeAnyStartAndFramesRunInCreationOrder) {
  CallLog log;  // outlives the driver, whose objects write to it as they go
  TestDriver driver;
  {
    // Holds back Awake and OnEnable until the closing brace, by which time the whole hierarchy
    // exists.
    BuildScope scope;
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Recorder>(log, "a1");
    a.AddComponent<Recorder>(log, "a2");
    GameObject::Create("B", &a.transform()).AddComponent<Recorder>(log, "b");
    EXPECT_TRUE(log.empty()) << "nothing wakes while the build is open";
  }
  // Awake and OnEnable come as a pair per component: a1 is already enabled when a2 hears its
  // Awake.
  EXPECT_EQ(log, (CallLog{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable"}));

  log.clear();
  driver.Frames(1);  // 1/60 s: no fixed step is due yet
  // Each phase passes through all three components before the next begins, so b has started before
  // a1 gets its first Update.
  EXPECT_EQ(log, (CallLog{"a1.Start", "a2.Start", "b.Start", "a1.Update", "a2.Update", "b.Update", "a1.LateUpdate",
                          "a2.LateUpdate", "b.LateUpdate"}));

  log.clear();
  driver.Frames(1);  // 2/60 s: the first 0.02 s step
  // The first frame left 0.0167 s, less than a step. Now 0.0333 s have built up, which pays for
  // one step of 0.02 s and leaves 0.0133 s. The step runs ahead of Update, and Start does not come
  // again.
  EXPECT_EQ(log, (CallLog{"a1.FixedUpdate", "a2.FixedUpdate", "b.FixedUpdate", "a1.Update", "a2.Update", "b.Update",
                          "a1.LateUpdate", "a2.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, ComponentAddedDuringAFrameWakesAtOnceAndStartsOnTheNext) {
  CallLog log;  // outlives the driver, whose objects write to it as they go
  TestDriver driver;
  GameObject& spawner = GameObject::Create("Spawner");
  spawner.AddComponent<Trigger>(1, [&] { GameObject::Create("Late").AddComponent<Recorder>(log, "late"); });
  driver.Frames(1);
  // The object was born in the Update phase of frame 1, yet it gets no LateUpdate in that frame: a
  // component takes no part in the phases until it has started.
  EXPECT_EQ(log, (CallLog{"late.Awake", "late.OnEnable"}));
  log.clear();
  driver.Frames(1);
  // The filter matches the whole name after the dot, so "Update" lets through neither the
  // FixedUpdate that falls due in this frame nor LateUpdate.
  EXPECT_EQ(Only(log, {"Start", "Update"}), (CallLog{"late.Start", "late.Update"}));
}

TEST(Lifecycle, InactiveObjectWakesWhenFirstActive) {
  CallLog log;  // outlives the driver, whose objects write to it as they go
  TestDriver driver;
  GameObject* object = nullptr;
  {
    BuildScope scope;
    object = &GameObject::Create("Sleeper");
    // Switched off before the Recorder is added and before the scope closes, so there is no moment
    // at which the component could wake.
    object->SetActive(false);
    object->AddComponent<Recorder>(log, "s");
  }
  driver.Frames(3);
  EXPECT_TRUE(log.empty());
  // Waking happens inside this call, with no frame needed; only Start waits for the next one.
  object->SetActive(true);
  EXPECT_EQ(log, (CallLog{"s.Awake", "s.OnEnable"}));
  log.clear();
  driver.Frames(1);
  EXPECT_EQ(Only(log, {"Start", "Update"}), (CallLog{"s.Start", "s.Update"}));
}

TEST(Lifecycle, DeactivationDisablesDownTheHierarchyAndEndsRoutines) {
  CallLog log;  // outlives the driver, whose objects write to it as they go
  TestDriver driver;
  GameObject& parent = GameObject::Create("Parent");
  parent.AddComponent<Recorder>(log, "p");
  GameObject& child = GameObject::Create("Child", &parent.transform());
  Recorder& childRecorder = child.AddComponent<Recorder>(log, "c");
  int frames = 0;
  const RoutineHandle routine = childRecorder.StartCoroutine(CountFrames(frames));
  driver.Frames(2);
  // Fatal on purpose of the later check: a routine that had never run would also report that it is
  // not running after the deactivation.
  ASSERT_TRUE(routine.IsRunning());

  log.clear();
  parent.SetActive(false);
  EXPECT_EQ(log, (CallLog{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(routine.IsRunning());
  // activeSelf is the object's own switch, while activeInHierarchy also depends on its ancestors.
  // Only the parent was switched off, so the child comes back with it below.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  // The test compares against a snapshot because it matters only that the count stops growing, not
  // how many times the routine ran before.
  const int framesWhenStopped = frames;
  log.clear();
  driver.Frames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(frames, framesWhenStopped);

  parent.SetActive(true);
  driver.Frames(1);
  // Awake and Start are in the filter so that a repeat would show up. FixedUpdate is left out, as
  // its number depends on the time built up so far.
  EXPECT_EQ(Only(log, {"Awake", "OnEnable", "Start", "Update", "LateUpdate"}),
            (CallLog{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}))
      << "no second Awake or Start";
  EXPECT_EQ(frames, framesWhenStopped) << "a stopped routine stays stopped";

  // A single component switched off keeps its object's routines and misses only its callbacks.
  log.clear();
  childRecorder.SetEnabled(false);
  driver.Frames(1);
  EXPECT_EQ(Only(log, {"OnDisable", "Update", "LateUpdate"}), (CallLog{"c.OnDisable", "p.Update", "p.LateUpdate"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndRefsEmpty) {
  CallLog log;  // outlives the driver, whose objects write to it as they go
  TestDriver driver;
  GameObject& victim = GameObject::Create("Victim");
  victim.AddComponent<Recorder>(log, "v");
  GameObject& child = GameObject::Create("VictimChild", &victim.transform());
  Recorder& childRecorder = child.AddComponent<Recorder>(log, "vc");
  GameObject& killer = GameObject::Create("Killer");
  // Runs in frame 2, after the victims' Update and before the killer's own Recorder, because the
  // Trigger was added first.
  killer.AddComponent<Trigger>(2, [&] { Destroy(victim); });
  killer.AddComponent<Recorder>(log, "k");
  const Ref<GameObject> victimRef(victim);
  const Ref<Recorder> childRef(childRecorder);

  // Gets Awake, OnEnable and Start out of the way and brings the frame count to 1, one short of
  // the trigger.
  driver.Frames(1);
  log.clear();
  driver.Frames(1);
  // The victims still get their LateUpdate after Destroy was called. At the frame's end the whole
  // subtree is disabled, parent first, before the first OnDestroy.
  EXPECT_EQ(Only(log, {"Update", "LateUpdate", "OnDisable", "OnDestroy"}),
            (CallLog{"v.Update", "vc.Update", "k.Update", "v.LateUpdate", "vc.LateUpdate", "k.LateUpdate",
                     "v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
  // From here on the plain references victim, child and childRecorder dangle; the Refs can still
  // be asked, and they read as empty. Destroying the parent took the child along.
  EXPECT_FALSE(victimRef);
  EXPECT_TRUE(childRef == nullptr);
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
  EXPECT_EQ(GameObject::Find("VictimChild"), nullptr);
}

TEST(Lifecycle, DestroyLaterAndDestroyOfOneComponent) {
  CallLog log;  // outlives the driver, whose objects write to it as they go
  TestDriver driver;
  GameObject& shell = GameObject::Create("Shell");
  shell.AddComponent<Recorder>(log, "s");
  Recorder& second = shell.AddComponent<Recorder>(log, "extra");
  const Ref<GameObject> shellRef(shell);
  const Ref<Recorder> secondRef(second);

  Destroy(shell, 0.5f);
  Destroy(second);
  EXPECT_TRUE(secondRef) << "still there until the end of the frame";
  EXPECT_EQ(shell.GetComponent<Recorder>()->id(), "s") << "a component being destroyed is no longer found";
  driver.Frames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(shellRef);
  EXPECT_EQ(shell.GetComponents<Recorder>().size(), 1u);

  // One frame and 0.4 s make about 0.417 s, short of the 0.5 s delay. The next 0.15 s bring it to
  // about 0.567 s, and the shell goes.
  driver.Seconds(0.4f);
  EXPECT_TRUE(shellRef);
  driver.Seconds(0.15f);
  EXPECT_FALSE(shellRef);
  // The log has not been cleared since the start, so this also shows that neither component was
  // destroyed twice.
  EXPECT_EQ(Only(log, {"OnDestroy"}), (CallLog{"extra.OnDestroy", "s.OnDestroy"}));

  // Immediate destruction empties references at once.
  GameObject& now = GameObject::Create("Now");
  const Ref<GameObject> nowRef(now);
  DestroyImmediate(now);
  EXPECT_FALSE(nowRef);
}

TEST(Lifecycle, SingleLoadDestroysAllButKeptObjects) {
  CallLog log;
  // The scene builders keep a reference to log, so these scenes may be loaded only while it lives.
  SceneManager::RegisterScene("LifecycleFirst", [&log](Scene&) {
    GameObject::Create("Local").AddComponent<Recorder>(log, "local");
    GameObject& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Recorder>(log, "keeper");
    DontDestroyOnLoad(keeper);
  });
  SceneManager::RegisterScene("LifecycleSecond",
                              [&log](Scene&) { GameObject::Create("Next").AddComponent<Recorder>(log, "next"); });
  TestDriver driver;
  SceneManager::LoadScene("LifecycleFirst");
  // Outside a frame LoadScene builds and wakes the scene before it returns, so the log is filled
  // without a step.
  EXPECT_EQ(log, (CallLog{"local.Awake", "local.OnEnable", "keeper.Awake", "keeper.OnEnable"}));
  driver.Frames(1);

  // Inside a frame the load waits for the frame's end.
  log.clear();
  // One frame has passed, so the trigger fires in the very next one. Loader belongs to the first
  // scene and disappears with it; it has no Recorder and so leaves no trace in the log.
  GameObject::Create("Loader").AddComponent<Trigger>(2, [] { SceneManager::LoadScene("LifecycleSecond"); });
  driver.Frames(1);
  // The old scene is torn down completely before the new one wakes. The keeper gets no OnDisable
  // and no second Awake: for it the load goes unnoticed.
  EXPECT_EQ(Only(log, {"Update", "OnDisable", "OnDestroy", "Awake", "OnEnable"}),
            (CallLog{"local.Update", "keeper.Update", "local.OnDisable", "local.OnDestroy", "next.Awake",
                     "next.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LifecycleSecond");
  ASSERT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper")->scene().name, "DontDestroyOnLoad");
  EXPECT_EQ(GameObject::Find("Local"), nullptr);
  EXPECT_EQ(GameObject::Find("Loader"), nullptr);

  log.clear();
  driver.Frames(1);
  // The keeper started long ago and gets no second Start. It updates ahead of next because it was
  // created earlier.
  EXPECT_EQ(Only(log, {"Start", "Update"}), (CallLog{"next.Start", "keeper.Update", "next.Update"}));
}

TEST(Lifecycle, PauseAndQuitReachEveryAwakeComponent) {
  CallLog log;  // outlives the driver, whose objects write to it as they go
  TestDriver driver;
  GameObject::Create("One").AddComponent<Recorder>(log, "one");
  GameObject& off = GameObject::Create("Off");
  // Switched off before it gets its Recorder, so that component never wakes and no "off." entry
  // may appear below.
  off.SetActive(false);
  off.AddComponent<Recorder>(log, "off");
  driver.Frames(1);
  log.clear();
  Application::NotifyPause(true);
  driver.engine().SetPaused(true);  // already paused: nothing more
  Application::NotifyPause(false);
  Application::Quit();  // heard at the end of the next frame
  // Quit only leaves a request; the engine takes it up at the end of a frame, after which the flag
  // reads true.
  EXPECT_FALSE(driver.engine().quitRequested());
  driver.Frames(1);
  EXPECT_EQ(Only(log, {"Pause(true)", "Pause(false)", "Quit"}), (CallLog{"one.Pause(true)", "one.Pause(false)", "one.Quit"}));
  EXPECT_TRUE(driver.engine().quitRequested());
  // Application is reached through static calls, so a request left standing could carry over into
  // tests that run later in the same process.
  Application::ClearQuitRequest();
}

#ifndef NDEBUG
TEST(LifecycleDeathTest, TouchingObjectsOffTheMainThreadAborts) {
  // This style runs the test binary afresh for the child process instead of continuing from a bare
  // fork, which suits a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The driver is built inside the statement, so it exists only in the child process that aborts.
  // The text is matched against what that process writes to stderr.
  EXPECT_DEATH(
      {
        TestDriver driver;
        GameObject& object = GameObject::Create("Touched");
        std::thread([&] { object.SetActive(false); }).join();
      },
      "GameObject::SetActive used off the main thread");
}
#endif

}  // namespace
}  // namespace engine::testing
