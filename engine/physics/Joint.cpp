/*
 * Keeps a joint's anchors and connected body, and has the joint in the physics world while it is
 * enabled. Setters store their value, recompute the connected anchor where it depends on that
 * value and is automatic, and call Changed last, so that the world is notified with the final
 * values in place.
 */
#include "engine/physics/Joint.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::Joint() : state_(std::make_unique<detail::JointState>()) {}

std::unique_ptr<btTypedConstraint> Joint::CreateConstraint() { return nullptr; }

Joint::~Joint() {
  if (state_->world) state_->world->Remove(*this);
}

btRigidBody* Joint::BodyOf(const Rigidbody* body) {
  return body && body->state_->inWorld ? body->state_->rb.get() : nullptr;
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = Ref<Rigidbody>(body);
  if (autoConfigure_) ConfigureConnectedAnchor();
  Changed();
}

void Joint::SetAnchor(const Vector3& anchor) {
  anchor_ = anchor;
  if (autoConfigure_) ConfigureConnectedAnchor();
  Changed();
}

// With autoConfigure_ on, this value lasts only until the next SetAnchor, SetConnectedBody or
// OnEnable, each of which recomputes it.
void Joint::SetConnectedAnchor(const Vector3& anchor) {
  connectedAnchor_ = anchor;
  Changed();
}

void Joint::SetEnableCollision(bool value) {
  if (value == enableCollision_) return;
  enableCollision_ = value;
  Changed();
}

Vector3 Joint::WorldAnchor() const { return transform().TransformPoint(anchor_); }

Vector3 Joint::WorldConnectedAnchor() const {
  const Rigidbody* body = connectedBody();
  return body ? body->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
}

void Joint::ConfigureConnectedAnchor() {
  const Vector3 world = WorldAnchor();
  const Rigidbody* body = connectedBody();
  // With an unrotated, unscaled connected body at (0, 2, 0), a world anchor of (0, 3, 0) is stored
  // as (0, 1, 0).
  connectedAnchor_ = body ? body->transform().InverseTransformPoint(world) : world;
}

void Joint::OnEnable() {
  // The objects may have moved while the joint was disabled, so the anchor is placed again before
  // the world gets the joint.
  if (autoConfigure_) ConfigureConnectedAnchor();
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Joint::OnDisable() {
  if (state_->world) state_->world->Remove(*this);
}

void Joint::Changed() {
  if (state_->world) state_->world->Invalidate(*this);
}

}  // namespace engine
