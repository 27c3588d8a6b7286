/*
 * Applies explosion forces to rigid bodies. Enabling the component pushes the bodies on its child
 * objects, Explode pushes one given body, and Expldoe2 pushes what a sphere of `radius` around
 * this object reaches.
 */
#include "missions/objects/ExplodeRigidbody.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void ExplodeRigidbody::OnEnable() {
  exploded = false;
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>())
    if (&body->gameObject() != &gameObject())
      body->AddExplosionForce(15.0f, body->transform().position(), 10.0f, 7.0f);
}

void ExplodeRigidbody::Explode(engine::Rigidbody& body) {
  engine::Log::Info("EXPLODE ");
  body.AddExplosionForce(15.0f, body.transform().position(), 10.0f, 7.0f);
}

void ExplodeRigidbody::Expldoe2() {
  for (engine::Collider* c : engine::Physics::OverlapSphere(transform().position(), radius)) {
    engine::Rigidbody* body = c->attachedRigidbody();
    // A collider without a body cannot be pushed, and the player is left out by tag.
    if (!body || c->CompareTag("Player")) continue;
    engine::Log::Info("EXPLODE " + c->gameObject().name());
    body->AddExplosionForce(power, transform().position(), radius, 7000.0f);
  }
}
