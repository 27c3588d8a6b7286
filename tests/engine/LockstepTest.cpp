#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

EngineOptions Lockstep() {
  EngineOptions options;
  options.lockstep = true;
  options.fixedFrameDelta = 0.02f;
  return options;
}

// Starts work in its Update on the frame it is told, and fills the delivery at once, on the
// main thread: a result that is ready long before its frame comes.
class Starter : public Component {
 public:
  void Update() override {
    if (Time::frameCount() != startOn) return;
    MainThread::Delivery delivery = MainThread::Reserve();
    delivery([this] { ranOn.push_back(Time::frameCount()); });
  }
  int startOn = 0;
  std::vector<int> ranOn;
};

TEST(Lockstep, ResultsLandInReservationOrderAtTheNextFrameHoweverTheyFinish) {
  Engine engine(Lockstep());
  std::vector<std::string> ran;
  MainThread::Delivery first = MainThread::Reserve();
  MainThread::Delivery second = MainThread::Reserve();
  MainThread::Delivery third = MainThread::Reserve();
  // Finished in the reverse order, on other threads, while the main thread may already wait;
  // the third never delivers anything.
  std::thread late([&, d = std::move(first)] { d([&] { ran.push_back("first"); }); });
  std::thread early([&, d = std::move(second)] { d([&] { ran.push_back("second"); }); });
  third = nullptr;
  early.join();
  engine.Step();
  late.join();
  EXPECT_THAT(ran, ElementsAre("first", "second"));
  engine.Step();
  EXPECT_THAT(ran, ElementsAre("first", "second"));
}

TEST(Lockstep, AResultReadyInItsOwnFrameWaitsForTheNext) {
  Engine engine(Lockstep());
  GameObject& object = GameObject::Create("starter");
  Starter& starter = object.AddComponent<Starter>();
  starter.startOn = 3;
  for (int i = 0; i < 5; ++i) engine.Step();
  EXPECT_THAT(starter.ranOn, ElementsAre(4));
}

TEST(Lockstep, OutsideLockstepAResultRunsAtTheFirstDrainAfterItArrives) {
  Engine engine;  // free-running
  GameObject& object = GameObject::Create("starter");
  Starter& starter = object.AddComponent<Starter>();
  starter.startOn = 3;
  for (int i = 0; i < 5; ++i) engine.Step();
  EXPECT_THAT(starter.ranOn, ElementsAre(3));
}

TEST(Lockstep, DeviceAndMonotonicClocksAdvanceOnlyWithTheFrames) {
  std::int64_t monoBefore = 0;
  {
    Engine engine(Lockstep());
    ASSERT_TRUE(Clock::FollowsSimulation());
    const DateTime start = DateTime::UtcNow();
    const std::int64_t mono = Clock::MonotonicNanoseconds();
    // Wall time passes; the clocks do not.
    std::this_thread::yield();
    EXPECT_EQ(DateTime::UtcNow(), start);
    EXPECT_EQ(Clock::MonotonicNanoseconds(), mono);
    for (int i = 0; i < 50; ++i) engine.Step();
    EXPECT_EQ((DateTime::UtcNow() - start).Ticks(), TimeSpan::TicksPerSecond);
    EXPECT_EQ(Clock::MonotonicNanoseconds() - mono, 1'000'000'000);
    // A test's move of the device clock still applies on top.
    Clock::AdvanceDevice(TimeSpan::FromHours(1));
    EXPECT_EQ((DateTime::UtcNow() - start).Ticks(), TimeSpan::TicksPerSecond + TimeSpan::TicksPerHour);
    monoBefore = Clock::MonotonicNanoseconds();
  }
  EXPECT_FALSE(Clock::FollowsSimulation());
  EXPECT_GE(Clock::MonotonicNanoseconds(), monoBefore) << "the monotonic clock went back";
}

TEST(Lockstep, AFixedDeltaRunWithoutLockstepKeepsTheRealClocks) {
  EngineOptions options;
  options.deterministic = true;
  Engine engine(options);
  EXPECT_FALSE(Clock::FollowsSimulation());
  EXPECT_FALSE(MainThread::Lockstep());
}

}  // namespace
}  // namespace engine::testing
