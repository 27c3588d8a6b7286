/*
 * Turns an elapsed fraction into eased progress with one stateless formula per curve, clamping the
 * input first so that a late frame stays at the curve's end.
 */
#include "ui/Easing.h"

#include "engine/Math.h"

#include <cmath>

namespace ui {

namespace {

constexpr float kPi = engine::Mathf::PI;

// Four parabolas of equal steepness that meet at height 1, with low points at 0, 0.75, 0.9375 and
// 0.984375, so each bounce is shallower than the last.
float BounceLogic(float val) {
  if (val < 0.363636f) return 7.5625f * val * val;
  if (val < 0.727272f) {
    val -= 0.545454f;
    return 7.5625f * val * val + 0.75f;
  }
  if (val < 0.909090f) {
    val -= 0.818181f;
    return 7.5625f * val * val + 0.9375f;
  }
  val -= 0.9545454f;
  return 7.5625f * val * val + 0.984375f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float u) {
  const float t = engine::Mathf::Clamp01(u);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseIn:
      return 1.0f - std::sin(0.5f * kPi * (1.0f - t));
    case Ease::EaseOut:
      return std::sin(0.5f * kPi * t);
    case Ease::EaseInOut: {
      // The slope is zero at both ends: 0.25 gives about 0.09 and 0.5 gives 0.5. The clamp below
      // removes rounding spill.
      const float v = t - std::sin(2.0f * kPi * t) / (2.0f * kPi);
      return engine::Mathf::Clamp01(v);
    }
    case Ease::BounceIn:
      // BounceOut run backwards and upside down.
      return 1.0f - BounceLogic(1.0f - t);
    case Ease::BounceOut:
      return BounceLogic(t);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float s = t - 1.0f;
      return s * s * s + 1.0f;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
  }
  return t;
}

}  // namespace ui
