#include "ui/ValueTween.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace ui {

float ValueTween::Evaluate(float from, float to, Ease ease, float u) {
  if (u >= 1.0f) return to;
  return from + (to - from) * Easing::Evaluate(ease, u);
}

ValueTween& ValueTween::Start(engine::GameObject& owner, float from, float to, float duration, Ease ease,
                              std::function<void(float)> onUpdate) {
  ValueTween& tween = owner.AddComponent<ValueTween>();
  tween.from = from;
  tween.to = to;
  tween.duration = duration;
  tween.ease = ease;
  tween.onUpdate = std::move(onUpdate);
  tween.value_ = from;
  tween.startFrame_ = engine::Time::frameCount();
  return tween;
}

void ValueTween::CancelAll(engine::GameObject& owner) {
  for (ValueTween* t : owner.GetComponents<ValueTween>()) t->Cancel();
}

void ValueTween::Step(float u) {
  value_ = Evaluate(from, to, ease, u);
  if (onUpdate) onUpdate(value_);
  if (u >= 1.0f && !done_) {
    done_ = true;
    SetEnabled(false);
    if (onComplete) onComplete();
    engine::Destroy(this);
  }
}

void ValueTween::Finish() {
  if (done_) return;
  elapsed_ = duration;
  Step(1.0f);
}

void ValueTween::Cancel() {
  if (done_) return;
  done_ = true;
  SetEnabled(false);
  engine::Destroy(this);
}

void ValueTween::Update() {
  if (done_) return;
  // The frame the tween was started on takes no time from it.
  if (startFrame_ == engine::Time::frameCount()) return;
  float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  if (delayLeft_ < 0.0f) delayLeft_ = delay;
  if (delayLeft_ > 0.0f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0f) return;
    dt = -delayLeft_;
    delayLeft_ = 0.0f;
  }
  elapsed_ += dt;
  // Frame deltas summed in floats fall a hair short of the duration; that hair is no frame.
  const bool end = duration <= 0.0f || elapsed_ >= duration - 1e-5f;
  Step(end ? 1.0f : elapsed_ / duration);
}

}  // namespace ui
