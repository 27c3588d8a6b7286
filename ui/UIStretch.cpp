/*
 * Sizes the widget on its object from a container widget or, without one, from the whole screen in
 * UI units. LateUpdate calls Apply each time, or just once with runOnlyOnce. Apply scales the area
 * by relativeSize, takes off the padding and lets the style choose width and height.
 */
#include "ui/UIStretch.h"

#include "engine/GameObject.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"
#include "ui/UIWidget.h"

#include <algorithm>
#include <cmath>

namespace ui {

void UIStretch::Apply() {
  UIWidget* widget = GetComponent<UIWidget>();
  if (!widget || style == Style::None) return;
  engine::Vector2 size;
  if (const UIWidget* c = container.Get()) {
    size = {static_cast<float>(c->width()), static_cast<float>(c->height())};
  } else {
    const engine::Vector2 screen = UICamera::screenSize();
    const UIRoot* root = UIRoot::Find(gameObject());
    const float k = root ? 1.0f / root->pixelSizeAdjustment() : 1.0f;
    size = screen * k;
  }
  // Padding comes off both sides: 1280 at 0.5 with a padding of 10 leaves 620.
  size.x = size.x * relativeSize.x - borderPadding.x * 2.0f;
  size.y = size.y * relativeSize.y - borderPadding.y * 2.0f;

  // An axis the style does not set keeps its current size.
  float w = static_cast<float>(widget->width());
  float h = static_cast<float>(widget->height());
  const float ratio = initialSize.y > 0 ? initialSize.x / initialSize.y : 1.0f;
  switch (style) {
    case Style::None: break;
    case Style::Horizontal: w = size.x; break;
    case Style::Vertical: h = size.y; break;
    case Style::Both: w = size.x; h = size.y; break;
    case Style::BasedOnHeight: w = size.y * relativeSize.x / std::max(relativeSize.y, 1e-6f); h = size.y; break;
    // Covers the area, spilling over one axis: 400x200 with ratio 1 gives 400x400.
    case Style::FillKeepingRatio:
      if (size.x / std::max(size.y, 1e-6f) > ratio) { w = size.x; h = size.x / ratio; } else { h = size.y; w = size.y * ratio; }
      break;
    // Stays inside the area: 400x200 with ratio 1 gives 200x200.
    case Style::FitInternalKeepingRatio:
      if (size.x / std::max(size.y, 1e-6f) > ratio) { h = size.y; w = size.y * ratio; } else { w = size.x; h = size.x / ratio; }
      break;
  }
  widget->SetDimensions(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
}

void UIStretch::LateUpdate() {
  if (runOnlyOnce && done_) return;
  Apply();
  done_ = true;
}

}  // namespace ui
