/*
 * Passes an item's press and drag messages on to its scroll view, doing nothing while disabled or
 * when no scroll view is found.
 */
#include "ui/UIDragScrollView.h"

#include "engine/GameObject.h"
#include "ui/UIScrollView.h"

namespace ui {

const engine::MessageTable* UIDragScrollView::Messages() const {
  static const auto table = engine::MessageTable::Of<UIDragScrollView>({
      {"OnPress", &UIDragScrollView::OnPress},
      {"OnDrag", &UIDragScrollView::OnDrag},
  });
  return &table;
}

UIScrollView* UIDragScrollView::Target() {
  // The parent search runs only while the reference is empty; its result is kept in the public
  // field.
  if (!scrollView) scrollView.Reset(GetComponentInParent<UIScrollView>(true));
  return scrollView.Get();
}

void UIDragScrollView::OnPress(bool pressed) {
  if (!enabled()) return;
  // The scroll view's own object gets the message itself.
  if (UIScrollView* sv = Target(); sv && &sv->gameObject() != &gameObject()) sv->Press(pressed);
}

void UIDragScrollView::OnDrag(engine::Vector2 delta) {
  if (!enabled()) return;
  // Forwarding to a scroll view on this same object would apply the drag twice.
  if (UIScrollView* sv = Target(); sv && &sv->gameObject() != &gameObject()) sv->Drag(delta);
}

}  // namespace ui
