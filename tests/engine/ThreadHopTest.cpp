/*
 * Checks routines that hop between the main thread and workers, and the queue of callbacks posted
 * to the main thread. The parameterised tests run in a deterministic mode and a free-running one:
 * they start routines, step frames until a value set by them shows up, then look at which thread
 * did what. Later tests pin the exact interleaving of the deterministic mode and the order in
 * which posted callbacks run. Thread checks compare against the bound main thread, so the tests
 * without the fixture bind it themselves.
 */
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Routine.h"
#include "tests/engine/RoutineSchedulerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

struct Owner : Component {};

// Writes the id of the thread that runs its destructor into the test's variable. A default id
// there means it has not been destroyed yet, and the variable must outlive the coroutine frame.
struct Sentinel {
  std::thread::id* destroyedOn;
  explicit Sentinel(std::thread::id* d) : destroyedOn(d) {}
  ~Sentinel() { *destroyedOn = std::this_thread::get_id(); }
};

class ThreadHop : public RoutineSchedulerTest, public ::testing::WithParamInterface<bool> {
 protected:
  ThreadHop() : RoutineSchedulerTest(GetParam(), 2) {}
  bool deterministic() const { return GetParam(); }

  // Steps frames until done() holds; threads make the free-running mode's timing vary.
  bool FramesUntil(const std::function<bool()>& done) {
    // A hop that does not come back ends in a failed assertion after ten seconds, not a hung run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      Frame();
      if (!deterministic()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_P(ThreadHop, RoundTripRunsOnAWorkerAndComesBack) {
  Owner owner;
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id onWorker, stillOnWorker, back, afterWait;
  // Set last in the routine, so the plain ids written on the worker are complete once the test
  // loop reads true.
  std::atomic<bool> done = false;
  int backAtFrame = -1;
  // Captures nothing: a coroutine copies its parameters into its frame, while captures would stay
  // in the lambda object.
  auto routine = [](ThreadHop* t, std::thread::id* w, std::thread::id* w2, std::thread::id* b,
                    std::thread::id* a, int* backAt, std::atomic<bool>* done) -> Routine {
    co_await ToMain();  // already on the main thread: goes straight on
    co_await ToWorker();
    *w = std::this_thread::get_id();
    co_await ToWorker();
    *w2 = std::this_thread::get_id();
    co_await ToMain();
    *b = std::this_thread::get_id();
    *backAt = t->frame;
    co_await ToWorker();
    co_await NextFrame();  // a wait on a worker carries the routine home first
    *a = std::this_thread::get_id();
    co_await ToWorker();
    // Predicates are main-thread code: checked at home, never on the worker.
    co_await WaitUntil([] { return MainThread::IsMainThread(); });
    *done = MainThread::IsMainThread();
  };
  const RoutineHandle h =
      scheduler.Start(owner, routine(this, &onWorker, &stillOnWorker, &back, &afterWait,
                                     &backAtFrame, &done));
  EXPECT_TRUE(h.IsRunning());
  ASSERT_TRUE(FramesUntil([&] { return done.load(); }));
  EXPECT_NE(onWorker, main);
  EXPECT_EQ(stillOnWorker, onWorker);
  EXPECT_EQ(back, main);
  EXPECT_EQ(afterWait, main);
  if (deterministic()) {
    EXPECT_EQ(backAtFrame, 1) << "the hop and the way back both happen at the first drain";
    EXPECT_EQ(frame, 4);
  }
  EXPECT_FALSE(h.IsRunning());
}

TEST_P(ThreadHop, OwnerDestroyedWhileOnAWorker) {
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id destroyedOn;
  // started tells the test that the worker is inside the routine; release holds it there until the
  // owner is gone.
  std::latch started(1), release(1);
  std::atomic<bool> workerFinished = false, ranAfterToMain = false;
  auto routine = [](std::thread::id* destroyedOn, std::latch* started, std::latch* release,
                    std::atomic<bool>* finished, std::atomic<bool>* after,
                    bool block) -> Routine {
    // A local in the coroutine frame, so it reports the thread on which a suspended frame is
    // destroyed.
    Sentinel guard(destroyedOn);
    co_await ToWorker();
    if (block) {
      started->count_down();
      release->wait();
    }
    *finished = true;
    co_await ToMain();
    *after = true;
  };
  auto owner = std::make_unique<Owner>();
  const RoutineHandle h = scheduler.Start(
      *owner, routine(&destroyedOn, &started, &release, &workerFinished, &ranAfterToMain,
                      !deterministic()));
  // Waiting here in deterministic mode would hang, since the hop stays queued until a frame is
  // stepped.
  if (!deterministic()) started.wait();  // the routine is running on the worker right now
  // Forget takes a reference to the owner, so it has to come before the reset.
  scheduler.Forget(*owner);
  owner.reset();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(destroyedOn, std::thread::id{}) << "never destroyed while a worker may hold it";
  release.count_down();
  ASSERT_TRUE(FramesUntil([&] { return destroyedOn != std::thread::id{}; }));
  EXPECT_EQ(destroyedOn, main);
  EXPECT_FALSE(ranAfterToMain);
  // A queued hop whose routine was stopped is not resumed at all.
  EXPECT_EQ(workerFinished.load(), !deterministic());
}

TEST_P(ThreadHop, ExceptionOnAWorkerIsLoggedAndTheFrameDestroyedOnTheMainThread) {
  Owner owner;
  LogCapture logs;
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id destroyedOn;
  // A local would be unwound on the worker; a parameter lives as long as the frame.
  auto routine = [](std::shared_ptr<Sentinel>) -> Routine {
    co_await ToWorker();
    throw std::runtime_error("save failed");
  };
  // The temporary pointer is gone after this statement, leaving the frame's parameter as the last
  // reference.
  scheduler.Start(owner, routine(std::make_shared<Sentinel>(&destroyedOn)), "Save");
  ASSERT_TRUE(FramesUntil([&] { return destroyedOn != std::thread::id{}; }));
  EXPECT_EQ(destroyedOn, main);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "save failed"));
  EXPECT_EQ(scheduler.RunningCount(owner), 0);
}

TEST_P(ThreadHop, ManyRoutinesHoppingAtOnceAllFinish) {
  constexpr int kRoutines = 40, kHops = 10;
  std::vector<std::unique_ptr<Owner>> owners;
  std::atomic<int> workerSteps = 0, finished = 0;
  // A plain int will do because its increments follow ToMain; workerSteps is atomic because
  // several workers may add at once.
  int mainSteps = 0;
  auto routine = [](std::atomic<int>* w, int* m, std::atomic<int>* finished) -> Routine {
    for (int i = 0; i < kHops; ++i) {
      co_await ToWorker();
      ++*w;
      co_await ToMain();
      ++*m;
    }
    ++*finished;
  };
  for (int i = 0; i < kRoutines; ++i) {
    owners.push_back(std::make_unique<Owner>());
    scheduler.Start(*owners.back(), routine(&workerSteps, &mainSteps, &finished));
  }
  ASSERT_TRUE(FramesUntil([&] { return finished == kRoutines; }));
  // 40 routines times 10 hops gives 400 steps on either side.
  EXPECT_EQ(workerSteps, kRoutines * kHops);
  EXPECT_EQ(mainSteps, kRoutines * kHops);
}

INSTANTIATE_TEST_SUITE_P(Modes, ThreadHop, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Deterministic" : "FreeRunning");
                         });

// Runs three routines that hop back and forth and returns what each step saw, in order.
std::vector<std::string> DeterministicTrace() {
  RoutineScheduler scheduler(true, 4);
  int frame = 0;
  scheduler.SetClock({[&] { return frame; }, [] { return 0.0f; }, [] { return 0.0f; }});
  std::mutex mutex;
  std::vector<std::string> trace;
  auto note = [&](const std::string& s) {
    std::lock_guard lock(mutex);
    trace.push_back(s + "@" + std::to_string(frame));
  };
  auto routine = [](int id, std::function<void(const std::string&)>* note) -> Routine {
    const std::string name(1, static_cast<char>('a' + id));
    for (int i = 0; i < 2; ++i) {
      co_await ToWorker();
      (*note)(name + " worker");
      // Routine a yields 6000 times, b 4000 and c 2000, so ordering by finishing time would tend
      // to favour c. The trace must still start a, b, c.
      for (int spin = 0; spin < (3 - id) * 2000; ++spin) std::this_thread::yield();
      // Posted before the hop home, so its note comes ahead of this routine's main note.
      MainThread::Post([note, name] { (*note)(name + " posted"); });
      co_await ToMain();
      (*note)(name + " main");
      // Only b waits a frame. a and c queue their second hop during frame 1, b not until frame 2
      // resumes it, which puts b last in the second lap.
      if (id == 1) co_await NextFrame();
    }
  };
  std::function<void(const std::string&)> noteFn = note;
  Owner owners[3];
  for (int id = 0; id < 3; ++id) scheduler.Start(owners[id], routine(id, &noteFn));
  // The phase before the drain resumes b's wait, so its next hop still makes the same frame's
  // drain.
  for (frame = 1; frame <= 4; ++frame) {
    scheduler.Run(RoutineScheduler::Phase::AfterUpdate);
    scheduler.DrainMainQueue();
    scheduler.Run(RoutineScheduler::Phase::EndOfFrame);
  }
  return trace;
}

TEST(DeterministicHops, SameInterleavingOnEveryRun) {
  MainThread::BindToCurrentThread();
  const std::vector<std::string> first = DeterministicTrace();
  EXPECT_THAT(first, ElementsAre(
      "a worker@1", "b worker@1", "c worker@1",
      "a posted@1", "a main@1", "b posted@1", "b main@1", "c posted@1", "c main@1",
      "a worker@2", "c worker@2", "b worker@2",
      "a posted@2", "a main@2", "c posted@2", "c main@2", "b posted@2", "b main@2"));
  for (int run = 0; run < 5; ++run) EXPECT_EQ(DeterministicTrace(), first);
}

TEST(MainThreadQueue, PostFromAnyThreadRunsInOrderAtTheDrain) {
  MainThread::BindToCurrentThread();
  LogCapture logs;
  MainThread::RunPosted();  // whatever earlier tests left behind
  std::vector<int> order;
  std::thread other([&] {
    EXPECT_FALSE(MainThread::IsMainThread());
    MainThread::Post([&] { order.push_back(1); });
    MainThread::Post([] { throw std::runtime_error("bad callback"); });
    MainThread::Post([&] {
      order.push_back(2);
      MainThread::Post([&] { order.push_back(3); });  // waits for the next drain
    });
  });
  other.join();
  EXPECT_TRUE(order.empty());
  // The count is 3 because a callback that throws is logged, counted and does not stop the one
  // after it; the nested post waits.
  EXPECT_EQ(MainThread::RunPosted(), 3);
  EXPECT_THAT(order, ElementsAre(1, 2));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "bad callback"));
  EXPECT_EQ(MainThread::RunPosted(), 1);
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

#ifndef NDEBUG
TEST(MainThreadDeathTest, EngineCallsOffTheMainThreadAbortInDebugBuilds) {
  // The threadsafe style runs the death test in a freshly started process, which suits a test that
  // creates threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        MainThread::BindToCurrentThread();
        std::thread([] { MainThread::AssertMainThread("GameObject::SetActive"); }).join();
      },
      "GameObject::SetActive used off the main thread");
  // The binding inside the death statement happened in the child process, so this process needs
  // its own.
  MainThread::BindToCurrentThread();
  MainThread::AssertMainThread("on the main thread");  // no abort
}
#endif

}  // namespace
}  // namespace engine::testing
