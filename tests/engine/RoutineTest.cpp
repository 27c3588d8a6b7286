/*
 * Tests the routine scheduler by itself, without a running engine: the fixture supplies the clock
 * and calls the phases of a frame in order. Routines usually note the frame number at which they
 * get on, so a test can compare the whole order of events with an exact list. Frames last 0.25
 * seconds unless a test says otherwise, a value that adds up without rounding. Owners are locals
 * that go before the fixture's scheduler does, so a routine or delayed call still pending at the
 * end of a test is dropped with Forget.
 */
#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "tests/engine/RoutineSchedulerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Routines are started, stopped and counted per owner, so an empty component is enough. It lists
// no methods to call by name.
struct Owner : Component {};

// Sets a flag when the frame holding it is destroyed.
struct Sentinel {
  bool* destroyed;
  explicit Sentinel(bool* d) : destroyed(d) {}
  ~Sentinel() { *destroyed = true; }
};

// Takes a pointer to the frame counter so that it reads the number at the moment of resuming; a
// plain value would be the one from the start.
Routine WaitThenMark(RoutineWait wait, const int* frame, int* resumedAt) {
  co_await std::move(wait);
  *resumedAt = *frame;
}

struct WaitCase {
  const char* label;
  // A function that makes the wait, so each test builds its own and can move it into the routine.
  std::function<RoutineWait()> wait;
  float timeScale;
  int resumesAtFrame;  // 0: not within 40 frames
};

class RoutineWaits : public RoutineSchedulerTest, public ::testing::WithParamInterface<WaitCase> {};

// Frames are 0.25 s long, so every expected frame is exact.
TEST_P(RoutineWaits, ResumeOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  timeScale = c.timeScale;
  Owner owner;
  int resumedAt = 0;
  scheduler.Start(owner, WaitThenMark(c.wait(), &frame, &resumedAt));
  // Start runs the body up to its first wait, so even a wait of zero or negative length has to
  // suspend there.
  EXPECT_EQ(resumedAt, 0) << "a wait never finishes where it starts";
  // Stops at the first resume. A wait that never ends leaves resumedAt at 0, the value the table
  // uses for that case.
  for (int i = 0; i < 40 && resumedAt == 0; ++i) Frame();
  EXPECT_EQ(resumedAt, c.resumesAtFrame);
  // A case that never resumes still has a routine pointing at resumedAt and owned by owner, and
  // both end with this function.
  scheduler.Forget(owner);
}

// One second takes 1 / 0.25 = 4 frames, and at half speed 1 / 0.125 = 8. While paused, scaled time
// stands still, so 0.25 seconds never pass, but a wait of zero is already due on frame 1. The
// fixture runs no fixed steps at time scale 0, so that wait does not end either.
INSTANTIATE_TEST_SUITE_P(
    Table, RoutineWaits,
    ::testing::Values(
        WaitCase{"NextFrame", [] { return NextFrame(); }, 1.0f, 1},
        WaitCase{"ZeroSeconds", [] { return WaitForSeconds(0.0f); }, 1.0f, 1},
        WaitCase{"ZeroSecondsWhilePaused", [] { return WaitForSeconds(0.0f); }, 0.0f, 1},
        WaitCase{"NegativeSeconds", [] { return WaitForSeconds(-3.0f); }, 1.0f, 1},
        WaitCase{"OneSecond", [] { return WaitForSeconds(1.0f); }, 1.0f, 4},
        WaitCase{"OneSecondAtHalfSpeed", [] { return WaitForSeconds(1.0f); }, 0.5f, 8},
        WaitCase{"ScaledWhilePaused", [] { return WaitForSeconds(0.25f); }, 0.0f, 0},
        WaitCase{"RealtimeWhilePaused", [] { return WaitForSecondsRealtime(1.0f); }, 0.0f, 4},
        WaitCase{"RealtimeZero", [] { return WaitForSecondsRealtime(0.0f); }, 1.0f, 1},
        WaitCase{"FixedUpdate", [] { return WaitForFixedUpdate(); }, 1.0f, 1},
        WaitCase{"FixedUpdateWhilePaused", [] { return WaitForFixedUpdate(); }, 0.0f, 0},
        WaitCase{"EndOfFrame", [] { return WaitForEndOfFrame(); }, 1.0f, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.label); });

TEST_F(RoutineSchedulerTest, SlowMotionWaitEndsOnTheFirstFrameAtOrPastItsTime) {
  timeScale = 0.05f;
  Owner owner;
  float resumedAt = -1.0f;
  auto routine = [](float* out, const float* now) -> Routine {
    co_await WaitForSeconds(0.1f);
    *out = *now;
  };
  scheduler.Start(owner, routine(&resumedAt, &time));
  float previous = time;
  // The limit on frames keeps a wait that never ends from hanging the test; the assertion after
  // the loop then fails.
  while (resumedAt < 0.0f && frame < 100) {
    previous = time;
    Frame(0.1f);
  }
  ASSERT_GE(resumedAt, 0.0f);
  EXPECT_GE(resumedAt, 0.1f);
  EXPECT_LT(previous, 0.1f);
  // Each frame adds 0.1 * 0.05 = 0.005 scaled seconds, so 0.1 takes 20 frames. Adding up such
  // floats is inexact, hence the margin of one frame.
  EXPECT_NEAR(frame, 20, 1);
}

TEST_F(RoutineSchedulerTest, PhasesWithinAFrame) {
  Owner owner;
  std::vector<std::string> log;
  auto routine = [](RoutineSchedulerTest* t, std::vector<std::string>* log) -> Routine {
    log->push_back(t->At("start"));
    // The routine starts during Update of frame 1, before that frame's end, so this wait ends in
    // the same frame. The next one begins at the end of frame 1 and therefore lasts until the end
    // of frame 2.
    co_await WaitForEndOfFrame();
    log->push_back(t->At("end of frame"));
    co_await WaitForEndOfFrame();
    log->push_back(t->At("end of frame"));
    co_await WaitForFixedUpdate();
    log->push_back(t->At("fixed"));
    co_await WaitForFixedUpdate();
    log->push_back(t->At("fixed"));
    // Begun in the fixed steps of frame 3, before that frame's own routine pass, yet it must skip
    // that pass and end on frame 4.
    co_await NextFrame();
    log->push_back(t->At("update"));
  };
  onUpdate = [&] {
    if (frame == 1) scheduler.Start(owner, routine(this, &log));
  };
  Frame();
  Frame();
  Frame(0.25f, 2);  // two fixed steps: the second wait ends on the second one
  Frame();
  EXPECT_THAT(log, ElementsAre("start@1", "end of frame@1", "end of frame@2", "fixed@3", "fixed@3",
                               "update@4"));
}

TEST_F(RoutineSchedulerTest, PredicatesAreCheckedAtOnceThenEveryFrame) {
  Owner owner;
  bool flag = true;
  int checks = 0;
  std::vector<std::string> log;
  auto routine = [](RoutineSchedulerTest* t, bool* flag, int* checks,
                    std::vector<std::string>* log) -> Routine {
    // The comma expression counts the check and then yields the flag. The capture copies the
    // pointers, so later changes of flag are seen.
    co_await WaitUntil([=] { return ++*checks, *flag; });
    log->push_back(t->At("until"));
    co_await WaitWhile([=] { return ++*checks, *flag; });
    log->push_back(t->At("while"));
  };
  scheduler.Start(owner, routine(this, &flag, &checks, &log));
  EXPECT_THAT(log, ElementsAre("until@0"));
  Frames(3);
  flag = false;
  Frame();
  EXPECT_THAT(log, ElementsAre("until@0", "while@4"));
  EXPECT_EQ(checks, 6);  // once each at the start, then frames 1..4 for the second
}

// The name is taken by value, since the routine goes on after the expression that called it has
// ended.
Routine Child(RoutineSchedulerTest* t, std::vector<std::string>* log, std::string name) {
  log->push_back(t->At(name + " begins"));
  co_await NextFrame();
  log->push_back(t->At(name + " ends"));
}

TEST_F(RoutineSchedulerTest, NestedRoutinesRunInOrderAndTheCallerGoesOnAtOnce) {
  Owner owner;
  std::vector<std::string> log;
  auto parent = [](RoutineSchedulerTest* t, std::vector<std::string>* log) -> Routine {
    log->push_back(t->At("parent"));
    co_await Child(t, log, "a");
    log->push_back(t->At("parent after a"));
    // Calling a routine function only creates the routine; its body begins at the co_await below.
    Routine b = Child(t, log, "b");
    co_await b;
    co_await Routine{};  // an empty routine is over at once
    log->push_back(t->At("parent ends"));
  };
  const RoutineHandle h = scheduler.Start(owner, parent(this, &log));
  // The nested child is waiting at this point as well, but only the routine handed to Start is
  // counted.
  EXPECT_EQ(scheduler.RunningCount(owner), 1);
  Frames(3);
  // When a child ends, its caller goes on in the same pass: "a ends", "parent after a" and "b
  // begins" all fall on frame 1. One frame lost at each return would shift the later entries.
  EXPECT_THAT(log, ElementsAre("parent@0", "a begins@0", "a ends@1", "parent after a@1",
                               "b begins@1", "b ends@2", "parent ends@2"));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(scheduler.RunningCount(owner), 0);
}

TEST_F(RoutineSchedulerTest, ExceptionsReachTheCallerOrEndOnlyTheirRoutine) {
  Owner owner;
  LogCapture logs;
  std::vector<std::string> log;
  // Throws only after a wait, so the exception comes up inside a frame's routine pass and not
  // inside Start.
  auto thrower = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("ammo jammed");
  };
  auto catcher = [](decltype(thrower) thrower, std::vector<std::string>* log) -> Routine {
    try {
      // An exception that leaves a nested routine is thrown again here, at the co_await of its
      // caller.
      co_await thrower();
    } catch (const std::runtime_error& e) {
      log->push_back(std::string("caught ") + e.what());
    }
    co_await NextFrame();
    log->push_back("catcher goes on");
  };
  auto bystander = [](std::vector<std::string>* log) -> Routine {
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    log->push_back("bystander done");
  };
  scheduler.Start(owner, catcher(thrower, &log));
  // The same routine with no caller to catch it: the scheduler ends it and logs an error with the
  // name given here.
  const RoutineHandle failing = scheduler.Start(owner, thrower(), "Reload");
  scheduler.Start(owner, bystander(&log));
  Frames(4);
  // The catch falls on frame 1, the catcher's next step on frame 2 and the bystander's end on
  // frame 3, so the failure on frame 1 disturbed neither of them.
  EXPECT_THAT(log, ElementsAre("caught ammo jammed", "catcher goes on", "bystander done"));
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "\"Reload\""));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "ammo jammed"));
  // Only the uncaught exception is logged; the one that was caught leaves no trace in the log.
  EXPECT_EQ(logs.Count("ammo jammed"), 1);
}

// Never ends by itself. The guard is a local of the coroutine, so the flag turns true when the
// frame is destroyed, and steps counts the resumes until then.
Routine Guarded(bool* destroyed, int* steps) {
  Sentinel guard(destroyed);
  for (;;) {
    co_await NextFrame();
    ++*steps;
  }
}

TEST_F(RoutineSchedulerTest, StopByHandleNameAndOwner) {
  Owner a, b;
  bool d[5] = {};
  int steps[5] = {};
  const RoutineHandle h0 = scheduler.Start(a, Guarded(&d[0], &steps[0]), "Reload");
  const RoutineHandle h1 = scheduler.Start(a, Guarded(&d[1], &steps[1]), "Reload");
  const RoutineHandle h2 = scheduler.Start(a, Guarded(&d[2], &steps[2]), "DragObject");
  const RoutineHandle h3 = scheduler.Start(a, Guarded(&d[3], &steps[3]));
  const RoutineHandle h4 = scheduler.Start(b, Guarded(&d[4], &steps[4]), "Reload");
  // Owner and name are the same, but each start gives a handle of its own.
  EXPECT_NE(h0, h1);
  EXPECT_EQ(h0, RoutineHandle(h0));
  EXPECT_EQ(RoutineHandle{}, RoutineHandle{});
  Frame();

  scheduler.Stop(h3);
  EXPECT_TRUE(d[3]) << "a stopped routine's frame is destroyed at once";
  EXPECT_FALSE(h3.IsRunning());
  scheduler.Stop(a, "Reload");
  EXPECT_TRUE(d[0] && d[1]);
  // Stopping by name is limited to one owner: the routine of b has the same name and stays.
  EXPECT_FALSE(d[2] || d[4]);
  EXPECT_EQ(scheduler.RunningCount(a), 1);
  Frame();
  scheduler.StopAll(a);
  EXPECT_TRUE(d[2]);
  EXPECT_FALSE(d[4]);
  Frame();
  // Routines 0, 1 and 3 were stopped after one frame, 2 after two frames, and 4 ran in all three.
  EXPECT_THAT(steps, ElementsAre(1, 1, 2, 1, 3));
  EXPECT_TRUE(h4.IsRunning());
  scheduler.Stop(h0);          // already over: nothing happens
  scheduler.Stop(RoutineHandle{});
  scheduler.Forget(b);
  EXPECT_TRUE(d[4]);
}

TEST_F(RoutineSchedulerTest, ARoutineCanStopItselfAndItsOwner) {
  Owner owner;
  bool selfDestroyed = false, otherDestroyed = false;
  int selfSteps = 0, otherSteps = 0;
  RoutineHandle self;
  auto stopsItself = [](RoutineScheduler* s, RoutineHandle* self, bool* destroyed,
                        int* steps) -> Routine {
    Sentinel guard(destroyed);
    co_await NextFrame();
    // The routine is running when it stops itself, so its frame cannot be destroyed yet. The code
    // up to the next co_await still runs, which makes one step, and the second step is never
    // reached.
    s->Stop(*self);
    ++*steps;
    co_await NextFrame();
    ++*steps;
  };
  // Start has to return before self is set. The routine reads it only after its first wait, so it
  // finds the finished handle.
  self = scheduler.Start(owner, stopsItself(&scheduler, &self, &selfDestroyed, &selfSteps));
  Frame();
  EXPECT_EQ(selfSteps, 1);
  EXPECT_TRUE(selfDestroyed);

  auto stopsOwner = [](RoutineScheduler* s, Owner* o, int* steps) -> Routine {
    co_await NextFrame();
    s->StopAll(*o);
    ++*steps;
    co_await NextFrame();
    ++*steps;
  };
  scheduler.Start(owner, Guarded(&otherDestroyed, &otherSteps));
  scheduler.Start(owner, stopsOwner(&scheduler, &owner, &selfSteps));
  Frames(2);
  // One step from the first routine and one from this one, which also runs on to its next wait
  // after StopAll.
  EXPECT_EQ(selfSteps, 2);
  EXPECT_TRUE(otherDestroyed);
  EXPECT_EQ(scheduler.RunningCount(owner), 0);
}

TEST_F(RoutineSchedulerTest, AwaitingAHandleAndAnOperation) {
  Owner owner;
  bool d = false;
  int steps = 0;
  const RoutineHandle target = scheduler.Start(owner, Guarded(&d, &steps));
  auto op = std::make_shared<AsyncOperation>();
  std::vector<std::string> log;
  auto waiter = [](RoutineSchedulerTest* t, RoutineHandle target,
                   std::shared_ptr<AsyncOperation> op, std::vector<std::string>* log) -> Routine {
    // Waiting on a handle only watches the other routine, which was started separately and keeps
    // running by itself.
    co_await target;
    log->push_back(t->At("target over"));
    co_await op;
    log->push_back(t->At("operation done"));
    co_await RoutineHandle{};
    co_await std::shared_ptr<AsyncOperation>{};
    log->push_back(t->At("empty ones are over at once"));
  };
  scheduler.Start(owner, waiter(this, target, op, &log));
  Frames(2);
  // The stop comes between frames 2 and 3, and the waiter notices it in the pass of frame 3, not
  // inside Stop. Likewise the operation completed after frame 4 is seen on frame 5.
  scheduler.Stop(target);
  Frames(2);
  op->Complete();
  Frame();
  EXPECT_THAT(log, ElementsAre("target over@3", "operation done@5", "empty ones are over at once@5"));
}

// Records the frame of each call instead of a plain count. The three methods cover the kinds a
// name can lead to: no argument, one argument, and a routine. frame has to be set before a call
// can come in.
struct Caller : Component {
  std::vector<int> calls;
  std::vector<int> withArgument;
  const int* frame = nullptr;
  void Hit() { calls.push_back(*frame); }
  void Take(int) { withArgument.push_back(*frame); }
  Routine Reload() { co_await NextFrame(); }
  const MessageTable* Messages() const override {
    static const auto table = MessageTable::Of<Caller>({
        {"Hit", &Caller::Hit},
        {"Take", &Caller::Take},
        {"Reload", &Caller::Reload},
    });
    return &table;
  }
};

TEST_F(RoutineSchedulerTest, InvokeAndInvokeRepeatingInScaledTime) {
  Caller c;
  c.frame = &frame;
  scheduler.Invoke(c, "Hit", 0.5f);
  EXPECT_TRUE(scheduler.IsInvoking(c));
  EXPECT_TRUE(scheduler.IsInvoking(c, "Hit"));
  EXPECT_FALSE(scheduler.IsInvoking(c, "Take"));
  Frames(4);
  // Half a second at 0.25 per frame is due on frame 2, and after that single call nothing is
  // pending.
  EXPECT_THAT(c.calls, ElementsAre(2));
  EXPECT_FALSE(scheduler.IsInvoking(c));

  c.calls.clear();
  scheduler.Invoke(c, "Hit", 0.0f);        // the next frame
  scheduler.Invoke(c, "Hit", 0.5f, 0.5f);  // frames 6, 8, 10 ...
  Frames(5);
  // Both calls are made after frame 4, at time 1.0. The first is due at once and runs on frame 5;
  // the repeating one is due at 1.5 and 2.0, frames 6 and 8.
  EXPECT_THAT(c.calls, ElementsAre(5, 6, 8));
  scheduler.StopAll(c);  // deactivation leaves invokes alone
  timeScale = 0.0f;
  Frames(4);
  EXPECT_THAT(c.calls, ElementsAre(5, 6, 8));
  timeScale = 1.0f;
  Frames(2);
  // The pause began at time 2.25 with the next call due at 2.5. Frames 10 to 13 add nothing, so it
  // comes on frame 14.
  EXPECT_THAT(c.calls, ElementsAre(5, 6, 8, 14));
  scheduler.CancelInvoke(c, "Hit");
  EXPECT_FALSE(scheduler.IsInvoking(c, "Hit"));
  // The next call would have been due at 3.0, frame 16, which lies within these four frames.
  Frames(4);
  EXPECT_THAT(c.calls, ElementsAre(5, 6, 8, 14));

  scheduler.Invoke(c, "Hit", 0.25f, 0.25f);
  scheduler.Invoke(c, "Hit", 0.25f);
  // Without a name, both the repeating and the single call are dropped.
  scheduler.CancelInvoke(c);
  EXPECT_FALSE(scheduler.IsInvoking(c));
  scheduler.Invoke(c, "Hit", 0.25f, 0.25f);
  scheduler.Forget(c);  // the component is destroyed
  Frames(3);
  EXPECT_THAT(c.calls, ElementsAre(5, 6, 8, 14));
}

TEST_F(RoutineSchedulerTest, InvokeOfAnUnusableNameLogsAnError) {
  Caller c;
  c.frame = &frame;
  LogCapture logs;
  scheduler.Invoke(c, "Missing", 0.0f);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "\"Missing\""));
  // An unknown name is refused when Invoke is called, so nothing stays pending.
  EXPECT_FALSE(scheduler.IsInvoking(c));
  // The method exists and is listed, but it is a routine, which Invoke does not accept.
  scheduler.Invoke(c, "Reload", 0.0f);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Reload"));
  EXPECT_FALSE(scheduler.IsInvoking(c));
  scheduler.Invoke(c, "Take", 0.0f);
  // A frame is run so that the call would have had its chance; the method must still not have been
  // entered.
  Frame();
  EXPECT_TRUE(c.withArgument.empty());
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Take takes an argument"));

  Owner plain;
  scheduler.Invoke(plain, "Hit", 0.0f);
  // One for "Missing" and one for the owner without a method table. The refusals of Reload and
  // Take must use other words.
  EXPECT_EQ(logs.Count("has no method"), 2);
}

TEST_F(RoutineSchedulerTest, UnstartedRoutinesDoNothingAndAreDestroyed) {
  bool destroyed = false, ran = false;
  auto routine = [](bool* destroyed, bool* ran) -> Routine {
    Sentinel guard(destroyed);
    *ran = true;
    co_return;
  };
  {
    // The move passes the routine on and leaves r empty. When moved goes out of scope, the body
    // has never begun.
    Routine r = routine(&destroyed, &ran);
    Routine moved = std::move(r);
    EXPECT_FALSE(r.valid());
    EXPECT_TRUE(moved.valid());
  }
  EXPECT_FALSE(ran);
  Owner owner;
  // Starting an empty routine gives an empty handle.
  EXPECT_TRUE(scheduler.Start(owner, Routine{}).empty());
  // With no wait in it, the body runs to its end inside Start and its frame is destroyed there.
  // The handle is then over but not empty, unlike the one above.
  const RoutineHandle h = scheduler.Start(owner, routine(&destroyed, &ran));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_FALSE(h.empty());
}

}  // namespace
}  // namespace engine::testing
