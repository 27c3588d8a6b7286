// Routines and delayed calls reached through components, on a running engine.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Routine.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>

namespace engine::testing {
namespace {

// Kept outside the components, so the counts can still be read once an object is destroyed. All
// shooters of a test share one set: two ticking objects add 2 per frame.
struct Counters {
  int ticks = 0;
  int reloads = 0;
  int kills = 0;
  int drags = 0;
};

class Shooter : public Component {
 public:
  Counters* counters = nullptr;

  // Waits before it counts, so starting it adds nothing and each later frame adds one. It never
  // returns; it ends only by being stopped.
  Routine Tick() {
    for (;;) {
      co_await NextFrame();
      ++counters->ticks;
    }
  }
  Routine Reload() {
    co_await WaitForSeconds(0.5f);
    ++counters->reloads;
  }
  // The argument arrives as a MessageArg when the routine is started by name. It counts once,
  // after the last frame, so a routine stopped early leaves drags unchanged.
  Routine DragObject(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    ++counters->drags;
  }
  void KillSelf() { ++counters->kills; }

  // Starting or invoking by name finds the method through this table, so a new method has to be
  // listed here to be reachable that way. The table is built once and shared by all instances.
  const MessageTable* Messages() const override {
    static const auto table = MessageTable::Of<Shooter>({
        {"Tick", &Shooter::Tick},
        {"Reload", &Shooter::Reload},
        {"DragObject", &Shooter::DragObject},
        {"KillSelf", &Shooter::KillSelf},
    });
    return &table;
  }
};

class RoutineOnEngine : public ::testing::Test {
 protected:
  // counters is null until AddComponent has returned, so no routine that counts may start before
  // this function is done.
  Shooter& Make(const char* name, Transform* parent = nullptr) {
    GameObject& g = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    Shooter& s = g.AddComponent<Shooter>();
    s.counters = &counters;
    return s;
  }

  TestDriver driver;  // deterministic: 1/60 s frames
  Counters counters;
};

TEST_F(RoutineOnEngine, TimeScaleZeroHoldsScaledWaitsOnly) {
  Shooter& s = Make("Player");
  Time::SetTimeScale(0.0f);
  bool scaled = false, real = false;
  // The lambda captures nothing and takes pointers instead: a coroutine frame keeps copies of its
  // parameters, but captures stay in the lambda object, which may be gone when the routine
  // resumes.
  auto wait = [](RoutineWait w, bool* done) -> Routine {
    co_await std::move(w);
    *done = true;
  };
  s.StartCoroutine(wait(WaitForSeconds(0.1f), &scaled));
  s.StartCoroutine(wait(WaitForSecondsRealtime(0.1f), &real));
  // 120 frames are 2 seconds of real time, far beyond the 0.1 second wait, so the scaled one is
  // held and not merely late.
  driver.Frames(120);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Time::SetTimeScale(1.0f);
  // Seven frames give about 0.117 seconds. Six would give 0.1 and leave the result to rounding.
  driver.Frames(7);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineOnEngine, SlowMotionWaitEndsOnTheFirstFramePastItsTime) {
  Shooter& s = Make("Player");
  // Each frame now advances scaled time by 0.05 / 60, about 0.00083 seconds, so the wait takes
  // about 60 frames and the limit of 200 leaves ample room.
  Time::SetTimeScale(0.05f);
  const float start = Time::time();
  float resumedAt = -1.0f;
  auto routine = [](float* out) -> Routine {
    co_await WaitForSeconds(0.05f);
    *out = Time::time();
  };
  s.StartCoroutine(routine(&resumedAt));
  float before = start;
  for (int i = 0; i < 200 && resumedAt < 0.0f; ++i) {
    // Holds the time before the latest frame. Together the last two checks say that the wait was
    // not over one frame earlier and was over on this one.
    before = Time::time();
    driver.Frames(1);
  }
  ASSERT_GE(resumedAt, 0.0f);
  EXPECT_GE(resumedAt - start, 0.05f - 1e-6f);
  EXPECT_LT(before - start, 0.05f);
}

TEST_F(RoutineOnEngine, DeactivationStopsRoutinesDisablingTheComponentDoesNot) {
  Shooter& parent = Make("Zombie");
  Shooter& child = Make("Head", &parent.transform());
  const RoutineHandle tick = parent.StartCoroutine("Tick");
  child.StartCoroutine("Tick");
  driver.Frames(2);
  // Two shooters over two frames give 4.
  EXPECT_EQ(counters.ticks, 4);

  parent.SetEnabled(false);
  driver.Frames(1);
  EXPECT_EQ(counters.ticks, 6);
  // Disabling the parent component left both routines running, which is why the count went up by 2
  // again.
  EXPECT_TRUE(tick.IsRunning());

  parent.gameObject().SetActive(false);  // the child goes inactive too
  // The handle reports the end straight after SetActive, without a frame in between.
  EXPECT_FALSE(tick.IsRunning());
  driver.Frames(2);
  EXPECT_EQ(counters.ticks, 6);
  parent.gameObject().SetActive(true);
  driver.Frames(2);
  EXPECT_EQ(counters.ticks, 6) << "reactivation does not bring routines back";

  // Starting on an inactive object is refused.
  parent.gameObject().SetActive(false);
  EXPECT_TRUE(parent.StartCoroutine("Tick").empty());
}

TEST_F(RoutineOnEngine, StartAndStopByNameAndHandle) {
  Shooter& s = Make("Player");
  s.StartCoroutine("DragObject", MessageArg(3));
  // A second routine under the same name is a separate one; stopping by that name below has to end
  // both.
  s.StartCoroutine("DragObject", MessageArg(3));
  const RoutineHandle reload = s.StartCoroutine("Reload");
  driver.Frames(1);
  s.StopCoroutine("DragObject");
  s.StopCoroutine(reload);
  EXPECT_FALSE(reload.IsRunning());
  // Longer than the three frames and the half second the stopped routines needed, so the zero
  // counts show that they were stopped and not just unfinished.
  driver.Seconds(1.0f);
  EXPECT_EQ(counters.drags, 0);
  EXPECT_EQ(counters.reloads, 0);

  // Stopping by name does not block the name: both routines can be started again and run to their
  // ends.
  s.StartCoroutine("Reload");
  s.StartCoroutine("DragObject", MessageArg(2));
  driver.Seconds(1.0f);
  EXPECT_EQ(counters.reloads, 1);
  EXPECT_EQ(counters.drags, 1);

  const RoutineHandle ticking = s.StartCoroutine("Tick");
  s.StopAllCoroutines();
  EXPECT_FALSE(ticking.IsRunning());
}

TEST_F(RoutineOnEngine, DestroyEndsRoutinesAndInvokesAtTheEndOfTheFrame) {
  Shooter& s = Make("Zombie");
  const RoutineHandle tick = s.StartCoroutine("Tick");
  s.InvokeRepeating("KillSelf", 0.0f, 0.1f);
  driver.Frames(1);
  Destroy(s.gameObject());
  // Destroy only marks the object, so its routine is still there until a frame has been completed.
  EXPECT_TRUE(tick.IsRunning());  // until the end of this frame
  driver.Frames(1);
  EXPECT_FALSE(tick.IsRunning());
  // Counts are taken once the object is gone, so the test does not depend on how often either call
  // ran during the last frame.
  const int ticks = counters.ticks, kills = counters.kills;
  driver.Seconds(1.0f);
  EXPECT_EQ(counters.ticks, ticks);
  EXPECT_EQ(counters.kills, kills);
}

TEST_F(RoutineOnEngine, InvokesRunInScaledTimeAndSurviveDeactivation) {
  Shooter& s = Make("Mine");
  s.Invoke("KillSelf", 0.5f);
  s.InvokeRepeating("KillSelf", 1.0f, 1.0f);
  EXPECT_TRUE(s.IsInvoking("KillSelf"));
  s.gameObject().SetActive(false);
  driver.Seconds(0.55f);
  // The object stays inactive from here to the end. At 0.55 seconds the single call has run, at
  // 1.55 the first repeat (due at 1) and at 2.05 the second (due at 2).
  EXPECT_EQ(counters.kills, 1);
  driver.Seconds(1.0f);
  EXPECT_EQ(counters.kills, 2);
  driver.Seconds(0.5f);
  EXPECT_EQ(counters.kills, 3);  // 0.5, 1, 2
  Time::SetTimeScale(0.0f);
  driver.Seconds(2.0f);
  EXPECT_EQ(counters.kills, 3);
  Time::SetTimeScale(1.0f);
  // At time scale 0 the repeating call was held, not dropped, so it has to be cancelled before the
  // last two seconds pass.
  s.CancelInvoke("KillSelf");
  EXPECT_FALSE(s.IsInvoking());
  driver.Seconds(2.0f);
  EXPECT_EQ(counters.kills, 3);
}

TEST_F(RoutineOnEngine, HopToAWorkerAndBackWithinOneFrame) {
  Shooter& s = Make("SaveManager");
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id worker, back;
  int framesAt[2] = {};
  auto save = [](std::thread::id* worker, std::thread::id* back, int* framesAt) -> Routine {
    // The body runs on the main thread up to here, then on a worker until ToMain. The pointers
    // lead to locals of the test, so the routine must be over before the test returns.
    co_await ToWorker();
    *worker = std::this_thread::get_id();
    co_await ToMain();
    *back = std::this_thread::get_id();
    framesAt[0] = Time::frameCount();
    EXPECT_TRUE(MainThread::IsMainThread());
  };
  const int startedAt = Time::frameCount();
  s.StartCoroutine(save(&worker, &back, framesAt));
  driver.Frames(1);
  EXPECT_NE(worker, main);
  // A default id means no thread, so this shows that the worker part really ran.
  EXPECT_NE(worker, std::thread::id{});
  EXPECT_EQ(back, main);
  // Both hops fit into the single frame that was run; coming back one frame later would give
  // startedAt + 2.
  EXPECT_EQ(framesAt[0], startedAt + 1);
}

// A free-running engine: the owner goes while its routine is busy on a worker.
TEST(RoutineOnFreeRunningEngine, OwnerDestroyedWhileOnAWorker) {
  EngineOptions options;
  options.workerThreads = 2;
  TestDriver driver(options);
  // Records which thread destroys it, and by that also whether it has been destroyed: the id stays
  // at its default until then.
  struct Sentinel {
    explicit Sentinel(std::thread::id* where) : on(where) {}
    ~Sentinel() { *on = std::this_thread::get_id(); }
    std::thread::id* on;
  };
  std::thread::id destroyedOn;
  // started tells the test that the routine has reached the worker, and release keeps it there
  // until the test has destroyed the owner.
  std::latch started(1), release(1);
  std::atomic<bool> after = false;
  // The unnamed pointer lives in the coroutine frame as a parameter, so the Sentinel dies exactly
  // when the frame does.
  auto work = [](std::shared_ptr<Sentinel>, std::latch* started, std::latch* release,
                 std::atomic<bool>* after) -> Routine {
    co_await ToWorker();
    started->count_down();
    release->wait();
    co_await ToMain();
    *after = true;
  };
  GameObject& g = GameObject::Create("Spawner");
  Shooter& s = g.AddComponent<Shooter>();
  s.StartCoroutine(work(std::make_shared<Sentinel>(&destroyedOn), &started, &release,
                        &after));
  started.wait();
  DestroyImmediate(g);
  // The worker is still executing inside the frame, so destroying the owner must not free it yet.
  // This has to be checked before release is counted down.
  EXPECT_EQ(destroyedOn, std::thread::id{});
  release.count_down();
  // Frames have to keep running, because the frame is freed on the main thread, as the next check
  // requires.
  EXPECT_TRUE(driver.RunUntil([&] { return destroyedOn != std::thread::id{}; }, 10.0f));
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
  // The owner is gone, so the routine is dropped at ToMain and never resumes past it.
  EXPECT_FALSE(after);
}

}  // namespace
}  // namespace engine::testing
