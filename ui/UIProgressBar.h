#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Delegate.h"

namespace ui {

class UIWidget;

// A bar that shows a value in [0, 1]: a filled foreground sprite takes the value as its fill
// amount, any other foreground widget takes that share of the full width (or height).
class UIProgressBar : public engine::Component {
 public:
  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  engine::Ref<UIWidget> foregroundWidget;
  engine::Ref<UIWidget> backgroundWidget;  // gives the full size when set
  FillDirection fillDirection = FillDirection::LeftToRight;
  int numberOfSteps = 0;  // more than 1: the value snaps to that many evenly spaced steps
  Delegate<> onChange;

  float value() const { return value_; }
  void SetValue(float value, bool notify = true);  // clamped to [0, 1]
  // Redraws the foreground from the value.
  void ForceUpdate();

  static UIProgressBar* current();

 protected:
  // The foreground's full size along the fill, in UI units.
  float FullSize();

 private:
  float value_ = 1.0f;
  int fullSize_ = -1;  // foreground size when first drawn, without a background
};

}  // namespace ui
