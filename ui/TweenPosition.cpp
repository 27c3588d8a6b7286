/*
 * Moves a transform along a straight line between two points, in the space chosen by worldSpace,
 * which value and SetValue both follow.
 */
#include "ui/TweenPosition.h"

#include "engine/GameObject.h"

namespace ui {

engine::Vector3 TweenPosition::value() const {
  return worldSpace ? transform().position() : transform().localPosition();
}

void TweenPosition::SetValue(const engine::Vector3& position) {
  if (worldSpace)
    transform().SetPosition(position);
  else
    transform().SetLocalPosition(position);
}

void TweenPosition::OnUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

TweenPosition& TweenPosition::Begin(engine::GameObject& object, float duration, const engine::Vector3& position,
                                    bool worldSpace) {
  TweenPosition* tween = object.GetComponent<TweenPosition>();
  if (!tween) tween = &object.AddComponent<TweenPosition>();
  // Set before value() is read, or a reused tween could take its start in the other space.
  tween->worldSpace = worldSpace;
  tween->from = tween->value();
  tween->to = position;
  tween->BeginFrom(duration);
  return *tween;
}

}  // namespace ui
