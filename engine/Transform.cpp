/*
 * Stores each object's pose relative to its parent and derives world values on demand. Local
 * setters write a field and mark the affected caches stale through the subtree; a later read
 * rebuilds them, pulling fresh values from the ancestors first. World setters convert their
 * argument into the parent's space and end in the local setters. Reading a world value may
 * therefore write the mutable caches, even through a const Transform. Changing the parent itself
 * is handed to World::Reparent.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {
namespace {

// A parent scale of zero cannot be divided out, so the value is kept as it is: 6 by 2 gives 3, 6
// by 0 gives 6.
float SafeRatio(float value, float by) { return by == 0.0f ? value : value / by; }

// Depth-first match of parts from index on, which must be a valid index. When several siblings
// share a name and the first lacks the rest of the path, the search goes on with the next one.
Transform* FindBelow(const Transform& from, const std::vector<std::string_view>& parts, std::size_t index) {
  for (Transform* child : from.children()) {
    if (child->gameObject().name() != parts[index]) continue;
    if (index + 1 == parts.size()) return child;
    if (Transform* found = FindBelow(*child, parts, index + 1)) return found;
  }
  return nullptr;
}

}  // namespace

Transform::Transform() = default;

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the object itself, so this refuses self-parenting too. A cycle would keep the
  // parent walks in root() and IsChildOf from ending.
  if (parent && parent->IsChildOf(*this)) {
    Log::Warning("Transform::SetParent: '" + gameObject().name() + "' cannot become a child of itself or of its own child");
    return;
  }
  if (worldPositionStays) {
    // The world pose must be captured while the old parent is still linked and before any local
    // value is overwritten.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPosition);
      // World rotation is parent times local, so local is the parent's inverse times world.
      localRotation_ = glm::normalize(engine::Inverse(parent->rotation()) * worldRotation);
      // Scale is matched per axis: a world scale of 6 under a parent scale of 3 becomes a local 2.
      const Vector3 parentScale = parent->lossyScale();
      localScale_ = {SafeRatio(worldScale.x, parentScale.x), SafeRatio(worldScale.y, parentScale.y),
                     SafeRatio(worldScale.z, parentScale.z)};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
    // The fields above were written without the setters, so the stale marks must be set here.
    Invalidate(kAllStale);
  }
  World::Current().Reparent(*this, parent);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Children take their index from the parent's list and root objects from their scene's root list.
// A root gives 0 when there is no world or scene record, or when it is not listed.
int Transform::GetSiblingIndex() const {
  if (parent_) {
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  const World* world = World::CurrentOrNull();
  const SceneRecord* record = world ? world->FindScene(gameObject().sceneHandle_) : nullptr;
  if (!record) return 0;
  const auto it = std::find(record->roots.begin(), record->roots.end(), &gameObject());
  return it == record->roots.end() ? 0 : static_cast<int>(it - record->roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  AssertMainThreadInDebug("Transform::SetSiblingIndex");
  const auto move = [index](auto& list, auto* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the index counts positions among the other items: moving A to 1
    // in A, B, C gives B, A, C. Any larger index lands at the end, which SetAsLastSibling relies
    // on.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else if (SceneRecord* record = World::Current().FindScene(gameObject().sceneHandle_)) {
    move(record->roots, &gameObject());
  }
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetAsLastSibling() {
  SetSiblingIndex(std::numeric_limits<int>::max());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view nameOrPath) const {
  const std::vector<std::string_view> parts = ObjectPath::Split(nameOrPath);
  // FindBelow reads parts[index] at once, so an empty path must stop here.
  if (parts.empty()) return nullptr;
  return FindBelow(*this, parts, 0);
}

void Transform::DetachChildren() {
  // Walks a copy because children_ is expected to change as each child leaves.
  const std::vector<Transform*> children = children_;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

void Transform::SetLocalPosition(const Vector3& p) {
  AssertMainThreadInDebug("Transform::SetLocalPosition");
  localPosition_ = p;
  // Moving affects neither world rotation nor world scale, so those caches stay valid here and
  // below.
  Invalidate(kMatrixStale);
}

void Transform::SetLocalRotation(const Quaternion& q) {
  AssertMainThreadInDebug("Transform::SetLocalRotation");
  // Normalizing on every write keeps repeated turns from drifting away from unit length.
  localRotation_ = glm::normalize(q);
  Invalidate(kMatrixStale | kRotationStale);
}

void Transform::SetLocalScale(const Vector3& s) {
  AssertMainThreadInDebug("Transform::SetLocalScale");
  localScale_ = s;
  // World rotation is built from rotations alone, so a scale change leaves it valid.
  Invalidate(kMatrixStale | kScaleStale);
}

Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

void Transform::Invalidate(unsigned char what) {
  // Stops early because bits stale here are already stale in the whole subtree, so repeated moves
  // with no read between them stay cheap. If only some of the requested bits are set, the walk
  // still goes down.
  if ((stale_ & what) == what) return;
  stale_ = static_cast<unsigned char>(stale_ | what);
  for (Transform* child : children_) child->Invalidate(what);
}

const glm::mat4& Transform::WorldMatrix() const {
  if (stale_ & kMatrixStale) {
    // Translation times rotation times scale: a point is scaled first, then rotated, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    // The parent is refreshed by this call before the stale bit here is cleared. That order keeps
    // the rule Invalidate depends on: no fresh value below a stale one.
    worldMatrix_ = parent_ ? parent_->WorldMatrix() * local : local;
    stale_ = static_cast<unsigned char>(stale_ & ~kMatrixStale);
  }
  return worldMatrix_;
}

const Quaternion& Transform::WorldRotation() const {
  if (stale_ & kRotationStale) {
    worldRotation_ = parent_ ? glm::normalize(parent_->WorldRotation() * localRotation_) : localRotation_;
    stale_ = static_cast<unsigned char>(stale_ & ~kRotationStale);
  }
  return worldRotation_;
}

const Vector3& Transform::WorldScale() const {
  if (stale_ & kScaleStale) {
    // A plain per-axis product that ignores rotations between the levels.
    worldScale_ = parent_ ? parent_->WorldScale() * localScale_ : localScale_;
    stale_ = static_cast<unsigned char>(stale_ & ~kScaleStale);
  }
  return worldScale_;
}

// Goes through the parent's matrix, so reading a position after a move does not rebuild this
// object's own matrix.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const { return parent_ ? WorldRotation() : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? engine::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

Vector3 Transform::lossyScale() const { return parent_ ? WorldScale() : localScale_; }

// Both conversions depend on the parent alone, so neither call disturbs the result of the other.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const { return engine::Rotate(rotation(), Vec3::Forward); }
Vector3 Transform::right() const { return engine::Rotate(rotation(), Vec3::Right); }
Vector3 Transform::up() const { return engine::Rotate(rotation(), Vec3::Up); }
void Transform::SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

// The w of 1 applies the translation; TransformVector uses 0 to leave it out, and
// TransformDirection applies rotation alone. For an unrotated object at (5,0,0) with scale 2,
// (1,0,0) becomes (7,0,0) as a point, (2,0,0) as a vector and (1,0,0) as a direction.
Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return engine::Rotate(rotation(), local); }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return engine::Rotate(engine::Inverse(rotation()), world);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // A Self delta is rotated but not scaled, so its length is in world units.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion turn = Euler(eulerDegrees);
  // Multiplying the turn on the right rotates about the object's own axes; on the left, about the
  // world axes.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  const Quaternion turn = AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = AngleAxis(degrees, axis);
  // Turns the offset from the pivot, then the object by the same amount. Half a turn about up
  // around (1,0,0) takes (3,0,0) to (-1,0,0).
  SetPosition(point + engine::Rotate(turn, position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 direction = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left unchanged.
  if (SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

glm::mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

// Inverted anew on each call and not cached, so keep the result when converting many points.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

}  // namespace engine
