/*
 * Gives the collider base a Bullet sphere for the current radius and object scale, and calls
 * ShapeChanged when a setter really alters a value.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius = std::max(0.0f, radius);
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

std::shared_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
  const Vector3 s = glm::abs(scale);
  // Radius 0.5 at scale (1, -3, 2) gives 1.5. The floor keeps a zero radius or scale from making a
  // sphere of no size.
  const float r = std::max(1e-4f, radius_ * std::max({s.x, s.y, s.z}));
  return std::shared_ptr<btSphereShape>(new btSphereShape(r));
}

}  // namespace engine
