/*
 * Blends a widget's colour between two end points, with Begin taking the starting colour from the
 * widget itself.
 */
#include "ui/TweenColor.h"

#include "engine/GameObject.h"
#include "ui/UIWidget.h"

namespace ui {

namespace {
// Shared by value and SetValue so both address the same widget; null when there is none, which
// reads as white and makes writes do nothing.
UIWidget* Target(const engine::Component& c) {
  if (auto* w = c.GetComponent<UIWidget>()) return w;
  return c.GetComponentInChildren<UIWidget>(true);
}
}  // namespace

// Channels are not clamped: 0.2 to 0.8 at t 1.1 gives 0.86.
engine::Color TweenColor::LerpUnclamped(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

engine::Color TweenColor::value() const {
  const UIWidget* w = Target(*this);
  return w ? w->color() : engine::Color::White();
}

void TweenColor::SetValue(const engine::Color& color) {
  if (UIWidget* w = Target(*this)) w->SetColor(color);
}

void TweenColor::OnUpdate(float factor, bool) { SetValue(LerpUnclamped(from, to, factor)); }

TweenColor& TweenColor::Begin(engine::GameObject& object, float duration, const engine::Color& color) {
  TweenColor* tween = object.GetComponent<TweenColor>();
  if (!tween) tween = &object.AddComponent<TweenColor>();
  tween->from = tween->value();
  tween->to = color;
  tween->BeginFrom(duration);
  return *tween;
}

}  // namespace ui
