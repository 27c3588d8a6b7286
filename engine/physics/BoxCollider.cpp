/*
 * Keeps a box's centre and edge lengths and turns them into a Bullet box shape; a real change of
 * either goes through ShapeChanged, while setting an equal value does nothing.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  const Vector3 s = glm::abs(size);
  if (s == size_) return;
  size_ = s;
  ShapeChanged();
}

std::shared_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
  // A zero edge still gets some thickness: size (2, 1, 0) at scale 1 gives half extents (1, 0.5,
  // 0.0001), so the margin below becomes 0.00002.
  const Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
  auto box = std::shared_ptr<btBoxShape>(new btBoxShape(detail::ToBt(half)));
  // Bullet keeps its margin inside the box; a thin box needs a thinner one.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace engine
