/*
 * Presents a shared triangle mesh as a Bullet shape, either directly or through a scaled view.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
  // This compares pointers, not triangles, so setting the same mesh object again never marks the
  // shape as changed.
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  ShapeChanged();
}

std::shared_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
  if (!mesh_ || !mesh_->IsValid()) return nullptr;
  btBvhTriangleMeshShape* tree = mesh_->BulletShape();
  // The pointer shares ownership of the mesh but points at its tree: the mesh lives as long as the
  // shape is in use, and the tree is not deleted separately.
  if (scale == Vector3(1.0f)) return std::shared_ptr<btCollisionShape>(mesh_, tree);
  // The scaled view shares the mesh's tree and keeps the mesh alive.
  return std::shared_ptr<btCollisionShape>(new btScaledBvhTriangleMeshShape(tree, detail::ToBt(scale)),
                                           [mesh = mesh_](btCollisionShape* shape) { delete shape; });
}

}  // namespace engine
