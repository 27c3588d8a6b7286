#pragma once

namespace ui {

// Easing curves: each maps an elapsed fraction in [0, 1] to a progress (0 at 0, 1 at 1).
// EaseIn / EaseOut / EaseInOut are the gentle sine curves of the widget tweens; the Quad,
// Cubic and Sine families are the classic polynomial and trigonometric ones.
enum class Ease {
  Linear,
  EaseIn,
  EaseOut,
  EaseInOut,
  BounceIn,
  BounceOut,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
};

class Easing {
 public:
  // u is clamped to [0, 1].
  static float Evaluate(Ease ease, float u);
};

}  // namespace ui
