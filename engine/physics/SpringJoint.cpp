/*
 * Works out a damped spring force between two anchors before a step and applies it to both bodies
 * in opposite directions. Without a connected body the far anchor counts as fixed; a connected
 * Rigidbody that has no Bullet body suspends the spring.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

using detail::ToBt;

void SpringJoint::BeforeStep(float /*dt*/) {
  btRigidBody* a = BodyOf(GetComponent<Rigidbody>());
  if (!a) return;
  const Rigidbody* other = connectedBody();
  btRigidBody* b = BodyOf(other);
  if (other && !b) return;
  const btVector3 pa = ToBt(WorldAnchor());
  const btVector3 pb = ToBt(WorldConnectedAnchor());
  const btVector3 delta = pb - pa;
  const float distance = delta.length();
  if (distance < 1e-6f) return;
  float stretch = 0.0f;
  // Stretch is measured from the limit, not from the edge of the tolerance: with a maximum of 2
  // and tolerance 0.025, a distance of 2.5 gives 0.5 and 2.01 gives no force. Below the minimum it
  // is negative, which pushes the anchors apart.
  if (distance > maxDistance_ + tolerance_) stretch = distance - maxDistance_;
  else if (distance < minDistance_ - tolerance_) stretch = distance - minDistance_;
  else return;
  const btVector3 direction = delta / distance;
  const btVector3 va = a->getVelocityInLocalPoint(pa - a->getCenterOfMassPosition());
  const btVector3 vb = b ? b->getVelocityInLocalPoint(pb - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
  const float separating = (vb - va).dot(direction);
  const btVector3 force = direction * (spring_ * stretch + damper_ * separating);
  if (!a->isStaticOrKinematicObject()) {
    a->applyForce(force, pa - a->getCenterOfMassPosition());
    a->activate(true);
  }
  if (b && !b->isStaticOrKinematicObject()) {
    b->applyForce(-force, pb - b->getCenterOfMassPosition());
    b->activate(true);
  }
}

}  // namespace engine
