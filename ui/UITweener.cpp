/*
 * Moves a factor between 0 and 1 frame by frame and passes it through the easing and the optional
 * curve to the subclass's OnUpdate. Play enables the component, Update advances it after the
 * delay, and a Once tween leaves through Complete. The direction only sets the sign of the step,
 * so turning round midway continues from the current factor.
 */
#include "ui/UITweener.h"

#include "engine/Math.h"
#include "engine/Time.h"

#include <cmath>

namespace ui {

namespace {
UITweener* g_current = nullptr;
}

UITweener* UITweener::current() { return g_current; }

void UITweener::SetTweenFactor(float factor) {
  factor_ = engine::Mathf::Clamp01(factor);
  Sample(factor_, false);
}

void UITweener::Sample(float factor, bool isFinished) {
  float val = Easing::Evaluate(method, engine::Mathf::Clamp01(factor));
  if (animationCurve) val = animationCurve(val);
  OnUpdate(val, isFinished);
}

void UITweener::Play(bool forward) {
  forward_ = forward;
  if (!enabled()) {
    SetEnabled(true);
    // Update ignores the frame stored here, so a tween enabled before this frame's Update does not
    // lose a frame's time.
    startFrame_ = engine::Time::frameCount();
  }
  if (!started_) {
    started_ = true;
    delayLeft_ = delay;
    startFrame_ = engine::Time::frameCount();
    Sample(factor_, false);
  }
}

void UITweener::ResetToBeginning() {
  started_ = false;
  factor_ = forward_ ? 0.0f : 1.0f;
  Sample(factor_, false);
}

void UITweener::BeginFrom(float newDuration) {
  duration = newDuration;
  factor_ = 0.0f;
  forward_ = true;
  style = Style::Once;
  started_ = false;
  // With no duration the end value is sampled at once and the tween is disabled without going
  // through Complete, so onFinished does not fire.
  if (newDuration <= 0.0f) {
    factor_ = 1.0f;
    Sample(1.0f, true);
    SetEnabled(false);
    return;
  }
  Play(true);
}

void UITweener::Finish() {
  if (style != Style::Once) return;
  factor_ = forward_ ? 1.0f : 0.0f;
  Complete();
}

void UITweener::Complete() {
  Sample(factor_, true);
  // Disabled before the event so that a callback may play the tween again.
  SetEnabled(false);
  // When a tween finishes inside another's onFinished, current() stays on the outer one.
  if (g_current == nullptr) {
    g_current = this;
    onFinished.Invoke();
    g_current = nullptr;
  } else {
    onFinished.Invoke();
  }
}

void UITweener::Update() {
  float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (!started_) {
    // The frame a tween starts on takes no time from it, however late in the frame it starts.
    started_ = true;
    delayLeft_ = delay;
    startFrame_ = engine::Time::frameCount();
    Sample(factor_, false);
    return;
  }
  if (startFrame_ == engine::Time::frameCount()) return;
  if (delayLeft_ > 0.0f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0f) return;
    // The time left over after the delay goes to the motion: 0.01 s of delay and a 0.03 s frame
    // leave 0.02 s.
    dt = -delayLeft_;
    delayLeft_ = 0.0f;
  }
  const float sign = forward_ ? 1.0f : -1.0f;
  // A duration of 0 or less takes the whole range in one step.
  factor_ += duration > 0.0f ? sign * dt / duration : sign;

  if (style == Style::Loop) {
    if (factor_ > 1.0f) factor_ -= std::floor(factor_);
    // floor(-0.25) is -1, so a reversed loop at -0.25 wraps to 0.75.
    if (factor_ < 0.0f) factor_ -= std::floor(factor_);
  } else if (style == Style::PingPong) {
    if (factor_ > 1.0f) {
      // The overshoot is reflected: 1.25 becomes 0.75, now moving backwards.
      factor_ = 1.0f - (factor_ - std::floor(factor_));
      forward_ = false;
    } else if (factor_ < 0.0f) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      forward_ = true;
    }
  }

  // Frame deltas summed in floats fall a hair short of the end; that hair is no frame.
  constexpr float kHair = 1e-5f;
  if (style == Style::Once &&
      (duration <= 0.0f || (forward_ && factor_ >= 1.0f - kHair) || (!forward_ && factor_ <= kHair))) {
    // Snapping to the exact end makes the last sample free of rounding or overshoot.
    factor_ = forward_ ? 1.0f : 0.0f;
    Complete();
    return;
  }
  Sample(factor_, false);
}

}  // namespace ui
