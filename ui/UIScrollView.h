#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/Delegate.h"
#include "ui/Rect.h"

namespace ui {

class UIPanel;

// Scrolls the content of the clipping panel on its object: dragging moves the panel's object
// and shifts the panel's clip offset the other way, so the region shown stays put on the screen
// while the content slides under it. Positions are kept within the content's bounds.
class UIScrollView : public engine::Component {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };

  Movement movement = Movement::Horizontal;
  bool restrictWithinPanel = true;
  Delegate<> onDragStarted;
  Delegate<> onDragFinished;

  UIPanel* panel() const;
  bool isDragging() const { return dragging_; }
  // The content's bounds in the panel's local space.
  Rect bounds() const;
  // Whether the content is larger than the region shown along a movable axis.
  bool shouldMove() const;

  // Moves the content by a distance in the panel's local units.
  void MoveRelative(const engine::Vector3& delta);
  // 0 shows the content's start (left, top), 1 its end (right, bottom), per axis.
  void SetDragAmount(float x, float y);
  // Back to the content's start.
  void ResetPosition();
  // Brings the content back inside the region when dragged past its edges.
  void RestrictWithinBounds();

  // A touch from the content (UIDragScrollView) or the scroll view itself.
  void Press(bool pressed);
  void Drag(const engine::Vector2& delta);

  void OnPress(bool pressed) { Press(pressed); }
  void OnDrag(engine::Vector2 delta) { Drag(delta); }
  const engine::MessageTable* Messages() const override;

 private:
  engine::Vector2 Constrain(const engine::Vector2& delta) const;

  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace ui
