/*
 * Keeps Bullet in step with colliders, bodies and joints, runs the simulation, turns contacts into
 * callbacks and answers ray, sweep and overlap queries. Add and Invalidate only queue work; Flush
 * rebuilds colliders, then bodies, then joints before a step or query needs them. Each Bullet
 * object built here carries a Proxy as its user pointer, through which pair filtering, surface
 * values, events and queries find the component. Step reads transforms in, simulates, writes poses
 * back, then builds and delivers events. The last noted pose of an object tells outside moves from
 * the world's own.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::Proxy;
using detail::ToBt;
using detail::ToGlm;

namespace {

// Contact points closer than this count as touching (Bullet keeps points a little apart).
constexpr float kTouchDistance = 0.01f;
// Rays and sweeps of unbounded length are clipped here.
constexpr float kMaxQueryDistance = 1.0e5f;

// Relies on nothing but a Proxy being stored as user pointer. An object without one, such as the
// probe of OverlapSphere, gives nullptr, so callers have to check.
const Proxy* ProxyOf(const btCollisionObject* object) {
  return object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
}

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// Compares the squared distance, so 1e-12 means a move of more than one millionth of a unit.
bool Differs(const Vector3& a, const Vector3& b) { return glm::dot(a - b, a - b) > 1e-12f; }
// The absolute value makes q and -q equal, as both stand for the same rotation. The limit lets
// differences up to roughly a thousandth of a radian count as no turn.
bool Differs(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) < 1.0f - 1e-7f; }

// Number of ancestors: 0 for a root, 1 for its child. WriteBodies sorts by it.
int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// The returned reference belongs to the source collider's material or to the static fallback, so
// it is meant for immediate use. A body without solids has no source and gets the default values.
const PhysicMaterial& MaterialOf(const Proxy& proxy) {
  static const PhysicMaterial fallback;
  if (proxy.materialSource && proxy.materialSource->material()) return *proxy.materialSource->material();
  return fallback;
}

// Bullet combines surface values through these process-wide hooks; objects that are not ours
// keep Bullet's own rule.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const Proxy* pa = ProxyOf(a);
  const Proxy* pb = ProxyOf(b);
  if (!pa || !pb) return std::clamp(a->getFriction() * b->getFriction(), btScalar(-10), btScalar(10));
  const PhysicMaterial& ma = MaterialOf(*pa);
  const PhysicMaterial& mb = MaterialOf(*pb);
  return PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const Proxy* pa = ProxyOf(a);
  const Proxy* pb = ProxyOf(b);
  if (!pa || !pb) return a->getRestitution() * b->getRestitution();
  const PhysicMaterial& ma = MaterialOf(*pa);
  const PhysicMaterial& mb = MaterialOf(*pb);
  return PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
}

// Which pairs the broadphase keeps: the layer matrix, nothing within one body, and only pairs
// that can matter: a trigger needs a body on one side, a contact a simulated body.
bool PairAllowed(const PhysicsWorld& world, const Proxy* a, const Proxy* b) {
  // A proxy's body is set both for the body itself and for the followers riding on it. The
  // equality test below therefore rejects follower against body and follower against follower as
  // well.
  if (!a || !b || a->empty || b->empty) return false;
  if (a->body && a->body == b->body) return false;
  if (!world.LayersCollide(a->layer, b->layer)) return false;
  // Two static colliders never pair, even when one is a trigger. A static trigger and a kinematic
  // body do, since the kinematic side has a body.
  if (a->trigger || b->trigger) return a->body || b->body;
  // Two kinematic bodies, or a kinematic and a static collider, form no pair and so raise no
  // collision events. A mesh riding on a simulated body counts as dynamic here.
  return a->dynamic || b->dynamic;
}

// Asked by Bullet when two bounds begin to overlap, not again while they stay that way. Whoever
// changes a layer or proxy flag must therefore drop the affected pairs or send the object through
// Readd.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return PairAllowed(world_, ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                       ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
  }

 private:
  const PhysicsWorld& world_;
};

// Purges live pairs after the layer matrix became stricter. Returning true tells the pair cache to
// delete the pair, hence the negated test.
class PairRemover final : public btOverlapCallback {
 public:
  explicit PairRemover(const PhysicsWorld& world) : world_(world) {}
  bool processOverlap(btBroadphasePair& pair) override {
    return !PairAllowed(world_, ProxyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)),
                        ProxyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)));
  }

 private:
  const PhysicsWorld& world_;
};

// Bodies without a broadphase place (those without a solid collider) have no bounds to keep.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      // The handle is null after LeaveBroadphase, and updateSingleAabb would pass that null handle
      // on to the broadphase.
      if (object->getBroadphaseHandle() != nullptr && (m_forceUpdateAllAabbs || object->isActive()))
        updateSingleAabb(object);
    }
  }
};

// World frame of a collider's shape: the object's pose moved to the (scaled) collider centre.
btTransform ColliderFrame(const Pose& pose, const Vector3& scale, const Vector3& center) {
  // The centre is scaled before it is rotated: with centre (0, 1, 0), scale 2 and no rotation the
  // shape sits at (0, 2, 0) from the object.
  return ToBt(pose.position + pose.rotation * (center * scale), pose.rotation);
}

// World frame of a body: Bullet places it at its centre of mass.
btTransform BodyFrame(const Pose& pose, const Vector3& com) {
  // WriteBodies does the reverse, subtracting the rotated offset from Bullet's origin; the two
  // must stay in agreement or bodies would drift at each step.
  return ToBt(pose.position + pose.rotation * com, pose.rotation);
}

// The object pose last read from or written to the transform (ColliderState or BodyState).
template <class State>
void NotePose(State& state, const Pose& pose) {
  state.lastPosition = pose.position;
  state.lastRotation = pose.rotation;
}

// The surface values Bullet falls back on for this object; its proxy must be set.
void ApplyMaterial(btCollisionObject& object) {
  const PhysicMaterial& m = MaterialOf(*ProxyOf(&object));
  object.setFriction(m.dynamicFriction);
  object.setRestitution(m.bounciness);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Events

struct PhysicsWorld::EventPair {
  // BuildEvents puts the collider with the lower instance id in a, so a pair of colliders has one
  // key whichever way round Bullet reports it. The ids are copied because the pair outlives the
  // step and has to be compared even after a collider was destroyed.
  Collider* a = nullptr;  // identity only; read through the refs
  Collider* b = nullptr;
  std::uint64_t idA = 0;
  std::uint64_t idB = 0;
  bool trigger = false;
  // Whether a component may handle its events; a pair nobody hears keeps only its key and
  // references, so that a listener added later still tells Enter from Stay.
  bool heard = false;
  Ref<Collider> refA;
  Ref<Collider> refB;
  Ref<Rigidbody> bodyA;
  Ref<Rigidbody> bodyB;
  std::vector<ContactPoint> contacts;  // seen from a
  Vector3 relativeVelocity{0.0f};      // of b relative to a

  bool operator<(const EventPair& o) const {
    if (trigger != o.trigger) return trigger;  // triggers first
    if (idA != o.idA) return idA < o.idA;
    return idB < o.idB;
  }
  // Ids decide, not pointers: a new collider could be allocated at the address of a destroyed one
  // and would then pass for the old partner.
  bool SameKey(const EventPair& o) const { return trigger == o.trigger && idA == o.idA && idB == o.idB; }
};

// Holds an index rather than a pointer because the vectors still grow while events are collected.
// The Enter and Stay indices are taken in current_ and fit touching_ only after BuildEvents has
// swapped the two.
struct PhysicsWorld::PendingEvent {
  enum class Kind { Enter, Stay, Exit } kind;
  std::size_t index;  // in touching_ (Enter, Stay) or exited_ (Exit)
};

// ---------------------------------------------------------------------------------------------
// Life

namespace {

// Row i has bit j set when layers i and j ignore each other. Created on first use with all bits
// clear, so that start-up code may fill it before any world exists.
std::array<std::uint32_t, 32>& DefaultIgnoredLayers() {
  static std::array<std::uint32_t, 32> rows{};
  return rows;
}

bool ValidLayers(int layer1, int layer2) {
  if (layer1 >= 0 && layer1 <= 31 && layer2 >= 0 && layer2 <= 31) return true;
  Log::Warning("IgnoreLayerCollision: layers must be 0..31, not " + std::to_string(layer1) + " and " +
               std::to_string(layer2));
  return false;
}

}  // namespace

// Changes the template that the constructor copies; a world that already exists keeps its own
// matrix. Both rows are written to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 5
// and row 5 gets bit 3. Returns false, after a warning, when a layer is out of range.
bool PhysicsWorld::SetDefaultIgnore(int layer1, int layer2, bool ignore) {
  if (!ValidLayers(layer1, layer2)) return false;
  auto& rows = DefaultIgnoredLayers();
  const std::uint32_t bit1 = 1u << layer1;
  const std::uint32_t bit2 = 1u << layer2;
  if (ignore) {
    rows[static_cast<std::size_t>(layer1)] |= bit2;
    rows[static_cast<std::size_t>(layer2)] |= bit1;
  } else {
    rows[static_cast<std::size_t>(layer1)] &= ~bit2;
    rows[static_cast<std::size_t>(layer2)] &= ~bit1;
  }
  return true;
}

// Each Bullet part keeps bare pointers to the ones passed to it, so configuration, dispatcher,
// broadphase and solver are made before the world and must outlive it.
PhysicsWorld::PhysicsWorld() : ignoredLayers_(DefaultIgnoredLayers()) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  broadphase->setVelocityPrediction(kBroadphasePrediction);
  broadphase_ = std::move(broadphase);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
  world_->setGravity(ToBt(gravity_));
  world_->setForceUpdateAllAabbs(true);  // Step leaves the bounds of what it moved to the simulation
  // Installed before any object is added, as pairs are filtered when they form.
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // These hooks are shared by the whole process, which is why the functions use nothing but the
  // two objects passed to them and no world.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  if (Engine::HasCurrent())
    Engine::Current().AddFixedStepHook([this] { Step(Time::fixedDeltaTime()); });
}

// Constraints go first because they refer to the rigid bodies of the components. Each component
// then loses its Bullet place and its world pointer; the latter makes later Remove and Invalidate
// calls for colliders and bodies return early.
PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (they should not) must not reach back into it.
  for (Joint* joint : joints_) {
    ReleaseConstraint(*joint);
    joint->state_->world = nullptr;
  }
  for (Collider* collider : colliders_) {
    ColliderState& s = *collider->state_;
    RemoveOwnObject(*collider);
    s.owner = nullptr;
    s.world = nullptr;
  }
  for (Rigidbody* body : bodies_) {
    BodyState& s = *body->state_;
    TakeBodyOut(*body);
    s.solids.clear();
    s.followers.clear();
    s.world = nullptr;
  }
}

// Gives nullptr when no engine is current, so callers have to check before use.
PhysicsWorld* PhysicsWorld::Current() {
  return Engine::HasCurrent() ? &Engine::Current().Service<PhysicsWorld>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Membership

template <class T>
void PhysicsWorld::Enlist(std::vector<T*>& list, T& member) {
  // The index stored here is what lets Delist find the member without a search.
  auto& s = *member.state_;
  s.world = this;
  s.index = list.size();
  list.push_back(&member);
}

// Removes in constant time by moving the last member into the gap: taking A out of [A, B, C]
// leaves [C, B], with C's index set to 0. Order is lost, so nothing may depend on the order of
// these lists. The member must be in the list; when it is itself the last one, the assignments
// change nothing.
template <class T>
void PhysicsWorld::Delist(std::vector<T*>& list, T& member) {
  auto& s = *member.state_;
  T* last = list.back();
  list[s.index] = last;
  last->state_->index = s.index;
  list.pop_back();
  s.world = nullptr;
}

template <class T>
void PhysicsWorld::Enqueue(std::vector<T*>& stale, T& member) {
  auto& s = *member.state_;
  // Members of no world or of another one are ignored, and the flag keeps a member from being
  // queued twice however often it changes before the next Flush.
  if (s.world != this || s.queued) return;
  s.queued = true;
  stale.push_back(&member);
}

// Must run before a member leaves the world, or the stale list would keep a pointer to a component
// that may be destroyed before the next Flush.
template <class T>
void PhysicsWorld::Dequeue(std::vector<T*>& stale, T& member) {
  auto& s = *member.state_;
  if (s.queued) std::erase(stale, &member);
  s.queued = false;
}

// Only lists and queues the collider. Its shape and Bullet object are made by the next Flush,
// which also finds out which body it belongs to. Adding it a second time does nothing.
void PhysicsWorld::Add(Collider& collider) {
  if (collider.state_->world) return;
  Enlist(colliders_, collider);
  Invalidate(collider);
}

// Clears away every pointer to the collider at once, not at the next Flush, since it may be
// destroyed right after. Detaching comes first because the owner's shape may still contain this
// collider's shape.
void PhysicsWorld::Remove(Collider& collider) {
  if (collider.state_->world != this) return;
  DetachFromOwner(collider);
  RemoveOwnObject(collider);
  Dequeue(staleColliders_, collider);
  Delist(colliders_, collider);
}

void PhysicsWorld::Invalidate(Collider& collider) { Enqueue(staleColliders_, collider); }

void PhysicsWorld::MaterialChanged(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (s.world != this) return;
  btCollisionObject* object = s.object.get();
  // A collider inside a body's shape has no object of its own. It affects the body's surface only
  // if it is the body's material source, the solid with the lowest instance id; a new material on
  // another solid changes nothing.
  if (!object && s.owner && s.owner->state_->proxy.materialSource == &collider) object = s.owner->state_->rb.get();
  if (!object) return;
  ApplyMaterial(*object);
  // Bullet computes a contact's surface values when the point is made; refresh the live ones.
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    if (manifold->getBody0() != object && manifold->getBody1() != object) continue;
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      btManifoldPoint& point = manifold->getContactPoint(j);
      point.m_combinedFriction = CombinedFriction(manifold->getBody0(), manifold->getBody1());
      point.m_combinedRestitution = CombinedRestitution(manifold->getBody0(), manifold->getBody1());
    }
  }
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.state_->world) return;
  Enlist(bodies_, body);
  // The body is built in the next Flush. Requeuing the colliders below makes each look for its
  // owner again, so one that was static or belonged to a body further up can move over to this
  // one.
  Invalidate(body);
  // Colliders below may now belong to this body.
  for (Collider* collider : body.gameObject().GetComponentsInChildren<Collider>(true))
    if (collider->state_->world == this) Invalidate(*collider);
  // A joint that could not be built while this body was absent gets another try. All joints are
  // marked, as RebuildJoint works out which bodies each one needs.
  jointsStale_ = true;
  for (Joint* joint : joints_) joint->state_->stale = true;
}

// Undoes everything that points at the body, in order: constraints while its rigid body still
// exists, then its place in the world, then its colliders. Those are queued again, so the next
// Flush gives them to a body further up or makes them static.
void PhysicsWorld::Remove(Rigidbody& body) {
  BodyState& s = *body.state_;
  if (s.world != this) return;
  DropJointsOf(body);
  TakeBodyOut(body);
  for (Collider* collider : s.followers) {
    // A follower's object was flagged as kinematic and its proxy names this body, so it is dropped
    // here rather than reused.
    RemoveOwnObject(*collider);
    collider->state_->owner = nullptr;
    Invalidate(*collider);
  }
  for (Collider* collider : s.solids) {
    collider->state_->owner = nullptr;
    collider->state_->solidChild = false;
    Invalidate(*collider);
  }
  s.followers.clear();
  s.solids.clear();
  Dequeue(staleBodies_, body);
  Delist(bodies_, body);
}

void PhysicsWorld::Invalidate(Rigidbody& body) { Enqueue(staleBodies_, body); }

void PhysicsWorld::Add(Joint& joint) {
  if (joint.state_->world) return;
  Enlist(joints_, joint);
  Invalidate(joint);
}

// Needs no dequeuing: joints have no stale list, only a flag each and jointsStale_ for the world.
void PhysicsWorld::Remove(Joint& joint) {
  if (joint.state_->world != this) return;
  ReleaseConstraint(joint);
  Delist(joints_, joint);
}

// The flag on the joint says what to rebuild, the one on the world that Flush has to look at all.
void PhysicsWorld::Invalidate(Joint& joint) {
  joint.state_->stale = true;
  jointsStale_ = true;
}

// Looks at the collision exceptions as well as the constraint, since both hold a pointer to the
// rigid body. The joints stay listed and stale, so they are built again should the body return.
void PhysicsWorld::DropJointsOf(Rigidbody& body) {
  btRigidBody* rb = body.state_->rb.get();
  for (Joint* joint : joints_) {
    auto& s = *joint->state_;
    const bool uses = (s.constraint && (&s.constraint->getRigidBodyA() == rb || &s.constraint->getRigidBodyB() == rb)) ||
                      s.ignoredA == rb || s.ignoredB == rb;
    if (!uses) continue;
    ReleaseConstraint(*joint);
    s.stale = true;
    jointsStale_ = true;
  }
}

// Returns the joint to the unbuilt state and can be called repeatedly. The exceptions are lifted
// on both bodies, which must still exist; that is why DropJointsOf runs before a body goes away.
void PhysicsWorld::ReleaseConstraint(Joint& joint) {
  auto& s = *joint.state_;
  if (s.constraint) world_->removeConstraint(s.constraint.get());
  s.constraint.reset();
  if (s.ignoredA && s.ignoredB) {
    s.ignoredA->setIgnoreCollisionCheck(s.ignoredB, false);
    s.ignoredB->setIgnoreCollisionCheck(s.ignoredA, false);
  }
  s.ignoredA = s.ignoredB = nullptr;
}

// Walks from the collider's own object towards the root and takes the nearest body taking part in
// this world. One that is not enlisted here is skipped, so the collider falls through to the next
// body above. A nullptr result means the collider is static.
Rigidbody* PhysicsWorld::ResolveOwner(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>())
      if (body->state_->world == this) return body;
  return nullptr;
}

// Takes the collider out of whichever of the owner's two lists it is in. A solid child forces the
// body's shape to be torn down and queued for rebuilding, while a follower has its own object,
// which the caller deals with.
void PhysicsWorld::DetachFromOwner(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (!s.owner) return;
  BodyState& b = *s.owner->state_;
  if (s.solidChild) {
    std::erase(b.solids, &collider);
    TakeBodyOut(*s.owner);  // its shape held this collider's
    Invalidate(*s.owner);
  } else {
    std::erase(b.followers, &collider);
  }
  s.owner = nullptr;
  s.solidChild = false;
}

void PhysicsWorld::RemoveOwnObject(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (!s.object) return;
  RemoveObject(*s.object);
  s.object.reset();
}

// Leaves the body without a place in the world until RebuildBody runs, so callers that want it
// back have to invalidate it. The empty shape is set before the compound is freed, so the rigid
// body is never left with a pointer to a deleted shape.
void PhysicsWorld::TakeBodyOut(Rigidbody& body) {
  BodyState& s = *body.state_;
  if (s.inWorld) world_->removeRigidBody(s.rb.get());
  s.inWorld = false;
  s.rb->setCollisionShape(&s.emptyShape);
  s.compound.reset();
  s.proxy.compound = false;
}

void PhysicsWorld::AddObject(btCollisionObject& object) {
  // The groups are left wide open because PairFilter makes the decision.
  world_->addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) { world_->removeCollisionObject(&object); }

// The body stays in the dynamics world, so it still moves and can carry joints, but it collides
// with nothing and no query finds it. Its pairs are cleaned before the proxy is destroyed, since
// they refer to it, and the null handle is what later code checks.
void PhysicsWorld::LeaveBroadphase(btRigidBody& body) {
  btBroadphaseProxy* proxy = body.getBroadphaseHandle();
  if (proxy == nullptr) return;
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  broadphase_->destroyProxy(proxy, dispatcher_.get());
  body.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::Readd(btCollisionObject& object) {
  // Pairs are filtered when they form; going out and back in filters them again.
  if (btRigidBody* rb = btRigidBody::upcast(&object)) {
    world_->removeRigidBody(rb);
    world_->addRigidBody(rb);
    const Proxy* proxy = ProxyOf(rb);
    // Adding the body gave it a broadphase place again, which an empty body must not keep.
    if (proxy != nullptr && proxy->empty) LeaveBroadphase(*rb);
  } else {
    RemoveObject(object);
    AddObject(object);
  }
}

// ---------------------------------------------------------------------------------------------
// Rebuilding

void PhysicsWorld::Flush() {
  // A collider can queue its new body and a body its colliders; go round until all is built.
  while (!staleColliders_.empty() || !staleBodies_.empty()) {
    // The list is swapped out because rebuilding may queue further members, which would upset a
    // loop over the live vector. Bodies are taken after the colliders, so a body queued by one of
    // its colliders is built in the same round.
    std::vector<Collider*> colliders = std::exchange(staleColliders_, {});
    for (Collider* collider : colliders) {
      // Cleared before the rebuild so that the member can be queued again from within it.
      collider->state_->queued = false;
      RebuildCollider(*collider);
    }
    std::vector<Rigidbody*> bodies = std::exchange(staleBodies_, {});
    for (Rigidbody* body : bodies) {
      body->state_->queued = false;
      RebuildBody(*body);
    }
  }
  // Joints come last because a constraint needs both rigid bodies already in the world.
  // RebuildBody marks joints stale, so this also covers bodies built just above.
  if (jointsStale_) {
    jointsStale_ = false;
    for (Joint* joint : joints_)
      if (joint->state_->stale) RebuildJoint(*joint);
  }
}

// Starts from nothing each time: the collider leaves its old owner and loses its old object, then
// becomes a child of a body's shape, a follower with its own object, or a static object. The shape
// itself is reused unless it was marked stale or the scale changed.
void PhysicsWorld::RebuildCollider(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (s.world != this) return;
  DetachFromOwner(collider);
  RemoveOwnObject(collider);
  Rigidbody* owner = ResolveOwner(collider);
  const Vector3 scale = collider.transform().lossyScale();
  if (s.shapeStale || !s.shape || scale != s.shapeScale) {
    s.shape = collider.CreateShape(scale);
    // Recorded even when no shape came out, so that SyncStatics does not see a changed scale and
    // queue the collider again every frame.
    s.shapeScale = scale;
    s.shapeStale = false;
  }
  s.owner = owner;
  if (!s.shape) return;  // nothing to collide with (an empty mesh)

  // Convex solids become part of the body. Triggers stay apart because they must not push, and
  // concave meshes because Bullet does not simulate a moving body with a triangle mesh shape.
  if (owner && !collider.isTrigger() && !collider.IsConcave()) {
    owner->state_->solids.push_back(&collider);
    s.solidChild = true;
    // The body's present shape no longer matches its list of solids, so it leaves the world until
    // RebuildBody has run later in the same Flush.
    TakeBodyOut(*owner);
    Invalidate(*owner);
    return;
  }

  // An object of its own: static, or riding on its body (triggers, triangle meshes).
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  // A follower is kinematic as its pose is dictated by the body's transform rather than by forces,
  // even where the body itself is simulated.
  int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  // A sleeping follower could miss contacts while its body moves it, so it is kept awake.
  if (owner) s.object->setActivationState(DISABLE_DEACTIVATION);
  s.proxy = Proxy{};
  s.proxy.collider = &collider;
  s.proxy.body = owner;
  s.proxy.layer = collider.gameObject().layer();
  s.proxy.trigger = collider.isTrigger();
  s.proxy.dynamic = owner && !owner->isKinematic();
  s.proxy.materialSource = &collider;
  s.object->setUserPointer(&s.proxy);
  ApplyMaterial(*s.object);
  if (owner) owner->state_->followers.push_back(&collider);
  const Pose pose = PoseOf(collider.transform());
  s.object->setWorldTransform(ColliderFrame(pose, s.shapeScale, collider.LocalCenter()));
  // With both frames equal the object starts without an apparent movement from its default pose.
  s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
  NotePose(s, pose);
  // Added last because the pair filter reads the proxy, which has to be filled in by then.
  AddObject(*s.object);
}

// Builds the shape from the solids, places the rigid body at the centre of mass and puts it back
// into the world. It relies on Flush having built the colliders first, as it uses their shapes and
// recorded scales.
void PhysicsWorld::RebuildBody(Rigidbody& body) {
  BodyState& s = *body.state_;
  if (s.world != this) return;
  TakeBodyOut(body);
  // Colliders arrive in the order they were rebuilt; sorting by id gives the same child order each
  // time, and with it the same material source. Child indices reported by Bullet are positions in
  // this list, so it must not change while the compound is in use.
  std::sort(s.solids.begin(), s.solids.end(),
            [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });

  const Pose pose = PoseOf(body.transform());
  const Quaternion inverse = glm::inverse(pose.rotation);
  struct Child {
    Vector3 center;       // in the body object's rotated frame
    Quaternion rotation;  // relative to the body object
  };
  std::vector<Child> children;
  children.reserve(s.solids.size());
  Vector3 weighted{0.0f};
  float total = 0.0f;
  for (const Collider* collider : s.solids) {
    const ColliderState& cs = *collider->state_;
    const Pose cp = PoseOf(collider->transform());
    const Vector3 worldCenter = cp.position + cp.rotation * (collider->LocalCenter() * cs.shapeScale);
    Child child{inverse * (worldCenter - pose.position), inverse * cp.rotation};
    btVector3 lo, hi;
    cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    // Weights a collider by the volume of its unrotated bounds, which is an estimate, not the
    // exact volume. The floor keeps a flat shape from weighing nothing, so total is positive as
    // soon as there is one solid.
    const float volume = std::max(1e-9f, float(extent.x() * extent.y() * extent.z()));
    weighted += child.center * volume;
    total += volume;
    children.push_back(child);
  }
  // Bounds of volume 1 centred at x = 0 and of volume 2 at x = 3 give (0 * 1 + 3 * 2) / 3 = 2.
  // With a single solid this is its centre.
  s.com = total > 0.0f ? weighted / total : Vector3(0.0f);

  btCollisionShape* shape = &s.emptyShape;
  s.proxy.compound = false;
  // A lone collider turned like its body needs no compound: the body frame already sits at its
  // centre, so the child offset would be zero. If it is turned, a compound has to hold the
  // rotation.
  if (s.solids.size() == 1 && !Differs(children[0].rotation, Quaternion(1, 0, 0, 0))) {
    shape = s.solids[0]->state_->shape.get();
  } else if (!s.solids.empty()) {
    // More than eight children get Bullet's bounding tree; below that a plain walk over the
    // children is used.
    s.compound = std::make_unique<btCompoundShape>(s.solids.size() > 8);
    for (std::size_t i = 0; i < s.solids.size(); ++i)
      s.compound->addChildShape(ToBt(children[i].center - s.com, children[i].rotation),
                                s.solids[i]->state_->shape.get());
    shape = s.compound.get();
    s.proxy.compound = true;
  }
  s.rb->setCollisionShape(shape);

  s.proxy.collider = nullptr;
  s.proxy.body = &body;
  s.proxy.isBody = true;
  s.proxy.layer = body.gameObject().layer();
  s.proxy.trigger = false;
  s.proxy.dynamic = !body.isKinematic();
  s.proxy.empty = s.solids.empty();
  // Bullet holds one set of surface values per object, so the first solid speaks for the whole
  // body.
  s.proxy.materialSource = s.solids.empty() ? nullptr : s.solids.front();
  s.proxy.solids = &s.solids;
  s.rb->setUserPointer(&s.proxy);
  ApplyMaterial(*s.rb);

  const btTransform frame = BodyFrame(pose, s.com);
  s.rb->setWorldTransform(frame);
  s.rb->setInterpolationWorldTransform(frame);
  NotePose(s, pose);
  body.ApplyMassProperties();
  world_->addRigidBody(s.rb.get());
  if (s.proxy.empty) LeaveBroadphase(*s.rb);
  s.inWorld = true;

  for (Collider* follower : s.followers) {
    ColliderState& fs = *follower->state_;
    // The body may have turned from kinematic to simulated or back, which changes the pairs its
    // followers may form; going through Readd has them filtered anew.
    fs.proxy.dynamic = s.proxy.dynamic;
    if (fs.object) Readd(*fs.object);
  }
  PlaceFollowers(body);
  for (Joint* joint : joints_) {
    // Bullet constraints are anchored relative to the centre of mass, which may have moved, and a
    // joint may have been waiting for this body.
    joint->state_->stale = true;
    jointsStale_ = true;
  }
}

// The joint counts as up to date even if nothing can be built now. Add and RebuildBody mark it
// stale again when a body arrives, so no retry is needed at every step.
void PhysicsWorld::RebuildJoint(Joint& joint) {
  auto& s = *joint.state_;
  s.stale = false;
  ReleaseConstraint(joint);
  Rigidbody* own = joint.GetComponent<Rigidbody>();
  Rigidbody* other = joint.connectedBody();
  // No connected body at all is allowed, but one that is set has to be in the world. A joint from
  // a body to itself is not built.
  if (!own || !own->state_->inWorld || (other && !other->state_->inWorld) || own == other) return;
  if (other && !joint.enableCollision()) {
    // The pair is remembered so that ReleaseConstraint can lift the exception even after the
    // joint's settings have changed.
    s.ignoredA = own->state_->rb.get();
    s.ignoredB = other->state_->rb.get();
    s.ignoredA->setIgnoreCollisionCheck(s.ignoredB, true);
    s.ignoredB->setIgnoreCollisionCheck(s.ignoredA, true);
  }
  s.constraint = joint.CreateConstraint();
  if (s.constraint) world_->addConstraint(s.constraint.get(), !joint.enableCollision());
}

// ---------------------------------------------------------------------------------------------
// Transforms

void PhysicsWorld::PlaceOwnObject(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (!s.object) return;
  const Pose pose = PoseOf(collider.transform());
  // Uses the scale the shape was built with. A new scale needs a new shape and goes through
  // RebuildCollider instead.
  s.object->setWorldTransform(ColliderFrame(pose, s.shapeScale, collider.LocalCenter()));
  NotePose(s, pose);
  // Within the opening part of Step the bounds are left to the simulation; otherwise they are
  // updated here, or queries would search at the old place.
  if (!aabbsDeferred_) world_->updateSingleAabb(s.object.get());
}

void PhysicsWorld::PlaceFollowers(Rigidbody& body) {
  for (Collider* follower : body.state_->followers) PlaceOwnObject(*follower);
}

// Moves Bullet's body to the transform's pose. A teleport also moves the previous frame, so that
// the jump gives no velocity; an ordinary move of a kinematic body leaves it behind on purpose.
// The pose is noted so that SyncBodies does not find the same move again.
void PhysicsWorld::PlaceBody(Rigidbody& body, bool teleport) {
  BodyState& s = *body.state_;
  const Pose pose = PoseOf(body.transform());
  const btTransform frame = BodyFrame(pose, s.com);
  s.rb->setWorldTransform(frame);
  // A kinematic body that moves keeps its previous frame so that the step derives its velocity.
  if (teleport || !body.isKinematic()) {
    s.rb->setInterpolationWorldTransform(frame);
    // Wakes a sleeping body, which would otherwise hang where it was put.
    s.rb->activate(true);
  }
  NotePose(s, pose);
  if (!aabbsDeferred_ && s.rb->getBroadphaseHandle() != nullptr) world_->updateSingleAabb(s.rb.get());
  PlaceFollowers(body);
}

void PhysicsWorld::BodyPlaced(Rigidbody& body) {
  // Nothing is lost for a body outside the world, as RebuildBody reads the transform itself.
  if (body.state_->inWorld) PlaceBody(body, true);
}

// Carries transform changes into Bullet. Pending moves are written to the transform first and then
// take the same path as a direct change. Poses written by WriteBodies match the noted ones, so a
// body moved only by the simulation is left alone.
void PhysicsWorld::SyncBodies() {
  for (Rigidbody* body : bodies_) {
    BodyState& s = *body->state_;
    if (!s.inWorld) continue;
    Transform& t = body->transform();
    if (s.movePosition || s.moveRotation) {
      // The move lands on the transform now; the body sweeps there during the step.
      if (s.movePosition && s.moveRotation) t.SetPositionAndRotation(*s.movePosition, *s.moveRotation);
      else if (s.movePosition) t.SetPosition(*s.movePosition);
      else t.SetRotation(*s.moveRotation);
      // Used once: a move that stayed set would pull the body back at each later step.
      s.movePosition.reset();
      s.moveRotation.reset();
    }
    const Pose pose = PoseOf(t);
    if (Differs(pose.position, s.lastPosition) || Differs(pose.rotation, s.lastRotation)) PlaceBody(*body, false);
  }
}

// Finds changes nobody reports, by comparing scale, layer and pose of the components with what was
// last given to Bullet. It visits every collider and body, so Step and the queries run it once per
// frame only.
void PhysicsWorld::SyncStatics() {
  for (Collider* collider : colliders_) {
    ColliderState& s = *collider->state_;
    const int layer = collider->gameObject().layer();
    if (collider->transform().lossyScale() != s.shapeScale) {
      s.shapeStale = true;
      Invalidate(*collider);
      continue;
    }
    // Solid children have no object; for them only the scale matters here, while layer and pose
    // are handled with their body.
    if (!s.object) continue;
    if (s.proxy.layer != layer) {
      s.proxy.layer = layer;
      Readd(*s.object);
    }
    // Followers are placed together with their body, so only static colliders are compared here.
    if (!s.owner) {
      const Pose pose = PoseOf(collider->transform());
      if (Differs(pose.position, s.lastPosition) || Differs(pose.rotation, s.lastRotation)) PlaceOwnObject(*collider);
    }
  }
  for (Rigidbody* body : bodies_) {
    BodyState& s = *body->state_;
    const int layer = body->gameObject().layer();
    if (s.inWorld && s.proxy.layer != layer) {
      s.proxy.layer = layer;
      Readd(*s.rb);
    }
  }
  // Builds the colliders queued for a new scale before the caller goes on to use them.
  Flush();
}

// Brings the world up to date at small cost. Rebuilds are done for every query, but transforms are
// compared once per frame: a second ray in the same frame finds both marks set and only flushes.
void PhysicsWorld::PrepareQuery() {
  Flush();
  const int frame = Engine::HasCurrent() ? Time::frameCount() : 0;
  if (frame != syncedFrame_) {
    syncedFrame_ = frame;
    SyncStatics();
    // Makes the next test fail to match, so that a new frame also syncs the bodies even if no step
    // ran since.
    syncedStep_ = -1;
  }
  if (syncedStep_ != stepCount_) {
    syncedStep_ = stepCount_;
    SyncBodies();
  }
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  SyncStatics();
  SyncBodies();
  // Both marks are set as if a query had synced, so the next query does not repeat the work.
  syncedFrame_ = Engine::HasCurrent() ? Time::frameCount() : 0;
  syncedStep_ = stepCount_;
}

// Copies simulated poses back to the transforms. Kinematic bodies are skipped because there the
// transform leads, and sleeping ones because they have not moved.
void PhysicsWorld::WriteBodies() {
  std::vector<std::pair<int, Rigidbody*>> order;
  order.reserve(bodies_.size());
  for (Rigidbody* body : bodies_) {
    const BodyState& s = *body->state_;
    if (s.inWorld && !body->isKinematic() && s.rb->isActive()) order.emplace_back(Depth(body->transform()), body);
  }
  // Parents first, so that writing a child is not undone by moving its parent afterwards.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, body] : order) {
    BodyState& s = *body->state_;
    const btTransform& frame = s.rb->getWorldTransform();
    const Quaternion rotation = ToGlm(frame.getRotation());
    // Turns the centre of mass back into the object's position, the inverse of BodyFrame.
    const Vector3 position = ToGlm(frame.getOrigin()) - rotation * s.com;
    Transform& t = body->transform();
    t.SetPositionAndRotation(position, rotation);
    // Read back from the transform instead of noting the values written: going through the parents
    // may round them, and SyncBodies should not take that for an outside move.
    NotePose(s, PoseOf(t));
    PlaceFollowers(*body);
  }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that a NaN is turned away along with zero and negative values.
  if (!(dt > 0.0f)) return;
  // The step itself recomputes every object's bounds before it looks for pairs, so what moves
  // in here leaves them to it rather than updating the broadphase twice.
  aabbsDeferred_ = true;
  Flush();
  const int frame = Engine::HasCurrent() ? Time::frameCount() : 0;
  if (frame != syncedFrame_) {
    syncedFrame_ = frame;
    SyncStatics();
  }
  SyncBodies();
  Flush();
  aabbsDeferred_ = false;

  for (Rigidbody* body : bodies_) {
    BodyState& s = *body->state_;
    if (!s.inWorld || body->isKinematic() || !s.rb->isActive()) continue;
    // With drag 2 and a step of 0.02 the velocity keeps 1 - 0.04 = 0.96 of its size. Very strong
    // drag would make the factor negative and reverse the motion, so it stops at 0.
    if (body->drag() > 0.0f) s.rb->setLinearVelocity(s.rb->getLinearVelocity() * std::max(0.0f, 1.0f - body->drag() * dt));
    if (body->angularDrag() > 0.0f)
      s.rb->setAngularVelocity(s.rb->getAngularVelocity() * std::max(0.0f, 1.0f - body->angularDrag() * dt));
  }
  for (Joint* joint : joints_) joint->BeforeStep(dt);
  for (Rigidbody* body : bodies_) {
    BodyState& s = *body->state_;
    // Kept for BuildEvents, which reports how fast two objects met; after the simulation the
    // solver has already changed the velocities. Taken after drag and joints, so it is what the
    // solver starts from.
    s.linearBeforeStep = s.rb->getLinearVelocity();
    s.angularBeforeStep = s.rb->getAngularVelocity();
  }

  // Zero substeps makes Bullet advance by exactly dt in one go, with no time saved up and no
  // interpolation; the engine's fixed step already sets the pace.
  world_->stepSimulation(dt, 0, dt);
  ++stepCount_;

  for (Rigidbody* body : bodies_) {
    BodyState& s = *body->state_;
    if (!s.inWorld || body->isKinematic()) continue;
    // The angular factor removes spin about axes where it is zero. The rest is shortened to the
    // limit without turning the axis: length 14 with a limit of 7 is multiplied by 0.5.
    btVector3 w = s.rb->getAngularVelocity() * s.rb->getAngularFactor();
    const float max = body->maxAngularVelocity();
    if (w.length2() > max * max) w *= max / w.length();
    s.rb->setAngularVelocity(w);
  }
  for (Joint* joint : joints_) joint->AfterStep();
  WriteBodies();
  // Set before the callbacks run, so that their queries do not compare all bodies again with the
  // poses just written.
  syncedStep_ = stepCount_;

  // The whole list is made before the first callback, since callbacks may add, remove or destroy
  // the components the contacts refer to.
  BuildEvents();
  DeliverEvents();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Goes over all listed bodies, including those waiting to be rebuilt and so not in Bullet's
  // world.
  for (Rigidbody* body : bodies_) body->ApplyMassProperties();
}

// The two directions differ in cost: ignoring deletes existing pairs, while allowing sends every
// object on either layer through the broadphase again. Setting what is already set returns early
// and touches nothing.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayers(layer1, layer2)) return;
  if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
  const std::uint32_t bit1 = 1u << layer1;
  const std::uint32_t bit2 = 1u << layer2;
  if (ignore) {
    ignoredLayers_[layer1] |= bit2;
    ignoredLayers_[layer2] |= bit1;
    // The matrix is changed first because the remover asks it about each pair.
    PairRemover remover(*this);
    broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&remover, dispatcher_.get());
    return;
  }
  ignoredLayers_[layer1] &= ~bit2;
  ignoredLayers_[layer2] &= ~bit1;
  // Pairs that were never formed only form when their objects go through the broadphase again.
  for (Collider* collider : colliders_) {
    ColliderState& s = *collider->state_;
    if (s.object && (s.proxy.layer == layer1 || s.proxy.layer == layer2)) Readd(*s.object);
  }
  for (Rigidbody* body : bodies_) {
    BodyState& s = *body->state_;
    if (s.inWorld && (s.proxy.layer == layer1 || s.proxy.layer == layer2)) Readd(*s.rb);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  // Layers out of range count as not ignored, and without a warning, as the pair filter calls this
  // constantly.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (ignoredLayers_[layer1] & (1u << layer2)) != 0;
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const { return !GetIgnoreLayerCollision(layer1, layer2); }

// ---------------------------------------------------------------------------------------------
// Events

void PhysicsWorld::BuildEvents() {
  struct Raw {
    Collider* a;
    Collider* b;
    bool trigger;
    bool heard;          // a component where its events go may handle them; else only the key counts
    ContactPoint point;  // seen from a
    const btCollisionObject* objectA;
    const btCollisionObject* objectB;
  };
  using Event = Component::PhysicsEvent;
  // These literal bits have to agree with the values of Component::PhysicsEvent.
  constexpr auto kTriggerEvents = static_cast<Event>(1 | 2 | 4);
  constexpr auto kCollisionEvents = static_cast<Event>(8 | 16 | 32);
  // Events go to the collider's object and to its body's.
  const auto heardOn = [](const Collider& collider, Event events) {
    const GameObject& object = collider.gameObject();
    if (World::AnyHandles(object, events)) return true;
    // When the body sits on the same object that object was already asked, so it is not asked
    // again.
    const Rigidbody* body = collider.state_->owner;
    return body && &body->gameObject() != &object && World::AnyHandles(body->gameObject(), events);
  };
  // Static to keep its memory from step to step. The pointers left in it afterwards are not used,
  // as it is cleared first.
  static thread_local std::vector<Raw> raw;
  raw.clear();
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const Proxy* p0 = ProxyOf(manifold->getBody0());
    const Proxy* p1 = ProxyOf(manifold->getBody1());
    if (!p0 || !p1) continue;
    const bool trigger = p0->trigger || p1->trigger;
    const Event events = trigger ? kTriggerEvents : kCollisionEvents;
    // The points of a manifold mostly share one pair of colliders.
    const Collider* lastC0 = nullptr;
    const Collider* lastC1 = nullptr;
    bool lastHeard = false;
    bool keyRecorded = false;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = manifold->getContactPoint(j);
      // Solids held a little apart still count as touching, while a trigger needs real overlap: a
      // gap of 0.005 is a contact for two solids but not for a trigger.
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      // The index names the child when the body has a compound shape. For an object with a
      // collider of its own ColliderAt ignores it, so a triangle number from a mesh does no harm.
      Collider* c0 = p0->ColliderAt(pt.m_index0);
      Collider* c1 = p1->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Asking for listeners is the costly part, so the answer is kept until the pair of colliders
      // changes.
      if (c0 != lastC0 || c1 != lastC1) {
        lastC0 = c0;
        lastC1 = c1;
        lastHeard = heardOn(*c0, events) || heardOn(*c1, events);
        keyRecorded = false;
      }
      const bool inOrder = c0->GetInstanceID() < c1->GetInstanceID();
      if (!lastHeard) {
        // One entry is enough to keep an unheard pair alive in touching_; further points would be
        // thrown away later.
        if (keyRecorded) continue;
        keyRecorded = true;
        if (inOrder)
          raw.push_back({c0, c1, trigger, false, {}, manifold->getBody0(), manifold->getBody1()});
        else
          raw.push_back({c1, c0, trigger, false, {}, manifold->getBody1(), manifold->getBody0()});
        continue;
      }
      ContactPoint cp;
      cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      cp.normal = ToGlm(pt.m_normalWorldOnB);  // from body 1 toward body 0
      cp.separation = pt.getDistance();
      if (inOrder) {
        cp.thisCollider = c0;
        cp.otherCollider = c1;
        raw.push_back({c0, c1, trigger, true, cp, manifold->getBody0(), manifold->getBody1()});
      } else {
        // The colliders trade places, so the normal is turned round to keep pointing from the
        // other collider to this one.
        cp.normal = -cp.normal;
        cp.thisCollider = c1;
        cp.otherCollider = c0;
        raw.push_back({c1, c0, trigger, true, cp, manifold->getBody1(), manifold->getBody0()});
      }
    }
  }
  // Brings together points of one pair that came from different manifolds. The sort has to use the
  // same order as the comparison in the merge below, and being stable it keeps the points of a
  // pair in Bullet's order.
  std::stable_sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) {
    if (x.trigger != y.trigger) return x.trigger;
    if (x.a->GetInstanceID() != y.a->GetInstanceID()) return x.a->GetInstanceID() < y.a->GetInstanceID();
    return x.b->GetInstanceID() < y.b->GetInstanceID();
  });

  // Merged with the pairs of the last step, both in key order (triggers first), so that events
  // come out in key order and trigger events before contact events. A pair that goes on
  // touching keeps its references.
  current_.clear();
  exited_.clear();
  events_.clear();
  // Read position in touching_; it only moves forward, so each old pair is used exactly once, as a
  // Stay or as an Exit.
  std::size_t old = 0;
  const auto before = [](const EventPair& pair, const Raw& r) {
    if (pair.trigger != r.trigger) return pair.trigger;
    if (pair.idA != r.a->GetInstanceID()) return pair.idA < r.a->GetInstanceID();
    return pair.idB < r.b->GetInstanceID();
  };
  const auto exitOld = [this, &old] {
    // Exits are queued whether or not the pair was heard, since a listener may have been added
    // meanwhile; DeliverEvents checks for handlers.
    exited_.push_back(std::move(touching_[old++]));
    exited_.back().contacts.clear();
    events_.push_back({PendingEvent::Kind::Exit, exited_.size() - 1});
  };
  // With pairs (1,2) and (1,5) from the last step and (1,2) and (3,4) now, of the same kind, (1,2)
  // stays, then (1,5) exits because it sorts before (3,4), and (3,4) enters.
  for (std::size_t r = 0; r < raw.size();) {
    const Raw& first = raw[r];
    while (old < touching_.size() && before(touching_[old], first)) exitOld();
    EventPair pair;
    pair.a = first.a;
    pair.b = first.b;
    pair.idA = first.a->GetInstanceID();
    pair.idB = first.b->GetInstanceID();
    pair.trigger = first.trigger;
    pair.heard = first.heard;
    Rigidbody* const ownerA = first.a->state_->owner;
    Rigidbody* const ownerB = first.b->state_->owner;
    const bool stays = old < touching_.size() && touching_[old].SameKey(pair);
    if (stays) {
      EventPair& was = touching_[old++];
      pair.refA = std::move(was.refA);
      pair.refB = std::move(was.refB);
      // The owner can change while two colliders stay in touch, for instance when a body is added
      // above one; only then is a new reference made.
      pair.bodyA = was.bodyA.Get() == ownerA ? std::move(was.bodyA) : Ref<Rigidbody>(ownerA);
      pair.bodyB = was.bodyB.Get() == ownerB ? std::move(was.bodyB) : Ref<Rigidbody>(ownerB);
      // Nothing is measured for an unheard pair, so the last value is carried along.
      if (!pair.heard) pair.relativeVelocity = was.relativeVelocity;
    } else {
      pair.refA = Ref<Collider>(first.a);
      pair.refB = Ref<Collider>(first.b);
      pair.bodyA = Ref<Rigidbody>(ownerA);
      pair.bodyB = Ref<Rigidbody>(ownerB);
    }
    if (pair.heard && !pair.trigger) {
      // The velocities of the bodies as they met, before the solver pushed them apart.
      const btVector3 at = ToBt(first.point.point);
      const auto velocity = [&at](const btCollisionObject* object) {
        const Proxy* p = ProxyOf(object);
        // Static colliders have no body and count as standing still.
        if (!p || !p->body) return btVector3(0, 0, 0);
        const BodyState& s = *p->body->state_;
        // Adds what the spin contributes at the contact point: spin (0, 0, 2) at (1, 0, 0) from
        // the centre of mass gives (0, 2, 0).
        return s.linearBeforeStep + s.angularBeforeStep.cross(at - s.rb->getCenterOfMassPosition());
      };
      pair.relativeVelocity = ToGlm(velocity(first.objectB) - velocity(first.objectA));
    }
    std::size_t next = r;
    for (; next < raw.size() && raw[next].a == first.a && raw[next].b == first.b && raw[next].trigger == first.trigger;
         ++next)
      if (pair.heard && !pair.trigger) pair.contacts.push_back(raw[next].point);
    // Skips all points of this pair, so a pair makes at most one event however many points it has.
    r = next;
    const bool heard = pair.heard;
    current_.push_back(std::move(pair));
    // The flag was copied because the pair has just been moved from.
    if (heard) events_.push_back({stays ? PendingEvent::Kind::Stay : PendingEvent::Kind::Enter, current_.size() - 1});
  }
  while (old < touching_.size()) exitOld();
  // The event indices for Enter and Stay now point into touching_. The old vector is left in
  // current_, whose memory the next step reuses.
  std::swap(touching_, current_);
}

// Calls both sides of each pair, first the collider with the lower id. A callback may destroy,
// disable or add anything, so the references are read anew for each side and after each call.
// touching_ is read in place and must not be rebuilt until this returns.
void PhysicsWorld::DeliverEvents() {
  using Event = Component::PhysicsEvent;
  const auto eventBit = [](bool trigger, PendingEvent::Kind kind) {
    if (kind == PendingEvent::Kind::Enter) return trigger ? Event::TriggerEnter : Event::CollisionEnter;
    if (kind == PendingEvent::Kind::Stay) return trigger ? Event::TriggerStay : Event::CollisionStay;
    return trigger ? Event::TriggerExit : Event::CollisionExit;
  };
  // Taken over into locals so that nothing a callback sets off can change the lists being walked.
  const std::vector<PendingEvent> events = std::move(events_);
  std::vector<EventPair> exited = std::move(exited_);
  events_.clear();
  exited_.clear();
  Collision collision;
  std::vector<Ref<Component>> receivers;
  for (const PendingEvent& event : events) {
    const EventPair& pair = event.kind == PendingEvent::Kind::Exit ? exited[event.index] : touching_[event.index];
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? pair.refA.Get() : pair.refB.Get();
      Collider* other = side == 0 ? pair.refB.Get() : pair.refA.Get();
      // Either collider may have been destroyed since the step or by an earlier callback; the
      // event is then dropped for this side.
      if (!self || !other) continue;
      // Enter and Stay reach colliders taking part; Exit also one that was just switched off.
      if (event.kind != PendingEvent::Kind::Exit && self->state_->world != this) continue;
      Rigidbody* body = (side == 0 ? pair.bodyA : pair.bodyB).Get();
      if (!pair.trigger) {
        collision.collider = Ref<Collider>(other);
        collision.rigidbody = side == 0 ? pair.bodyB : pair.bodyA;
        collision.relativeVelocity = side == 0 ? pair.relativeVelocity : -pair.relativeVelocity;
        // Copied for each side, because the second one turns the points round for its own view.
        collision.contacts = pair.contacts;
        if (side == 1)
          for (ContactPoint& cp : collision.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
          }
      }
      GameObject* targets[2] = {&self->gameObject(), nullptr};
      // The body's object hears the event as well, unless it is the collider's own object, which
      // would otherwise be called twice.
      if (body && &body->gameObject() != targets[0]) targets[1] = &body->gameObject();
      const Event kind = eventBit(pair.trigger, event.kind);
      for (GameObject* target : targets) {
        // An Exit can reach a disabled collider's object, but not one that is inactive in the
        // scene.
        if (!target || !target->activeInHierarchy() || !World::AnyHandles(*target, kind)) continue;
        receivers.clear();
        // The components are copied as references because a callback may add or remove some, which
        // would upset a loop over the live list.
        for (Component* c : target->Components()) receivers.emplace_back(c);
        for (const Ref<Component>& receiver : receivers) {
          Component* c = receiver.Get();
          // Once the other collider is gone, the remaining receivers on this side are not called.
          if (!c || c->IsDestroyRequested() || !other) continue;
          if (pair.trigger) {
            if (event.kind == PendingEvent::Kind::Enter) c->OnTriggerEnter(*other);
            else if (event.kind == PendingEvent::Kind::Stay) c->OnTriggerStay(*other);
            else c->OnTriggerExit(*other);
          } else {
            if (event.kind == PendingEvent::Kind::Enter) c->OnCollisionEnter(collision);
            else if (event.kind == PendingEvent::Kind::Stay) c->OnCollisionStay(collision);
            else c->OnCollisionExit(collision);
          }
          other = side == 0 ? pair.refB.Get() : pair.refA.Get();  // a callback may destroy it
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Passes(const Collider& collider, int layerMask, bool triggers) const {
  if (collider.state_->world != this) return false;
  if (collider.isTrigger() && !triggers) return false;
  const int layer = collider.gameObject().layer();
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

namespace {

// The collider must not be null. The body is asked for at the time of the query and stored as a
// reference.
void FillHit(RaycastHit& hit, Collider* collider, const Vector3& point, const Vector3& normal, float distance) {
  hit.point = point;
  hit.normal = Normalized(normal);
  hit.distance = distance;
  hit.collider = Ref<Collider>(collider);
  hit.rigidbody = Ref<Rigidbody>(collider->attachedRigidbody());
}

}  // namespace

namespace {

// Filters in two stages. Object decides whether Bullet tests the shape at all, and Hit turns a
// reported hit into a collider that passes, or nullptr.
struct Filtered {
  const PhysicsWorld* world;
  int mask;
  bool triggers;
  bool (PhysicsWorld::*passes)(const Collider&, int, bool) const;

  // Cheap test on the object; a body's colliders are tested one by one as they are hit.
  bool Object(const btBroadphaseProxy* proxy) const {
    const Proxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p || p->empty) return false;
    // A body may hold colliders on different layers, so it is let through here and Hit decides for
    // the collider struck.
    return p->isBody || (world->*passes)(*p->collider, mask, triggers);
  }
  Collider* Hit(const btCollisionObject* object, int child) const {
    const Proxy* p = ProxyOf(object);
    if (!p) return nullptr;
    Collider* c = p->ColliderAt(child);
    // An object with its own collider was already checked by Object, so only a body's colliders
    // are tested now.
    if (!c || (p->isBody && !(world->*passes)(*c, mask, triggers))) return nullptr;
    return c;
  }
};

// Keeps the nearest hit, or with all set the nearest hit of each collider. The returned fraction
// tells Bullet how much of the ray still matters, so a hit that is filtered out must not shorten
// it.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  Filtered filter;
  bool all = false;
  Collider* closest = nullptr;
  btVector3 closestNormal{0, 0, 0};
  struct Entry {
    Collider* collider;
    float fraction;
    btVector3 normal;
  };
  std::vector<Entry> entries;

  explicit RayCallback(Filtered f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet puts the child index of a compound into the triangle index field. A plain shape has
    // no such information, and 0 will do.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = filter.Hit(r.m_collisionObject, child);
    if (!c) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      auto it = std::find_if(entries.begin(), entries.end(), [c](const Entry& e) { return e.collider == c; });
      // A mesh or compound may report one collider several times, in any order, so a nearer hit
      // replaces the entry.
      if (it == entries.end()) entries.push_back({c, float(r.m_hitFraction), normal});
      else if (r.m_hitFraction < it->fraction) *it = {c, float(r.m_hitFraction), normal};
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep looking beyond this hit
    }
    if (r.m_hitFraction <= m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      closest = c;
      closestNormal = normal;
    }
    return m_closestHitFraction;
  }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  Filtered filter;
  Collider* closest = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  explicit SweepCallback(Filtered f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // A shape that starts inside a collider does not hit it.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = filter.Hit(r.m_hitCollisionObject, child);
    // A filtered hit returns the fraction unchanged, so that a collider behind it can still be
    // found.
    if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    closest = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite its name this field holds a world position in a sweep, so it needs no transform.
    point = r.m_hitPointLocal;
    return m_closestHitFraction;
  }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  Filtered filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;

  OverlapCallback(Filtered f, const btCollisionObject* p) : filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // The test reports the closest points of every pair whose bounds meet, touching or not.
    if (point.getDistance() > 0) return 0;
    // Bullet may hand over the two objects in either order, so the probe has to be looked up to
    // find the other side and its child index.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    Collider* c = filter.Hit(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(), firstIsProbe ? i1 : i0);
    // Several contact points can belong to one collider, which is listed once.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           bool triggers, RaycastHit* hit) {
  const Vector3 dir = Normalized(direction);
  // Normalized is expected to give zero for a direction without length. Such a ray, or a distance
  // that is zero, negative or NaN, hits nothing, and the world is not even synced.
  if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
  PrepareQuery();
  // Physics::Infinity is cut to 100000 units. Fractions from Bullet refer to this clipped length,
  // not to maxDistance.
  const float length = std::min(maxDistance, kMaxQueryDistance);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  RayCallback cb({this, layerMask, triggers, &PhysicsWorld::Passes});
  cb.m_closestHitFraction = 1.0f;
  world_->rayTest(from, to, cb);
  if (!cb.closest) return false;
  if (hit) {
    // A fraction of 0.25 on a ray clipped to 40 units is a distance of 10. The point is worked out
    // from the ray itself, so it lies exactly on it.
    const float distance = float(cb.m_closestHitFraction) * length;
    FillHit(*hit, cb.closest, origin + dir * distance, ToGlm(cb.closestNormal), distance);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, bool triggers) {
  std::vector<RaycastHit> hits;
  const Vector3 dir = Normalized(direction);
  if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return hits;
  PrepareQuery();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  RayCallback cb({this, layerMask, triggers, &PhysicsWorld::Passes});
  // In this mode the callback never shortens the ray and leaves closest empty; the results are in
  // entries.
  cb.all = true;
  world_->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  // Bullet reports hits in no particular order.
  std::sort(cb.entries.begin(), cb.entries.end(), [](const RayCallback::Entry& a, const RayCallback::Entry& b) {
    // Colliders hit at the same distance are ordered by id, so that equal queries give equal
    // results.
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
  });
  hits.resize(cb.entries.size());
  for (std::size_t i = 0; i < cb.entries.size(); ++i) {
    const float distance = cb.entries[i].fraction * length;
    FillHit(hits[i], cb.entries[i].collider, origin + dir * distance, ToGlm(cb.entries[i].normal), distance);
  }
  return hits;
}

// Shared by the sphere and capsule casts. The shape keeps its rotation and only its origin moves,
// so the fraction times the length is the distance travelled. The shape need only live as long as
// the call.
bool PhysicsWorld::ConvexSweep(const btConvexShape& shape, const btTransform& from, const Vector3& direction,
                               float maxDistance, int layerMask, bool triggers, RaycastHit* hit) {
  const Vector3 dir = Normalized(direction);
  if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
  PrepareQuery();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  btTransform to = from;
  to.setOrigin(from.getOrigin() + ToBt(dir * length));
  SweepCallback cb({this, layerMask, triggers, &PhysicsWorld::Passes});
  world_->convexSweepTest(&shape, from, to, cb);
  if (!cb.closest) return false;
  if (hit) FillHit(*hit, cb.closest, ToGlm(cb.point), ToGlm(cb.normal), float(cb.m_closestHitFraction) * length);
  return true;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              int layerMask, bool triggers, RaycastHit* hit) {
  // A zero or negative radius is raised to a tiny one, so that the cast behaves almost like a ray.
  const btSphereShape sphere(std::max(radius, 1e-4f));
  return ConvexSweep(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), direction, maxDistance, layerMask,
                     triggers, hit);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               float maxDistance, int layerMask, bool triggers, RaycastHit* hit) {
  const Vector3 axis = point2 - point1;
  const float length = Magnitude(axis);
  const Vector3 center = (point1 + point2) * 0.5f;
  // Both ends in one place make a sphere, and dividing by the length below would have no meaning.
  if (length < 1e-5f) return SphereCast(center, radius, direction, maxDistance, layerMask, triggers, hit);
  // Bullet measures a capsule's height between the centres of its end spheres and lays it along Y.
  // Ends 2 apart with radius 0.5 thus take height 2 and reach 3 from tip to tip, and the turn
  // brings Y onto the axis.
  const btCapsuleShape capsule(std::max(radius, 1e-4f), length);
  const Quaternion turn = FromToRotation(Vec3::Up, axis / length);
  return ConvexSweep(capsule, ToBt(center, turn), direction, maxDistance, layerMask, triggers, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask, bool triggers) {
  PrepareQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe lives on the stack and is never added to the world, so other queries and the
  // simulation do not notice it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
  OverlapCallback cb({this, layerMask, triggers, &PhysicsWorld::Passes}, &probe);
  world_->contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  // The list is a member of the callback, so it would be copied without the explicit move.
  return std::move(cb.found);
}

}  // namespace engine
