/*
 * Interpolates Euler angles and converts them to a quaternion on each update, so from and to stay
 * plain vectors.
 */
#include "ui/TweenRotation.h"

#include "engine/GameObject.h"

namespace ui {

engine::Quaternion TweenRotation::value() const { return transform().localRotation(); }
void TweenRotation::SetValue(const engine::Quaternion& rotation) { transform().SetLocalRotation(rotation); }
void TweenRotation::OnUpdate(float factor, bool) { SetValue(engine::Euler(from + (to - from) * factor)); }

TweenRotation& TweenRotation::Begin(engine::GameObject& object, float duration, const engine::Quaternion& rotation) {
  TweenRotation* tween = object.GetComponent<TweenRotation>();
  if (!tween) tween = &object.AddComponent<TweenRotation>();
  // The current rotation comes back from a quaternion, so whole extra turns are lost; set from and
  // to directly for those.
  tween->from = engine::EulerAngles(tween->value());
  tween->to = engine::EulerAngles(rotation);
  tween->BeginFrom(duration);
  return *tween;
}

}  // namespace ui
