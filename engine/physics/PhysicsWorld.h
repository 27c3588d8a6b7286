#pragma once

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btTransform;

namespace engine {

class Collider;
class Joint;
class Rigidbody;
namespace detail {
struct Proxy;
}

// The per-engine Bullet world behind the physics components (Engine::Service). It steps after
// every FixedUpdate, keeps transforms and Bullet objects in step both ways, builds the
// trigger and collision events from Bullet's contact manifolds and delivers them.
class PhysicsWorld {
 public:
  // How far ahead the broadphase stretches a moving object's bounds, in its own half extents:
  // bounds that lead the motion are rebuilt far less often than ones that only just fit.
  static constexpr float kBroadphasePrediction = 0.5f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, made on first use; nullptr without an engine.
  static PhysicsWorld* Current();

  // One fixed step of dt seconds: transforms in, forces, simulation, transforms out, events.
  void Step(float dt);
  // Brings every pending change (membership, shapes, transforms) into Bullet now.
  void SyncTransforms();

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool triggers,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, bool triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                  bool triggers, RaycastHit* hit);
  bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   float maxDistance, int layerMask, bool triggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask, bool triggers);

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  // The matrix new worlds start from; false (with a warning) for layers outside 0..31.
  static bool SetDefaultIgnore(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool LayersCollide(int layer1, int layer2) const;
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  btDiscreteDynamicsWorld& bullet() { return *world_; }
  std::int64_t stepCount() const { return stepCount_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  struct EventPair;

  // Membership, called by the components as they are enabled, disabled and changed.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Invalidate(Collider& collider);
  void MaterialChanged(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Invalidate(Rigidbody& body);
  void Add(Joint& joint);
  void Remove(Joint& joint);
  void Invalidate(Joint& joint);
  // The body moved through its own API (teleport).
  void BodyPlaced(Rigidbody& body);

  // Rebuilds what changed in shape or membership.
  void Flush();
  void RebuildCollider(Collider& collider);
  void RebuildBody(Rigidbody& body);
  void RebuildJoint(Joint& joint);
  void DetachFromOwner(Collider& collider);
  void RemoveOwnObject(Collider& collider);
  void TakeBodyOut(Rigidbody& body);
  void AddObject(btCollisionObject& object);
  void RemoveObject(btCollisionObject& object);
  void Readd(btCollisionObject& object);
  // A body without a solid collider touches nothing and no query sees it: it keeps no place in
  // the broadphase, which then never moves or tests it.
  void LeaveBroadphase(btRigidBody& body);
  void DropJointsOf(Rigidbody& body);
  // Takes the joint's constraint out of Bullet and lets its bodies collide again.
  void ReleaseConstraint(Joint& joint);
  Rigidbody* ResolveOwner(const Collider& collider) const;
  // Members sit in the world's lists by index, so that leaving one is a swap with the last.
  template <class T> void Enlist(std::vector<T*>& list, T& member);
  template <class T> void Delist(std::vector<T*>& list, T& member);
  // Colliders and bodies wait in a stale list, at most once, until the next flush.
  template <class T> void Enqueue(std::vector<T*>& stale, T& member);
  template <class T> void Dequeue(std::vector<T*>& stale, T& member);

  // Transforms into Bullet: bodies before every step and query batch, static colliders once a
  // frame.
  void SyncBodies();
  void SyncStatics();
  void PrepareQuery();
  void PlaceFollowers(Rigidbody& body);
  void PlaceOwnObject(Collider& collider);
  // Puts the body where its transform is; a teleport derives no velocity even when kinematic.
  void PlaceBody(Rigidbody& body, bool teleport);
  // Transforms out of Bullet after a step.
  void WriteBodies();

  void BuildEvents();
  void DeliverEvents();

  bool Passes(const Collider& collider, int layerMask, bool triggers) const;
  bool ConvexSweep(const btConvexShape& shape, const btTransform& from, const Vector3& direction, float maxDistance,
                   int layerMask, bool triggers, RaycastHit* hit);

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;
  std::vector<Collider*> staleColliders_;
  std::vector<Rigidbody*> staleBodies_;
  bool jointsStale_ = false;

  std::array<std::uint32_t, 32> ignoredLayers_{};  // bit j of row i: layers i and j ignore each other
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = true;
  bool aabbsDeferred_ = false;  // inside Step, before the simulation recomputes all bounds
  int syncedFrame_ = -1;      // frame whose static transforms were last read
  std::int64_t syncedStep_ = -1;  // step whose body transforms were last read by a query
  std::int64_t stepCount_ = 0;

  std::vector<EventPair> touching_;  // touching pairs after the last step, sorted by key
  std::vector<EventPair> current_;
  std::vector<EventPair> exited_;  // pairs that stopped touching in the last step
  struct PendingEvent;
  std::vector<PendingEvent> events_;
};

}  // namespace engine
