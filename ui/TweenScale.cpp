/*
 * Applies a linear blend of two scales to the transform's local scale. Begin reuses the object's
 * tween if it has one and starts from the scale it has now.
 */
#include "ui/TweenScale.h"

#include "engine/GameObject.h"

namespace ui {

engine::Vector3 TweenScale::value() const { return transform().localScale(); }
void TweenScale::SetValue(const engine::Vector3& scale) { transform().SetLocalScale(scale); }
void TweenScale::OnUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

TweenScale& TweenScale::Begin(engine::GameObject& object, float duration, const engine::Vector3& scale) {
  TweenScale* tween = object.GetComponent<TweenScale>();
  if (!tween) tween = &object.AddComponent<TweenScale>();
  tween->from = tween->value();
  tween->to = scale;
  tween->BeginFrom(duration);
  return *tween;
}

}  // namespace ui
