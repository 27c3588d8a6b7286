/*
 * Holds a panel's alpha, depth and clip settings and works out which part of its local space is
 * shown. The setters store a value and raise the change count; those for alpha and depth do
 * nothing when the value stays the same. finalClipRegion derives the shown rectangle afresh on
 * each call, and IsVisible tests a widget against it.
 */
#include "ui/UIPanel.h"

#include "engine/GameObject.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"
#include "ui/UIWidget.h"

#include <algorithm>

namespace ui {

void UIPanel::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  MarkAsChanged();
}

void UIPanel::SetDepth(int depth) {
  if (depth == depth_) return;
  depth_ = depth;
  MarkAsChanged();
}

void UIPanel::SetClipping(Clipping clipping) {
  clipping_ = clipping;
  MarkAsChanged();
}

void UIPanel::SetBaseClipRegion(const engine::Vector4& region) {
  baseClipRegion_ = region;
  MarkAsChanged();
}

void UIPanel::SetClipOffset(const engine::Vector2& offset) {
  clipOffset_ = offset;
  MarkAsChanged();
}

Rect UIPanel::finalClipRegion() const {
  if (hasClipping()) {
    // The centre becomes a lower-left corner: base (0, 0, 300, 200) with offset (50, 0) spans x
    // from -100 to 200.
    const float cx = baseClipRegion_.x + clipOffset_.x;
    const float cy = baseClipRegion_.y + clipOffset_.y;
    return {cx - baseClipRegion_.z * 0.5f, cy - baseClipRegion_.w * 0.5f, baseClipRegion_.z, baseClipRegion_.w};
  }
  const UIRoot* root = UIRoot::Find(gameObject());
  const engine::Vector2 screen = UICamera::screenSize();
  const float h = root ? static_cast<float>(root->activeHeight()) : screen.y;
  // The width follows the screen's aspect ratio; a screen height of 0 gives 0 instead of a
  // division by zero.
  const float w = screen.y > 0 ? h * screen.x / screen.y : 0.0f;
  return {-w * 0.5f + clipOffset_.x, -h * 0.5f + clipOffset_.y, w, h};
}

// The corners are boxed in panel space, so a rotated widget counts by its bounding box, and
// touching an edge counts as visible.
bool UIPanel::IsVisible(const UIWidget& widget) const {
  const Rect region = finalClipRegion();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const engine::Vector3& c : widget.worldCorners()) {
    const engine::Vector3 p = transform().InverseTransformPoint(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return x1 >= region.xMin() && x0 <= region.xMax() && y1 >= region.yMin() && y0 <= region.yMax();
}

}  // namespace ui
