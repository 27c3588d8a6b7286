/*
 * Keeps a widget's look and size and derives its rectangle, corners and effective alpha from them.
 * Setters return early when nothing changes; otherwise they raise the change count, which a
 * renderer can compare with the last one it saw. Alpha is not cached: each query walks up the
 * parents, so a change higher up needs no notice to the widgets below.
 */
#include "ui/UIWidget.h"

#include "engine/GameObject.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIPanel.h"

#include <algorithm>

namespace ui {

void UIWidget::SetDepth(int depth) {
  if (depth_ == depth) return;
  depth_ = depth;
  MarkAsChanged();
}

void UIWidget::SetColor(const engine::Color& color) {
  if (color_ == color) return;
  color_ = color;
  MarkAsChanged();
}

void UIWidget::SetAlpha(float alpha) {
  engine::Color c = color_;
  c.a = alpha;
  SetColor(c);
}

void UIWidget::SetDimensions(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  MarkAsChanged();
  // The new size is already stored here, since ResizeCollider reads it through localRect. OnResize
  // comes last, so an override sees the new size and a fitted collider.
  if (autoResizeBoxCollider) ResizeCollider();
  OnResize();
}

void UIWidget::SetPivot(Pivot pivot) {
  if (pivot_ == pivot) return;
  pivot_ = pivot;
  MarkAsChanged();
  // The size stays the same, but the rectangle shifts around the object's origin, so the
  // collider's centre has to move with it.
  if (autoResizeBoxCollider) ResizeCollider();
}

engine::Vector2 UIWidget::PivotOffset(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

Rect UIWidget::localRect() const {
  const engine::Vector2 po = pivotOffset();
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  // The pivot point lies at the local origin: a 100 by 40 widget with a TopLeft pivot gets x = 0
  // and y = -40, reaching right and down.
  return {-po.x * w, -po.y * h, w, h};
}

std::array<engine::Vector3, 4> UIWidget::worldCorners() const {
  const Rect r = localRect();
  const engine::Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

namespace {

// The object's own alpha comes from `own` (or its first widget when none is given), every
// ancestor's from its first widget; panels multiply in at every level.
float ChainAlpha(const engine::GameObject& object, const UIWidget* own) {
  float a = 1.0f;
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    const engine::GameObject& g = t->gameObject();
    // An object may carry several widgets; `own` makes the asking widget's alpha count instead of
    // the first one's. No enabled check is made on widgets or panels.
    const UIWidget* w = (&g == &object && own) ? own : g.GetComponent<UIWidget>();
    if (w) a *= w->alpha();
    if (const auto* p = g.GetComponent<UIPanel>()) a *= p->alpha();
  }
  return a;
}

}  // namespace

float UIWidget::CumulativeAlpha(const engine::GameObject& object) { return ChainAlpha(object, nullptr); }

float UIWidget::finalAlpha() const { return ChainAlpha(gameObject(), this); }

// The limit applies to the product: two levels at 0.03 give 0.0009 and count as hidden, though
// neither does alone.
bool UIWidget::isVisible() const { return isActiveAndEnabled() && finalAlpha() > 0.001f; }

UIPanel* UIWidget::panel() const { return gameObject().GetComponentInParent<UIPanel>(true); }

void UIWidget::ResizeCollider() {
  if (auto* box = gameObject().GetComponent<UIBoxCollider>()) {
    const Rect r = localRect();
    // Only x and y follow the widget; the box's own z centre and depth are kept.
    box->center = {r.center().x, r.center().y, box->center.z};
    box->size = {r.width, r.height, box->size.z};
  }
}

}  // namespace ui
