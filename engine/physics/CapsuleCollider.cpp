/*
 * Holds a capsule's dimensions and builds the Bullet capsule for a given world scale. The setters
 * for radius, height and direction clamp or refuse bad input first, and ShapeChanged is called
 * only when the stored value really differs.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/Log.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius = std::max(0.0f, radius);
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height = std::max(0.0f, height);
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Warning("CapsuleCollider: direction must be 0, 1 or 2, not " + std::to_string(axis));
    return;
  }
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

std::shared_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
  const Vector3 s = glm::abs(scale);
  // A Bullet capsule is round, so the radius follows the larger scale of the two axes across it.
  const float across = direction_ == 0 ? std::max(s.y, s.z) : direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = std::max(1e-4f, radius_ * across);
  // Bullet wants the length between the cap centres, so both caps come off. Along Y with radius
  // 0.5, height 2 and scale (2, 3, 1), r is 1 and straight is 6 - 2 = 4; a height below two radii
  // gives 0, which is a sphere.
  const float straight = std::max(0.0f, height_ * s[direction_] - 2.0f * r);
  if (direction_ == 0) return std::shared_ptr<btCapsuleShapeX>(new btCapsuleShapeX(r, straight));
  if (direction_ == 2) return std::shared_ptr<btCapsuleShapeZ>(new btCapsuleShapeZ(r, straight));
  return std::shared_ptr<btCapsuleShape>(new btCapsuleShape(r, straight));
}

}  // namespace engine
