#pragma once

// Bullet-side records of the physics components, kept out of the public headers.

#include "engine/Math.h"

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

namespace detail {

// What a Bullet collision object stands for; stored as its user pointer.
struct Proxy {
  Collider* collider = nullptr;  // a collider with an object of its own
  Rigidbody* body = nullptr;     // the body itself (isBody), or the body a follower rides on
  bool isBody = false;
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;  // the body (or the one ridden on) is simulated, not kinematic
  bool empty = false;    // a body with no solid collider: it touches nothing
  Collider* materialSource = nullptr;
  const std::vector<Collider*>* solids = nullptr;  // a body's colliders, in child order
  bool compound = false;                           // a body whose shape has one child per collider

  // The collider behind a hit or contact on this object (child index of a compound body).
  Collider* ColliderAt(int childIndex) const {
    if (!isBody) return collider;
    if (!solids || solids->empty()) return nullptr;
    if (!compound || childIndex < 0 || childIndex >= static_cast<int>(solids->size())) return solids->front();
    return (*solids)[static_cast<std::size_t>(childIndex)];
  }
};

struct ColliderState {
  PhysicsWorld* world = nullptr;  // set while the collider takes part
  std::size_t index = 0;          // in the world's collider list
  bool queued = false;            // waiting in the world's list of colliders to rebuild
  Rigidbody* owner = nullptr;     // the body it belongs to, after the last rebuild
  bool solidChild = false;        // part of the owner's own shape
  std::shared_ptr<btCollisionShape> shape;
  Vector3 shapeScale{0.0f};
  bool shapeStale = true;
  // Its own Bullet object: a static collider, or a trigger or mesh riding on a body.
  std::unique_ptr<btCollisionObject> object;
  Proxy proxy;
  Vector3 lastPosition{0.0f};
  Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The shape of a body without a solid collider. Such a body touches nothing and no query sees
// it: the world takes it out of the broadphase as soon as it is added, and until then its
// bounds stay parked far outside any scene, each body on a spot of its own, so that it pairs
// with nothing.
class ParkedShape final : public btEmptyShape {
 public:
  ParkedShape() {
    static std::atomic<unsigned> next{0};
    const unsigned n = next.fetch_add(1, std::memory_order_relaxed) % (1000u * 1000u);
    spot_ = btVector3(btScalar(4.0e6) + btScalar(n % 1000u) * 8, btScalar(4.0e6),
                      btScalar(4.0e6) + btScalar(n / 1000u) * 8);
  }
  void getAabb(const btTransform& /*frame*/, btVector3& aabbMin, btVector3& aabbMax) const override {
    aabbMin = spot_;
    aabbMax = spot_ + btVector3(1, 1, 1);
  }

 private:
  btVector3 spot_;
};

struct BodyState {
  ParkedShape emptyShape;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  PhysicsWorld* world = nullptr;
  std::size_t index = 0;
  bool queued = false;
  bool inWorld = false;
  std::vector<Collider*> solids;     // the body's own shape, in child order
  std::vector<Collider*> followers;  // triggers and meshes that ride on it
  Vector3 com{0.0f};                 // centre of mass in the object's rotated frame, world units
  Vector3 lastPosition{0.0f};        // object pose last read from or written to the transform
  Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  btVector3 linearBeforeStep{0, 0, 0};  // velocities the last step started from
  btVector3 angularBeforeStep{0, 0, 0};
  std::optional<Vector3> movePosition;
  std::optional<Quaternion> moveRotation;
  Proxy proxy;
};

struct JointState {
  PhysicsWorld* world = nullptr;
  std::size_t index = 0;
  bool stale = true;  // rebuild the constraint before the next step
  std::unique_ptr<btTypedConstraint> constraint;
  btRigidBody* ignoredA = nullptr;  // pair whose collision check the joint switched off
  btRigidBody* ignoredB = nullptr;
};

}  // namespace detail
}  // namespace engine
