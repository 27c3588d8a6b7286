/*
 * Finds the object behind a hit or contact, reading the references at call time: the body comes
 * first for transforms, then the collider, and once both are gone the answer is nullptr.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const {
  if (Rigidbody* body = rigidbody.Get()) return &body->transform();
  if (Collider* c = collider.Get()) return &c->transform();
  return nullptr;
}

GameObject* Collision::gameObject() const {
  Collider* c = collider.Get();
  return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  if (Rigidbody* body = rigidbody.Get()) return &body->transform();
  if (Collider* c = collider.Get()) return &c->transform();
  return nullptr;
}

}  // namespace engine
