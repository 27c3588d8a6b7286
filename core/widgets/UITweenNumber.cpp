#include "core/widgets/UITweenNumber.h"

#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "ui/ValueTween.h"

namespace {
constexpr float kTweenSeconds = 2.0f;
}

void UITweenNumber::SetString(const std::string& text) {
  if (Label) Label->SetText(text);
}

void UITweenNumber::SetNumber(int number) {
  if (!Label) Label = GetComponent<ui::UILabel>();
  TweenNumber(0, number);
}

void UITweenNumber::TweenNumber(int from, int to) {
  if (ui::ValueTween* running = tween_.Get()) running->Cancel();
  tweenOnUpdateCallBack(from);
  engine::Ref<UITweenNumber> self(this);
  ui::ValueTween& tween = ui::ValueTween::Start(gameObject(), static_cast<float>(from), static_cast<float>(to),
                                                kTweenSeconds, ui::Ease::OutQuad, [self](float value) {
                                                  if (self) self->tweenOnUpdateCallBack(static_cast<int>(value));
                                                });
  // Steps travel as floats, which cannot hold every large whole number: the end shows it exactly.
  tween.onComplete = [self, to] {
    if (self) self->tweenOnUpdateCallBack(to);
  };
  tween_ = &tween;
}

void UITweenNumber::tweenOnUpdateCallBack(int value) {
  if (Label) Label->SetText(engine::Culture::Current().FormatInt(value));
}
