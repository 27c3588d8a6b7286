/*
 * Ties a collider to the physics world: enabling adds it to the current world, and disabling or
 * destroying removes it from the world held in its state. The setters store their value first and
 * then notify that world, if there is one.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

// The copy gets a state of its own, so it shares neither the shape nor the world membership of the
// original.
Collider::Collider(const Collider& other) : Component(other), state_(std::make_unique<detail::ColliderState>()) {
  isTrigger_ = other.isTrigger_;
  navigationStatic_ = other.navigationStatic_;
  material_ = other.material_;
}

Collider::~Collider() {
  if (state_->world) state_->world->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (state_->world) state_->world->Invalidate(*this);
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> material) {
  if (material == material_) return;
  material_ = std::move(material);
  if (state_->world) state_->world->MaterialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A disabled body does not end the search; one further up can still claim the collider.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>())
      if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
  if (state_->world) state_->world->Remove(*this);
}

void Collider::ShapeChanged() {
  // The mark is set even outside a world, where there is nobody to notify of the change.
  state_->shapeStale = true;
  if (state_->world) state_->world->Invalidate(*this);
}

}  // namespace engine
