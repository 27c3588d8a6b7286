/*
 * Checks when tweens move, wait, finish and report it, with the time scale at zero, half and full
 * speed. The component tweens share the `TweenTiming` fixture, while the `ValueTween` tests create
 * their own driver and pass each step to a callback. Fields are set right after creation, before
 * the driver runs a frame, so a tween sees its settings from its first step. Waits usually run
 * 0.05 s past the expected end, a margin of three frames at 60 a second.
 */
#include "tests/ui/UiFixture.h"

#include "engine/Time.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/ValueTween.h"

#include <cmath>

namespace ui::testing {
namespace {

class TweenTiming : public UiTest {
 protected:
  // A widget with an alpha tween from 1 to 0 over 1 s.
  TweenAlpha& MakeFade(const std::string& name, bool scaled, float delay = 0.0f) {
    engine::GameObject& g = engine::GameObject::Create(name, &root.transform());
    g.AddComponent<UISprite>();
    TweenAlpha& t = g.AddComponent<TweenAlpha>();
    t.from = 1;
    t.to = 0;
    t.duration = 1;
    t.delay = delay;
    // The flag has the opposite sense of the parameter: a scaled tween is one that does not ignore
    // the time scale.
    t.ignoreTimeScale = !scaled;
    return t;
  }
  static float Alpha(const TweenAlpha& t) { return t.GetComponent<UISprite>()->alpha(); }
};

TEST_F(TweenTiming, AtTimeScaleZeroScaledTweensWaitAndUnscaledOnesFinishOnTime) {
  TweenAlpha& scaled = MakeFade("scaled", true);
  TweenAlpha& unscaled = MakeFade("unscaled", false);
  int scaledDone = 0, unscaledDone = 0;
  scaled.onFinished.Add([&] { ++scaledDone; });
  unscaled.onFinished.Add([&] {
    EXPECT_EQ(UITweener::current(), &unscaled);
    ++unscaledDone;
  });
  engine::Time::SetTimeScale(0.0f);

  driver.Seconds(0.5f);
  // One frame moves the alpha by about 0.017, so the tolerance allows for being not quite two
  // frames off.
  EXPECT_NEAR(Alpha(unscaled), 0.5f, 0.03f);
  EXPECT_EQ(Alpha(scaled), 1.0f);
  driver.Seconds(0.55f);
  EXPECT_EQ(Alpha(unscaled), 0.0f);
  EXPECT_EQ(unscaledDone, 1);
  EXPECT_FALSE(unscaled.enabled()) << "a finished Once tween switches itself off";
  EXPECT_EQ(Alpha(scaled), 1.0f);
  EXPECT_EQ(scaledDone, 0);

  // No scaled time has passed so far, so the waiting tween needs its full second from here.
  engine::Time::SetTimeScale(1.0f);
  driver.Seconds(1.05f);
  EXPECT_EQ(Alpha(scaled), 0.0f);
  EXPECT_EQ(scaledDone, 1);
  driver.Seconds(0.5f);
  EXPECT_EQ(unscaledDone, 1) << "the finished event fires once";
}

TEST_F(TweenTiming, TheDelayRunsInTheTweensOwnTime) {
  TweenAlpha& scaled = MakeFade("scaled", true, 0.5f);
  TweenAlpha& unscaled = MakeFade("unscaled", false, 0.5f);
  engine::Time::SetTimeScale(0.5f);  // scaled time runs at half speed
  driver.Seconds(0.45f);
  EXPECT_EQ(Alpha(unscaled), 1.0f) << "still waiting";
  driver.Seconds(0.55f);  // 1 s real: unscaled is half-way, scaled has waited 0.5 s of its time
  EXPECT_NEAR(Alpha(unscaled), 0.5f, 0.03f);
  EXPECT_NEAR(Alpha(scaled), 1.0f, 0.02f);
  driver.Seconds(2.05f);  // 3 s real = 1.5 s scaled: the delay plus the whole fade
  EXPECT_EQ(Alpha(scaled), 0.0f);
}

TEST_F(TweenTiming, ResetToBeginningThenPlayForwardOrReverseReplaysWithNewValues) {
  TweenAlpha& hud = MakeFade("tweenHUD", false);
  hud.SetEnabled(false);
  hud.from = 0;
  hud.to = 1;
  // New end values alone do not rewind the tween; the reset returns it to the start and applies
  // `from` immediately, without a frame.
  hud.ResetToBeginning();
  EXPECT_EQ(Alpha(hud), 0.0f) << "reset samples the start at once";
  hud.PlayForward();
  driver.Seconds(1.05f);
  EXPECT_EQ(Alpha(hud), 1.0f);

  // The end of a mission turns the fade-in into a fade-out.
  hud.from = 1;
  hud.to = 0;
  hud.delay = 0;
  hud.ResetToBeginning();
  hud.PlayForward();
  driver.Seconds(1.05f);
  EXPECT_EQ(Alpha(hud), 0.0f);

  int done = 0;
  hud.SetOnFinished([&] { ++done; });
  // The last play stopped at `to`, which is 0, so the reverse run climbs from there back to
  // `from`, which is 1, and fires the finished event as a forward run does.
  hud.PlayReverse();
  driver.Seconds(0.5f);
  EXPECT_NEAR(Alpha(hud), 0.5f, 0.03f);
  driver.Seconds(0.55f);
  EXPECT_EQ(Alpha(hud), 1.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTiming, LoopAndPingPongKeepGoingAndSettleLeavesThem) {
  engine::GameObject& g = engine::GameObject::Create("pulse", &root.transform());
  TweenScale& pulse = g.AddComponent<TweenScale>();
  pulse.from = {1, 1, 1};
  pulse.to = {2, 2, 2};
  pulse.style = UITweener::Style::PingPong;
  TweenPosition& once = TweenPosition::Begin(g, 1.0f, {10, 0, 0});
  int finished = 0;
  once.onFinished.Add([&] { ++finished; });

  driver.Seconds(1.5f);
  // The scale reaches 2 after 1 s and is half-way back at 1.5 s, while the one-second position
  // tween has already ended and counted once.
  EXPECT_NEAR(g.transform().localScale().x, 1.5f, 0.05f) << "on its way back";
  EXPECT_TRUE(pulse.isPlaying());
  // Starting another position tween on the same object keeps the hook added to the first one,
  // which is how `finished` gets to 2.
  TweenPosition::Begin(g, 3.0f, {0, 5, 0});
  // Only the position tween is settled and counted. The ping-pong tween has no end to be moved to,
  // so it is left playing.
  EXPECT_EQ(ui.SettleTweens(), 1);
  EXPECT_EQ(g.transform().localPosition(), engine::Vector3(0, 5, 0));
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(pulse.isPlaying());
}

TEST(ValueTweenSteps, CountsUpWithQuadraticEaseOutInWholeNumbersAndEndsExactly) {
  engine::TestDriver driver;
  engine::GameObject& label = engine::GameObject::Create("lblScore");
  std::vector<int> steps;
  int completed = 0;
  ValueTween& t = ValueTween::Start(label, 0, 977, 2.0f, Ease::OutQuad,
                                    [&](float v) { steps.push_back(static_cast<int>(v)); });
  t.onComplete = [&] { ++completed; };
  engine::Time::SetTimeScale(0.0f);  // counters keep counting while the game is paused

  // The extra half second shows that no step arrives after the end; any would push the count above
  // 120.
  driver.Seconds(2.5f);
  ASSERT_EQ(steps.size(), 120u) << "one step a frame for 2 s at 60 frames a second";
  // Step k is taken at u = (k + 1) / 120. For k = 59, u is 0.5 and the value 977 * 0.75 = 732.75
  // is cut to 732; the tolerance of 1 covers rounding just across a whole number. The loop stops
  // one short because it also reads the next step.
  for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
    const float u = static_cast<float>(k + 1) / 120.0f;
    EXPECT_NEAR(steps[k], static_cast<int>(977 * u * (2 - u)), 1) << "step " << k;
    EXPECT_LE(steps[k], steps[k + 1]);
  }
  EXPECT_EQ(steps.back(), 977);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(label.GetComponents<ValueTween>().empty()) << "a finished tween removes itself";
}

TEST(ValueTweenSteps, AScaledTweenWaitsWhileTimeStandsStillAndCancelStopsItSilently) {
  engine::TestDriver driver;
  engine::GameObject& owner = engine::GameObject::Create("owner");
  std::vector<float> a, b;
  ValueTween& scaled = ValueTween::Start(owner, 10, 20, 1.0f, Ease::Linear, [&](float v) { a.push_back(v); });
  // Value tweens ignore the time scale unless told otherwise, so only this one stands still; the
  // second runs its ten steps.
  scaled.ignoreTimeScale = false;
  ValueTween::Start(owner, 0, 1, 1.0f, Ease::Linear, [&](float v) { b.push_back(v); });
  engine::Time::SetTimeScale(0.0f);
  driver.Frames(10);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b.size(), 10u);
  ValueTween::CancelAll(owner);
  // Time runs again after the cancel, so the silence that follows comes from the cancel and not
  // from the stopped clock.
  engine::Time::SetTimeScale(1.0f);
  driver.Frames(10);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b.size(), 10u);
}

}  // namespace
}  // namespace ui::testing
