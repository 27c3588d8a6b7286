/*
 * Checks the easing curves at their ends, outside their range and, for one of them, against its
 * formula, both directly and through `ValueTween`.
 */
#include "ui/Easing.h"
#include "ui/ValueTween.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui {
namespace {

TEST(EasingTest, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
  const std::vector<Ease> all = {Ease::Linear,   Ease::EaseIn,   Ease::EaseOut,   Ease::EaseInOut,  Ease::BounceIn,
                                 Ease::BounceOut, Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,
                                 Ease::OutCubic,  Ease::InOutCubic, Ease::InSine, Ease::OutSine,   Ease::InOutSine};
  for (Ease e : all) {
    // The ends are compared with a tolerance because rounding may leave a curve slightly off;
    // clamped inputs must match the end values exactly.
    EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-4f) << static_cast<int>(e);
    EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-4f) << static_cast<int>(e);
    EXPECT_EQ(Easing::Evaluate(e, -3.0f), Easing::Evaluate(e, 0.0f));
    EXPECT_EQ(Easing::Evaluate(e, 7.0f), Easing::Evaluate(e, 1.0f));
  }
}

TEST(EasingTest, QuadraticEaseOutIsUTimesTwoMinusU) {
  for (float u : {0.1f, 0.25f, 0.5f, 0.9f}) {
    // At u = 0.25 this gives 0.25 * 1.75 = 0.4375, and 437.5 on the 0 to 1000 range.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, u), u * (2 - u));
    EXPECT_FLOAT_EQ(ValueTween::Evaluate(0, 1000, Ease::OutQuad, u), 1000 * u * (2 - u));
  }
  EXPECT_EQ(ValueTween::Evaluate(3, 977, Ease::OutQuad, 1.0f), 977.0f) << "the last step is the end value exactly";
}

}  // namespace
}  // namespace ui
