#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths) around `center`, both in the object's local frame.
class BoxCollider final : public Collider {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& size);

 private:
  std::shared_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return center_; }

  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
};

}  // namespace engine
