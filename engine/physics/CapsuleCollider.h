#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along one of the object's local axes (`direction` 0 = X, 1 = Y,
// 2 = Z). `height` is the whole length, end caps included; it is never less than twice the
// radius.
class CapsuleCollider final : public Collider {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);  // 0, 1 or 2; anything else is refused with a warning

 private:
  std::shared_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return center_; }

  Vector3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
