#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}

namespace ui {

class WorldCamera;

// Keeps its object over a world object as the game camera sees it: after every frame's
// updates the object moves to the target's screen position (in the UI root's space). While the
// target is behind the camera or off the screen, the object's children are switched off when
// disableIfInvisible is set, and back on once it is seen again.
class UIFollowTarget : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<WorldCamera> gameCamera;  // the main camera when empty
  bool disableIfInvisible = true;
  bool destroyWithTarget = false;  // the object goes when its target does

  // The target was on the screen at the last update.
  bool isVisible() const { return visible_; }

  void LateUpdate() override;

 private:
  void SetChildrenActive(bool active);

  bool visible_ = true;
  bool hadTarget_ = false;
};

}  // namespace ui
