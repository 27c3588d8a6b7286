/*
 * Keeps a component's settings and its btRigidBody in step. The mass, kinematic, gravity and
 * constraint setters store a value and push it to Bullet through ApplyMassProperties or
 * ApplyFactors; the first ends by running the second. Forces and velocities go straight to the
 * Bullet body. Pose queries read that body once it is in the world and the object's transform
 * before that. Bullet's frame sits at the centre of mass, so the object's origin is found by
 * taking away the rotated offset com.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

using detail::ToBt;
using detail::ToGlm;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, &state_->emptyShape, btVector3(1, 1, 1));
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  state_->rb = std::make_unique<btRigidBody>(info);
  // Gravity is set per body in ApplyMassProperties to honour useGravity_; without this flag Bullet
  // would overwrite it with the world's value when the body is added.
  state_->rb->setFlags(state_->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  state_->proxy.isBody = true;
  state_->proxy.body = this;
  state_->proxy.empty = true;
  state_->proxy.solids = &state_->solids;
  // Lets code that gets a bare Bullet object find its Rigidbody. The proxy lives inside the
  // heap-allocated state_, so the pointer holds for as long as the body does.
  state_->rb->setUserPointer(&state_->proxy);
  ApplyMassProperties();
}

// The delegated constructor builds a fresh BodyState, so the copy shares no Bullet object with the
// source. Velocities, pending moves and world membership are not taken over.
Rigidbody::Rigidbody(const Rigidbody& other) : Rigidbody() {
  SetMass(other.mass_);
  SetIsKinematic(other.isKinematic_);
  SetUseGravity(other.useGravity_);
  SetMaxAngularVelocity(other.maxAngularVelocity_);
  SetDrag(other.drag_);
  SetAngularDrag(other.angularDrag_);
  SetConstraints(other.constraints_);
}

Rigidbody::~Rigidbody() {
  if (state_->world) state_->world->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Rigidbody::OnDisable() {
  if (state_->world) state_->world->Remove(*this);
}

// Rebuilds what Bullet derives from mass, shape, gravity and the kinematic flag. It must run again
// after a change to any of these, and it wakes a dynamic body so that the change takes effect.
void Rigidbody::ApplyMassProperties() {
  btRigidBody& rb = *state_->rb;
  const btVector3 zero(0, 0, 0);
  if (isKinematic_) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet reads zero mass as infinite: forces and contacts cannot move the body. mass_ keeps
    // its value for the return to dynamic.
    rb.setMassProps(0, zero);
    rb.setGravity(zero);
    rb.setActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(1, 1, 1);
    const btCollisionShape* shape = rb.getCollisionShape();
    // btEmptyShape cannot compute an inertia, so a body without a real shape gets 0.4 * mass_ on
    // each axis: mass 5 gives 2. Bullet treats zero inertia as no rotation at all, so the value
    // must not be zero.
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(mass_, inertia);
    else inertia *= 0.4f * mass_;
    rb.setMassProps(mass_, inertia);
    const Vector3 g = state_->world ? state_->world->gravity() : Vector3(0.0f, -9.81f, 0.0f);
    rb.setGravity(useGravity_ ? ToBt(g) : zero);
    // setActivationState, which activate uses, refuses to leave DISABLE_DEACTIVATION. Without the
    // forced change a body that was once kinematic could never fall asleep.
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
  rb.updateInertiaTensor();
  ApplyFactors();
}

// A factor of 0 stops Bullet from changing that axis but keeps the speed it already has, so the
// velocity is masked too. With FreezePositionY, a velocity of (1, 2, 3) becomes (1, 0, 3).
void Rigidbody::ApplyFactors() {
  btRigidBody& rb = *state_->rb;
  const auto axis = [this](RigidbodyConstraints flag) { return HasAny(constraints_, flag) ? 0.0f : 1.0f; };
  const btVector3 linear(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                         axis(RigidbodyConstraints::FreezePositionZ));
  rb.setLinearFactor(linear);
  rb.setLinearVelocity(rb.getLinearVelocity() * linear);
  const btVector3 angular(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                          axis(RigidbodyConstraints::FreezeRotationZ));
  rb.setAngularFactor(angular);
  rb.setAngularVelocity(rb.getAngularVelocity() * angular);
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps a dynamic body from reaching mass 0, which Bullet would treat as static.
  mass_ = std::max(mass, 1e-7f);
  ApplyMassProperties();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  ApplyMassProperties();
  if (state_->world) state_->world->Invalidate(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  ApplyMassProperties();
}

Vector3 Rigidbody::velocity() const { return ToGlm(state_->rb->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  btRigidBody& rb = *state_->rb;
  // Setting a velocity bypasses Bullet's factors, so frozen axes are masked by hand here.
  rb.setLinearVelocity(ToBt(velocity) * rb.getLinearFactor());
  if (!isKinematic_) rb.activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return ToGlm(state_->rb->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
  btRigidBody& rb = *state_->rb;
  btVector3 w = ToBt(velocity) * rb.getAngularFactor();
  // Shortens the vector but keeps its axis: (0, 14, 0) with a limit of 7 is scaled by 0.5 to (0,
  // 7, 0). A zero vector never passes the strict test, so there is no division by zero, even with
  // a limit of 0.
  if (w.length2() > maxAngularVelocity_ * maxAngularVelocity_) w *= maxAngularVelocity_ / w.length();
  rb.setAngularVelocity(w);
  if (!isKinematic_) rb.activate(true);
}

// Stores the limit for later SetAngularVelocity calls; the present spin is not cut.
void Rigidbody::SetMaxAngularVelocity(float value) { maxAngularVelocity_ = std::max(0.0f, value); }
void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  ApplyFactors();
}

bool Rigidbody::freezeRotation() const {
  // Compares with the whole mask, so a body with one or two frozen rotation axes gives false.
  return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

Vector3 Rigidbody::position() const {
  if (!state_->inWorld) return transform().position();
  const btTransform& frame = state_->rb->getWorldTransform();
  // com is the offset from the object's origin to the centre of mass. A Bullet origin of (0, 5, 0)
  // with com (0, 1, 0) and no rotation gives (0, 4, 0).
  return ToGlm(frame.getOrigin()) - ToGlm(frame.getRotation()) * state_->com;
}

void Rigidbody::SetPosition(const Vector3& position) {
  // Drops a target left by MovePosition, which would otherwise pull the body away from the new
  // place in the next step.
  state_->movePosition.reset();
  transform().SetPosition(position);
  if (state_->world) state_->world->BodyPlaced(*this);
}

Quaternion Rigidbody::rotation() const {
  if (!state_->inWorld) return transform().rotation();
  return ToGlm(state_->rb->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
  state_->moveRotation.reset();
  transform().SetRotation(rotation);
  if (state_->world) state_->world->BodyPlaced(*this);
}

void Rigidbody::MovePosition(const Vector3& position) {
  // Just one target is kept, so a second call before the step replaces the first. Outside the
  // world no step would pick it up, so the transform moves at once.
  if (state_->inWorld) state_->movePosition = position;
  else transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (state_->inWorld) state_->moveRotation = rotation;
  else transform().SetRotation(rotation);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (state_->inWorld) return ToGlm(state_->rb->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * state_->com;
}

Vector3 Rigidbody::centerOfMass() const { return transform().InverseTransformPoint(worldCenterOfMass()); }

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  const btRigidBody& rb = *state_->rb;
  // Despite its name, the Bullet call wants an offset from the centre of mass in world axes. A
  // spin of (0, 0, 2) and an offset of (1, 0, 0) add (0, 2, 0) to the linear velocity.
  return ToGlm(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

// Force and Acceleration add up until the next step, while Impulse and VelocityChange alter the
// velocity at once. With mass 2 and an input of 6, Force accelerates by 3 and Acceleration by 6;
// Impulse adds a speed of 3 and VelocityChange 6.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force) * rb.getLinearFactor());
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration: inertia times acceleration.
      btVector3 inertia = rb.getLocalInertia();
      const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
      // The inertia is given along the body's own axes, so the vector is turned into that frame,
      // scaled and turned back. For a body rotated 90 degrees about z, a torque along world x is
      // scaled by the y inertia.
      const btVector3 local = basis.transpose() * t;
      rb.applyTorque(basis * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z()));
      break;
    }
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
  }
  rb.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  // Bullet takes the point of attack relative to the centre of mass, in world axes. A zero arm
  // gives a pure push; otherwise the body turns as well.
  const btVector3 arm = ToBt(position) - rb.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: rb.applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: rb.applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: rb.applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: rb.applyImpulse(ToBt(force * mass_), arm); break;
  }
  rb.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  const Vector3 center = worldCenterOfMass();
  const float distance = Distance(center, explosionPosition);
  // A radius of 0 or less skips both this cut-off and the division below, so the full force acts
  // at any distance.
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  // Measured from the true explosion point, not the lowered one: force 100, radius 10 and distance
  // 4 give 60.
  const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
  Vector3 direction = Normalized(center - (explosionPosition - Vec3::Up * upwardsModifier));
  // A zero direction would cancel the push, so the body is thrown straight up.
  if (direction == Vector3(0.0f)) direction = Vec3::Up;
  AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
  if (!isKinematic_) state_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!isKinematic_) state_->rb->activate(true);
}

bool Rigidbody::IsSleeping() const { return state_->rb->getActivationState() == ISLAND_SLEEPING; }

}  // namespace engine
