#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicMaterial.h"

#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderState;
}

// Base of the shapes the physics world knows. A collider belongs to the nearest enabled
// Rigidbody on its object or above it; without one it is static. It takes part while its
// object is active and the component enabled. Its size follows the object's world scale.
class Collider : public Component {
 public:
  ~Collider() override;

  // Triggers report OnTriggerEnter / Stay / Exit instead of colliding.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // Friction and bounce; nullptr means the default surface (friction 0.6, no bounce).
  const std::shared_ptr<PhysicMaterial>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<PhysicMaterial> material);

  // The nearest enabled rigid body on this object or a parent, nullptr when static.
  Rigidbody* attachedRigidbody() const;

  // Colliders without a rigid body go into baked navigation meshes (boxes and meshes); this
  // also puts in a collider whose object carries a rigid body.
  bool navigationStatic() const { return navigationStatic_; }
  void SetNavigationStatic(bool value) { navigationStatic_ = value; }

 protected:
  Collider();
  // The settings of another collider; the copy is a new shape of the physics world.
  Collider(const Collider& other);
  void OnEnable() override;
  void OnDisable() override;

  // Subclasses call this when a value that shapes the collider changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  // The Bullet shape for the object's world scale, centred on the collider's own centre, and
  // that centre in the object's local frame (unscaled).
  virtual std::shared_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
  virtual Vector3 LocalCenter() const = 0;
  // Triangle meshes cannot be children of a moving compound body.
  virtual bool IsConcave() const { return false; }

  bool isTrigger_ = false;
  bool navigationStatic_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
