#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string_view>
#include <vector>

namespace engine {

// Position, rotation and scale of an object relative to its parent, and its place in the
// hierarchy (ordered children). Always the first component of its object.
class Transform final : public Component {
 public:
  Transform();

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // A direct child by name, or a path of names below this one ("lock/lblRequiredLVL");
  // inactive children included.
  Transform* Find(std::string_view nameOrPath) const;
  // Unparents every child (the whole subtree moves with them), inactive ones too.
  void DetachChildren();

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& forward);

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;

  enum class Space { Self, World };
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::Up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::Up);

  // Local-to-world matrix (column vectors, glm layout).
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class World;
  // World values are read far more often than a transform moves, so each is kept until a change
  // here or above makes it stale. A stale value here implies the same value is stale below.
  enum : unsigned char { kMatrixStale = 1, kRotationStale = 2, kScaleStale = 4, kAllStale = 7 };
  void Invalidate(unsigned char what);
  const glm::mat4& WorldMatrix() const;
  const Quaternion& WorldRotation() const;
  const Vector3& WorldScale() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable unsigned char stale_ = kAllStale;
};

}  // namespace engine
