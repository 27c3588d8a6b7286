/*
 * Builds the Bullet constraint that welds two bodies together, or one body to the world, at the
 * joint's anchor.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint() {
  btRigidBody* a = BodyOf(GetComponent<Rigidbody>());
  btRigidBody* b = BodyOf(connectedBody());
  if (!a) return nullptr;
  // One world frame is expressed relative to each body's centre of mass, so the pose at this
  // moment is the one held; the connected anchor plays no part.
  const btTransform world(btQuaternion::getIdentity(), detail::ToBt(WorldAnchor()));
  const btTransform inA = a->getCenterOfMassTransform().inverse() * world;
  if (b) return std::make_unique<btFixedConstraint>(*a, *b, inA, b->getCenterOfMassTransform().inverse() * world);
  return std::make_unique<btFixedConstraint>(*a, btTypedConstraint::getFixedBody(), inA, world);
}

}  // namespace engine
