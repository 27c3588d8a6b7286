#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center` (object's local frame); the radius grows with the largest axis of
// the object's scale.
class SphereCollider final : public Collider {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  std::shared_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return center_; }

  Vector3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
