/*
 * Builds a Bullet cone-twist constraint from the joint's axes, anchors and degree limits, and
 * after a step can pull the joint's own body back toward its anchor. The axis and limit setters
 * store their value and call Changed, because the constraint holds values worked out when it was
 * built; the projection settings are read afresh in AfterStep and need no such call.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::ToBt;

void CharacterJoint::SetAxis(const Vector3& axis) {
  axis_ = axis;
  Changed();
}
void CharacterJoint::SetSwingAxis(const Vector3& axis) {
  swingAxis_ = axis;
  Changed();
}
void CharacterJoint::SetLowTwistLimit(float degrees) {
  lowTwist_ = degrees;
  Changed();
}
void CharacterJoint::SetHighTwistLimit(float degrees) {
  highTwist_ = degrees;
  Changed();
}
void CharacterJoint::SetSwing1Limit(float degrees) {
  swing1_ = degrees;
  Changed();
}
void CharacterJoint::SetSwing2Limit(float degrees) {
  swing2_ = degrees;
  Changed();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint() {
  btRigidBody* a = BodyOf(GetComponent<Rigidbody>());
  btRigidBody* b = BodyOf(connectedBody());
  if (!a) return nullptr;
  // The joint frame: x along the twist axis, y toward the swing axis.
  const Quaternion r = transform().rotation();
  Vector3 x = Normalized(r * axis_);
  if (x == Vector3(0.0f)) x = r * Vec3::Right;
  // Together with the cross product for y below, this makes y the part of the swing axis at right
  // angles to x, so the two given axes need not be perpendicular.
  Vector3 z = Normalized(Cross(x, r * swingAxis_));
  // A swing axis that is zero or parallel to the twist axis leaves no z. The substitute is Up, or
  // Right when x is nearly vertical, so that this cross product cannot vanish as well.
  if (z == Vector3(0.0f)) z = Normalized(Cross(x, std::abs(x.y) < 0.9f ? Vec3::Up : Vec3::Right));
  const Vector3 y = Cross(z, x);
  // btMatrix3x3 takes its values row by row, which puts x, y and z in the columns.
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform worldA(basis, ToBt(WorldAnchor()));
  const btTransform inA = a->getCenterOfMassTransform().inverse() * worldA;
  std::unique_ptr<btConeTwistConstraint> joint;
  if (b) {
    const btTransform worldB(basis, ToBt(WorldConnectedAnchor()));
    joint = std::make_unique<btConeTwistConstraint>(*a, *b, inA, b->getCenterOfMassTransform().inverse() * worldB);
  } else {
    joint = std::make_unique<btConeTwistConstraint>(*a, inA);
  }
  // The default limits of -20 and 70 therefore allow 70 degrees of twist either way.
  const float twist = std::max(std::abs(lowTwist_), std::abs(highTwist_));
  joint->setLimit(swing1_ * Mathf::Deg2Rad, swing2_ * Mathf::Deg2Rad, twist * Mathf::Deg2Rad);
  return joint;
}

void CharacterJoint::AfterStep() {
  if (!enableProjection_ || !state_->constraint) return;
  auto& joint = static_cast<btConeTwistConstraint&>(*state_->constraint);
  btRigidBody& a = joint.btTypedConstraint::getRigidBodyA();
  if (a.isStaticOrKinematicObject()) return;
  const btVector3 pa = a.getCenterOfMassTransform() * joint.getAFrame().getOrigin();
  const btVector3 pb = joint.getRigidBodyB().getCenterOfMassTransform() * joint.getBFrame().getOrigin();
  const btVector3 error = pb - pa;
  const float distance = error.length();
  if (distance <= projectionDistance_) return;
  // Only the excess is removed: a gap of 0.5 with a projectionDistance of 0.1 moves body A by 0.4
  // and leaves 0.1. Body B stays where it is.
  a.translate(error * ((distance - projectionDistance_) / distance));
}

}  // namespace engine
