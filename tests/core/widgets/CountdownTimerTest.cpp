/*
 * Drives two timers through simulated time and checks what they show and when they report their
 * end. The fixture cases let the engine driver step a scene until the level clock passes a chosen
 * second, then read the timer's fields and a counter hooked to its finish event. The cooldown
 * cases need no scene: they pass a step length to Execute and look at the state after the call.
 */
#include "core/widgets/CooldownTimer.h"
#include "core/widgets/CountdownTimer.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

namespace {

class CountdownTest : public ::testing::Test {
 protected:
  engine::TestDriver driver;
  CountdownTimer& timer = engine::GameObject::Create("Timer").AddComponent<CountdownTimer>();
  int finished = 0;

  CountdownTest() {
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    timer.OnCountdownTimerFinished.Add([this] { ++finished; });
  }
  // Steps until the level clock reaches the given time.
  void RunTo(float levelTime) {
    // A failed ASSERT leaves just this helper, so the calling test carries on with its next line.
    ASSERT_TRUE(driver.RunUntil([&] { return engine::Time::timeSinceLevelLoad() >= levelTime; }, levelTime + 1));
  }
};

TEST_F(CountdownTest, CountsDownOnTheLevelClockAndFinishesOnce) {
  RunTo(10);
  timer.StartTimer(60);
  EXPECT_TRUE(timer.IsRunning());
  // Started at 10 s with 60 s to run, the timer ends at 70 s, so 30 s are left here.
  RunTo(40);
  EXPECT_NEAR(timer.CurrentTime, 30, 0.05f);
  EXPECT_EQ(timer.GetCurrentTimeConverted(true), "00:30");
  EXPECT_EQ(timer.GetCurrentTimeConverted(false), "30");

  RunTo(69.9f);
  EXPECT_EQ(finished, 0);
  RunTo(70.05f);
  EXPECT_EQ(finished, 1) << "the first physics step after the end";
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_TRUE(timer.isFinished);
  EXPECT_EQ(timer.CurrentTime, 0.0f);
  EXPECT_EQ(timer.GetCurrentTimeConverted(true), "00:00");
  EXPECT_EQ(timer.GetCurrentTimeConverted(false), "0");

  RunTo(75);
  EXPECT_EQ(finished, 1) << "never again in later steps";

  // Started at about 75 s, this run ends at 77 s, just before the next check.
  timer.StartTimer(2);
  RunTo(77.1f);
  EXPECT_EQ(finished, 2) << "a new start counts again";
}

TEST_F(CountdownTest, ACountdownUsedUpWhileTheLevelStartsBeginsAgainInFull) {
  timer.StartTimer(3);
  RunTo(3.5f);
  EXPECT_FALSE(CountdownTimer::GetTimeServed());
  // Beginning again at 3 s gives three fresh seconds: 1.5 are left at 4.5 s and the end falls at 6
  // s.
  RunTo(4.5f);
  EXPECT_TRUE(CountdownTimer::GetTimeServed());
  EXPECT_EQ(finished, 0) << "used up at 3 s, it began again";
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_NEAR(timer.CurrentTime, 1.5f, 0.05f);
  RunTo(6.1f);
  EXPECT_EQ(finished, 1);
}

TEST_F(CountdownTest, StoppingEndsWithoutTheEvent) {
  timer.StartTimer(5);
  RunTo(2);
  timer.Stop();
  RunTo(10);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(timer.isFinished);
}

TEST(CooldownTimer, CountsInStepsAndReportsTheEndOnTheFollowingCall) {
  CooldownTimer up(2.0f, CoolDownType::ADD);
  int finished = 0;
  up.CooldownFinished.Add([&] { ++finished; });
  up.Execute(1.0f);
  EXPECT_EQ(up.CurrentState, CoolDownState::RUNNING);
  up.Execute(1.0f);
  EXPECT_EQ(up.GetCurrentTimeRounded(), 2);
  EXPECT_EQ(finished, 0);
  up.Execute(1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(up.CurrentState, CoolDownState::STOPPED);
  EXPECT_EQ(up.currentTime(), 0.0f);

  CooldownTimer down(1.5f, CoolDownType::SUBTRACT);
  down.CooldownFinished.Add([&] { ++finished; });
  down.Execute(0.0f);  // no time passed: one step, no hang
  EXPECT_EQ(down.CurrentState, CoolDownState::RUNNING);
  down.Execute(1.0f);
  EXPECT_EQ(down.GetCurrentTimeRounded(), 0) << "0.5 rounds to the even neighbour";
  // This call uses up the remaining 0.5 s and the next one reports the end, taking the shared
  // counter from 1 to 2.
  down.Execute(1.0f);
  down.Execute(1.0f);
  EXPECT_EQ(finished, 2);
  down.Stop();
  EXPECT_EQ(finished, 2) << "stopping raises nothing";
}

TEST(CooldownTimer, AZeroTimeIsRefused) {
  engine::LogCapture logs;
  CooldownTimer timer(0.0f, CoolDownType::SUBTRACT);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "CooldownTimer constructor: time cannot be 0f!"));
  // The SUBTRACT passed in is not kept when the time is refused.
  EXPECT_EQ(timer.CooldownType, CoolDownType::ADD);
  EXPECT_EQ(timer.CurrentState, CoolDownState::INIT);
  EXPECT_EQ(timer.coolDownTime(), 0.0f);
}

}  // namespace
