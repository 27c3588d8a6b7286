/*
 * Turns drag messages into value changes and keeps the thumb at the value. OnDrag takes the
 * movement along the fill direction as a share of FullSize, passes the new value to SetValue, then
 * calls PlaceThumb, which reads back the clamped and snapped result.
 */
#include "ui/UISlider.h"

#include "engine/GameObject.h"
#include "ui/UIWidget.h"

namespace ui {

const engine::MessageTable* UISlider::Messages() const {
  static const auto table = engine::MessageTable::Of<UISlider>({
      {"OnDrag", &UISlider::OnDrag},
  });
  return &table;
}

void UISlider::OnDrag(engine::Vector2 delta) {
  if (!enabled()) return;
  const float full = FullSize();
  if (full <= 0.0f) return;
  float amount = 0.0f;
  switch (fillDirection) {
    case FillDirection::LeftToRight: amount = delta.x; break;
    case FillDirection::RightToLeft: amount = -delta.x; break;
    case FillDirection::BottomToTop: amount = delta.y; break;
    case FillDirection::TopToBottom: amount = -delta.y; break;
  }
  // With a full size of 200, a drag of 30 adds 0.15.
  SetValue(value() + amount / full);
  PlaceThumb();
}

void UISlider::PlaceThumb() {
  engine::Transform* t = thumb.Get();
  const UIWidget* fg = foregroundWidget.Get();
  if (!t || !fg) return;
  const float full = FullSize();
  engine::Vector3 p = t->localPosition();
  // Places are counted from the middle of the bar: 200 * 0.75 - 100 puts the thumb at 50. The
  // other axis keeps its position.
  const float along = full * value();
  switch (fillDirection) {
    case FillDirection::LeftToRight: p.x = along - full * 0.5f; break;
    case FillDirection::RightToLeft: p.x = full * 0.5f - along; break;
    case FillDirection::BottomToTop: p.y = along - full * 0.5f; break;
    case FillDirection::TopToBottom: p.y = full * 0.5f - along; break;
  }
  t->SetLocalPosition(p);
}

}  // namespace ui
