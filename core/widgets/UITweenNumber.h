#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/UILabel.h"

#include <string>

namespace ui {
class ValueTween;
}

// A label that counts up to a number over 2 s, fast at first and slowly at the end.
class UITweenNumber : public engine::Component {
 public:
  engine::Ref<ui::UILabel> Label;

  void SetString(const std::string& text);
  // Counts from 0; takes the label of its own object when none is set.
  void SetNumber(int number);
  // Quadratic ease-out over 2 s in unscaled time; a newer count replaces one still running.
  void TweenNumber(int from, int to);
  void tweenOnUpdateCallBack(int value);

 private:
  engine::Ref<ui::ValueTween> tween_;
};
