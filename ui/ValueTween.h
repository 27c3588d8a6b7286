#pragma once

#include "engine/Component.h"
#include "ui/Easing.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace ui {

// Moves a number from `from` to `to` over `duration` seconds along an easing curve and reports
// the value at every frame's step; the last step reports exactly `to`, then onComplete runs and
// the tween removes itself. Several may run on one object at once. Unscaled time unless
// ignoreTimeScale is cleared, so counters keep counting while the game is slowed or paused.
class ValueTween : public engine::Component {
 public:
  float from = 0.0f;
  float to = 1.0f;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  bool ignoreTimeScale = true;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;

  static ValueTween& Start(engine::GameObject& owner, float from, float to, float duration, Ease ease,
                           std::function<void(float)> onUpdate);
  // Stops every value tween on the object without completing them.
  static void CancelAll(engine::GameObject& owner);

  // The value at an elapsed fraction u of the time (clamped to [0, 1]).
  static float Evaluate(float from, float to, Ease ease, float u);

  float value() const { return value_; }
  float elapsed() const { return elapsed_; }
  bool isDone() const { return done_; }
  // Reports the end value and completes now.
  void Finish();
  // Stops without reporting or completing.
  void Cancel();

  void Update() override;

 private:
  void Step(float u);

  float elapsed_ = 0.0f;  // after the delay
  float delayLeft_ = -1.0f;
  float value_ = 0.0f;
  bool done_ = false;
  int startFrame_ = -1;
};

}  // namespace ui
