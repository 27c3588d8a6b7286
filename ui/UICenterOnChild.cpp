/*
 * Scrolls a scroll view until a chosen child lies at the centre of its panel's clip region. Start
 * subscribes to the end of drags, Recenter picks the nearest active child, and CenterOn moves the
 * view and reports the child through onCenter.
 */
#include "ui/UICenterOnChild.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"

#include <limits>

namespace ui {

UIScrollView* UICenterOnChild::scrollView() {
  if (!scrollView_) scrollView_.Reset(GetComponentInParent<UIScrollView>(true));
  return scrollView_.Get();
}

void UICenterOnChild::Start() {
  UIScrollView* sv = scrollView();
  // The flag keeps a repeated Start from subscribing twice.
  if (!sv || hooked_) return;
  hooked_ = true;
  // The callback lives in the scroll view and may outlast this component, so it holds a Ref and
  // checks it rather than capturing `this`.
  engine::Ref<UICenterOnChild> self(this);
  sv->onDragFinished.Add([self]() {
    if (UICenterOnChild* c = self.Get(); c && c->isActiveAndEnabled()) c->Recenter();
  });
}

void UICenterOnChild::Recenter() {
  UIScrollView* sv = scrollView();
  UIPanel* panel = sv ? sv->panel() : nullptr;
  if (!panel) {
    engine::Log::Warning("UICenterOnChild on '" + name() + "' is not inside a scroll view with a panel");
    return;
  }
  const engine::Vector2 c = panel->finalClipRegion().center();
  // Compared in world space, since the children and the panel have different local spaces.
  const engine::Vector3 centre = panel->transform().TransformPoint({c.x, c.y, 0});
  engine::Transform* closest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (engine::Transform* child : transform().children()) {
    if (!child->gameObject().activeInHierarchy()) continue;
    const float d = engine::SqrMagnitude(child->position() - centre);
    // Squared distances order the same as real ones. A tie keeps the earlier child.
    if (d < best) {
      best = d;
      closest = child;
    }
  }
  if (closest) CenterOn(*closest);
}

void UICenterOnChild::CenterOn(engine::Transform& target) {
  UIScrollView* sv = scrollView();
  UIPanel* panel = sv ? sv->panel() : nullptr;
  if (!panel) return;
  const engine::Vector2 c = panel->finalClipRegion().center();
  const engine::Vector3 local = panel->transform().InverseTransformPoint(target.position());
  // A child at x = 150 with the centre at 100 gives an offset of 50, so the content moves by -50.
  // The axis the view does not scroll along is zeroed below.
  engine::Vector3 offset{local.x - c.x, local.y - c.y, 0};
  if (sv->movement == UIScrollView::Movement::Horizontal) offset.y = 0;
  if (sv->movement == UIScrollView::Movement::Vertical) offset.x = 0;
  sv->MoveRelative(-offset);
  // Stored before the callback, so listeners can read centeredObject().
  centered_.Reset(&target.gameObject());
  onCenter.Invoke(target.gameObject());
}

}  // namespace ui
