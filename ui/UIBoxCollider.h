#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ui {

// The touch area of a widget: a box in the object's local space. Touches hit only enabled
// colliders of active objects. (The physics layer's colliders are separate.)
class UIBoxCollider : public engine::Component {
 public:
  engine::Vector3 center{0, 0, 0};
  engine::Vector3 size{100, 100, 0};

  // Whether a point in the object's local space lies inside the box (depth ignored).
  bool ContainsLocal(const engine::Vector2& point) const {
    return point.x >= center.x - size.x * 0.5f && point.x <= center.x + size.x * 0.5f &&
           point.y >= center.y - size.y * 0.5f && point.y <= center.y + size.y * 0.5f;
  }
};

}  // namespace ui
