#pragma once

#include "engine/Component.h"
#include "ui/Delegate.h"
#include "ui/Easing.h"

#include <functional>

namespace ui {

// Base of the widget tweens. A tween plays while it is enabled: it waits `delay` seconds, then
// moves its factor from 0 to 1 (or back) over `duration` seconds and samples its value along
// the easing curve. `Once` tweens disable themselves at the end and fire onFinished; `Loop`
// and `PingPong` run until disabled. Time is unscaled unless ignoreTimeScale is cleared.
class UITweener : public engine::Component {
 public:
  enum class Style { Once, Loop, PingPong };
  enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };

  Ease method = Ease::Linear;
  // Applied after the easing when set: maps [0, 1] to the sampled factor.
  std::function<float(float)> animationCurve;
  Style style = Style::Once;
  float delay = 0.0f;
  float duration = 1.0f;
  bool ignoreTimeScale = true;
  int tweenGroup = 0;
  Delegate<> onFinished;

  float tweenFactor() const { return factor_; }
  void SetTweenFactor(float factor);  // clamped; samples at once
  Direction direction() const { return forward_ ? Direction::Forward : Direction::Reverse; }
  bool isPlaying() const { return isActiveAndEnabled(); }

  void Play(bool forward = true);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Toggle() { Play(!forward_); }
  // Back to the start of the current direction (the end when playing in reverse), sampled at
  // once; the delay counts again.
  void ResetToBeginning();
  // Jumps a Once tween to its end as if its time had run out (finished event included).
  void Finish();
  void Sample(float factor, bool isFinished);

  // onFinished with only this callback / with this callback too.
  void SetOnFinished(std::function<void()> callback) { onFinished.Set(std::move(callback)); }
  void AddOnFinished(std::function<void()> callback) { onFinished.Add(std::move(callback)); }

  // The tween whose onFinished is running; nullptr otherwise.
  static UITweener* current();

  void Update() override;

 protected:
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  // Shared by the Begin helpers: plays forward from the start over the duration.
  void BeginFrom(float duration);

 private:
  void Complete();

  float factor_ = 0.0f;
  bool forward_ = true;
  bool started_ = false;
  float delayLeft_ = 0.0f;
  int startFrame_ = -1;
};

}  // namespace ui
