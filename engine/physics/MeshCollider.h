#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>

namespace engine {

// A static triangle mesh in the object's local frame. Its faces are one-sided for rays: the
// front is the side from which the triangle's corners run clockwise. On a rigid body it only
// takes part while the body is kinematic.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);

 private:
  std::shared_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return Vec3::Zero; }
  bool IsConcave() const override { return true; }

  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
