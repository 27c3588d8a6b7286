/*
 * Scrolls content by moving the panel's object and its clip offset in opposite directions. The
 * first Drag opens a drag, each one moves the content, and the release ends it and may pull the
 * content back. SetDragAmount and RestrictWithinBounds compare bounds with the panel's
 * finalClipRegion, both in the panel's local space, and hand the negated shift to MoveRelative.
 */
#include "ui/UIScrollView.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/UIPanel.h"
#include "ui/UITools.h"

#include <algorithm>

namespace ui {

const engine::MessageTable* UIScrollView::Messages() const {
  static const auto table = engine::MessageTable::Of<UIScrollView>({
      {"OnPress", &UIScrollView::OnPress},
      {"OnDrag", &UIScrollView::OnDrag},
  });
  return &table;
}

UIPanel* UIScrollView::panel() const { return GetComponent<UIPanel>(); }

// Measured relative to the scroll view's own transform, so scrolling leaves these bounds alone and
// only the clip region travels over them.
Rect UIScrollView::bounds() const { return UITools::CalculateRelativeWidgetBounds(transform(), transform()); }

engine::Vector2 UIScrollView::Constrain(const engine::Vector2& delta) const {
  switch (movement) {
    case Movement::Horizontal: return {delta.x, 0};
    case Movement::Vertical: return {0, delta.y};
    case Movement::Unrestricted: return delta;
  }
  return delta;
}

bool UIScrollView::shouldMove() const {
  const UIPanel* p = panel();
  if (!p) return false;
  const Rect b = bounds();
  const Rect r = p->finalClipRegion();
  const bool h = movement != Movement::Vertical && b.width > r.width;
  const bool v = movement != Movement::Horizontal && b.height > r.height;
  return h || v;
}

void UIScrollView::MoveRelative(const engine::Vector3& delta) {
  UIPanel* p = panel();
  if (!p) {
    engine::Log::Warning("UIScrollView on '" + name() + "' has no panel");
    return;
  }
  transform().SetLocalPosition(transform().localPosition() + delta);
  // A delta of (10, 0) moves the object by 10 and the offset by -10; with only one of them, the
  // shown region would leave its place.
  p->SetClipOffset(p->clipOffset() - engine::Vector2(delta.x, delta.y));
}

void UIScrollView::SetDragAmount(float x, float y) {
  UIPanel* p = panel();
  if (!p) return;
  const Rect b = bounds();
  const Rect r = p->finalClipRegion();
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  engine::Vector2 shift{0, 0};  // how far the region shown moves in local space
  if (movement != Movement::Vertical) {
    // Content from 0 to 1000 in a region 300 wide gives 350 for x = 0.5. Content that fits is
    // aligned left whatever x is.
    const float left = b.width > r.width ? b.xMin() + (b.width - r.width) * x : b.xMin();
    shift.x = left - r.xMin();
  }
  if (movement != Movement::Horizontal) {
    // y points up, so 0 lines up the top edges and a larger amount moves the region down.
    const float top = b.height > r.height ? b.yMax() - (b.height - r.height) * y : b.yMax();
    shift.y = top - r.yMax();
  }
  MoveRelative({-shift.x, -shift.y, 0});
}

void UIScrollView::ResetPosition() { SetDragAmount(0, 0); }

void UIScrollView::RestrictWithinBounds() {
  UIPanel* p = panel();
  if (!p) return;
  const Rect b = bounds();
  const Rect r = p->finalClipRegion();
  engine::Vector2 shift{0, 0};
  if (movement != Movement::Vertical) {
    // Content that fits is pinned to the left; otherwise only the overshoot is undone. A region
    // starting at -40 over content starting at 0 gives a shift of 40.
    if (b.width <= r.width)
      shift.x = b.xMin() - r.xMin();
    else if (r.xMin() < b.xMin())
      shift.x = b.xMin() - r.xMin();
    else if (r.xMax() > b.xMax())
      shift.x = b.xMax() - r.xMax();
  }
  if (movement != Movement::Horizontal) {
    if (b.height <= r.height)
      shift.y = b.yMax() - r.yMax();
    else if (r.yMax() > b.yMax())
      shift.y = b.yMax() - r.yMax();
    else if (r.yMin() < b.yMin())
      shift.y = b.yMin() - r.yMin();
  }
  if (shift.x != 0 || shift.y != 0) MoveRelative({-shift.x, -shift.y, 0});
}

void UIScrollView::Press(bool pressed) {
  if (!enabled()) return;
  pressed_ = pressed;
  if (!pressed && dragging_) {
    // Cleared before the callback, so onDragFinished listeners see isDragging() as false. A press
    // released without a drag does not reach them.
    dragging_ = false;
    if (restrictWithinPanel) RestrictWithinBounds();
    onDragFinished.Invoke();
  }
}

void UIScrollView::Drag(const engine::Vector2& delta) {
  if (!enabled() || !panel()) return;
  if (!dragging_) {
    dragging_ = true;
    onDragStarted.Invoke();
  }
  const engine::Vector2 d = Constrain(delta);
  MoveRelative({d.x, d.y, 0});
}

}  // namespace ui
