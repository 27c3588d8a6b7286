#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

// A body moved by the physics world. Colliders on its object and below it (down to the next
// Rigidbody) make up its shape; its centre of mass is the volume-weighted centre of those
// colliders. A dynamic body writes its object's transform after each step and is teleported
// when game code moves that transform; a kinematic body follows its transform (or
// MovePosition / MoveRotation) and pushes dynamic bodies out of the way.
class Rigidbody final : public Component {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  Rigidbody();
  // The settings of another body; the copy is a new body of the physics world.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);  // clamped to at least 1e-7
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& velocity);
  // Radians per second; 7 by default.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float value);
  // Velocity lost per second as a fraction (v *= 1 - drag * dt each step).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const;
  void SetFreezeRotation(bool freeze);  // sets or clears all three rotation axes

  // The object's pose as the physics world sees it. Setting teleports at once.
  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  // Move during the next step: a kinematic body sweeps there (pushing what it meets), a
  // dynamic one is placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  Vector3 centerOfMass() const;       // in the object's local frame
  Vector3 worldCenterOfMass() const;
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);  // object axes
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A push away from explosionPosition that falls off linearly to nothing at explosionRadius
  // (radius 0: no falloff). upwardsModifier lowers the apparent centre, lifting the body.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Joint;
  void ApplyMassProperties();
  void ApplyFactors();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float maxAngularVelocity_ = 7.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
