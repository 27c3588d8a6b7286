#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/Rect.h"

namespace ui {

class UIWidget;

// Groups the widgets below it: an alpha that multiplies theirs, a drawing depth, and an optional
// clipping rectangle (a scroll view moves the panel and shifts the clip offset the other way).
class UIPanel : public engine::Component {
 public:
  enum class Clipping { None, SoftClip, ConstrainButDontClip };

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to [0, 1]
  int depth() const { return depth_; }
  void SetDepth(int depth);

  Clipping clipping() const { return clipping_; }
  void SetClipping(Clipping clipping);
  // Centre x, centre y, width, height in the panel's local space.
  engine::Vector4 baseClipRegion() const { return baseClipRegion_; }
  void SetBaseClipRegion(const engine::Vector4& region);
  engine::Vector2 clipOffset() const { return clipOffset_; }
  void SetClipOffset(const engine::Vector2& offset);
  engine::Vector2 clipSoftness{4, 4};

  bool hasClipping() const { return clipping_ != Clipping::None; }
  // The region shown, in the panel's local space: the clip region moved by the clip offset, or
  // the whole screen in the root's units when the panel does not clip.
  Rect finalClipRegion() const;
  // Whether any part of the widget lies inside the region shown.
  bool IsVisible(const UIWidget& widget) const;

  void MarkAsChanged() { ++changeCount_; }
  int changeCount() const { return changeCount_; }

 private:
  float alpha_ = 1.0f;
  int depth_ = 0;
  Clipping clipping_ = Clipping::None;
  engine::Vector4 baseClipRegion_{0, 0, 300, 200};
  engine::Vector2 clipOffset_{0, 0};
  int changeCount_ = 0;
};

}  // namespace ui
