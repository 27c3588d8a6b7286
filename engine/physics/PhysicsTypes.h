#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class ForceMode {
  Force,           // continuous, scaled by mass (newtons)
  Acceleration,    // continuous, ignores mass
  Impulse,         // instant, scaled by mass
  VelocityChange,  // instant, ignores mass
};

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Axes a rigid body may not move or turn along (world axes), combined with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

// One hit of a ray or sweep. The references read as empty once their objects are destroyed.
struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's attached rigid body, empty when it has none

  // The rigid body's transform when the collider has one, else the collider's; nullptr when
  // the collider is gone.
  Transform* transform() const;
};

// A point where two colliders touch, seen from the object receiving the event: the normal
// points from the other collider toward this one. The collider pointers are valid during the
// callback that received them.
struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What an OnCollisionEnter / Stay / Exit receives: the other side of the contact.
struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // its attached rigid body, empty when it has none
  // Velocity of the other object relative to this one at the first contact point.
  Vector3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // empty in OnCollisionExit

  GameObject* gameObject() const;  // the other collider's object
  Transform* transform() const;    // the other rigid body's transform, else the collider's
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
