/*
 * Drives one alpha value from the tween factor; reading and writing look up the target in the same
 * order, so a fade starts from the alpha it will change.
 */
#include "ui/TweenAlpha.h"

#include "engine/GameObject.h"
#include "ui/UIPanel.h"
#include "ui/UIWidget.h"

namespace ui {

float TweenAlpha::value() const {
  if (const auto* p = GetComponent<UIPanel>()) return p->alpha();
  if (const auto* w = GetComponent<UIWidget>()) return w->alpha();
  if (const auto* w = GetComponentInChildren<UIWidget>(true)) return w->alpha();
  return 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
  if (auto* p = GetComponent<UIPanel>()) {
    p->SetAlpha(alpha);
  } else if (auto* w = GetComponent<UIWidget>()) {
    w->SetAlpha(alpha);
  } else if (auto* c = GetComponentInChildren<UIWidget>(true)) {
    c->SetAlpha(alpha);
  }
}

void TweenAlpha::OnUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

TweenAlpha& TweenAlpha::Begin(engine::GameObject& object, float duration, float alpha) {
  TweenAlpha* tween = object.GetComponent<TweenAlpha>();
  if (!tween) tween = &object.AddComponent<TweenAlpha>();
  // Taken from the target rather than the old end point, so restarting halfway through a fade
  // continues without a jump.
  tween->from = tween->value();
  tween->to = alpha;
  tween->BeginFrom(duration);
  return *tween;
}

}  // namespace ui
