#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <memory>

class btRigidBody;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointState;
}

// Base of the joints. A joint ties the Rigidbody on its own object to `connectedBody`, or to
// a fixed point of the world when there is none. `anchor` is in this object's local frame;
// `connectedAnchor` in the connected body's (in world space without one). With
// autoConfigureConnectedAnchor (the default) the connected anchor is placed where the anchor
// is whenever the joint is connected. The joint acts while it is enabled and both bodies take
// part in the world.
class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(const Vector3& anchor);
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const Vector3& anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value) { autoConfigure_ = value; }
  // Whether the two bodies still collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

  Vector3 WorldAnchor() const;
  Vector3 WorldConnectedAnchor() const;

 protected:
  Joint();
  void OnEnable() override;
  void OnDisable() override;
  void Changed();  // a value the solver uses changed
  // The Bullet body of a rigid body taking part in the world, else nullptr.
  static btRigidBody* BodyOf(const Rigidbody* body);

 private:
  friend class PhysicsWorld;
  // Builds the solver constraint between the two bodies, whose frames have their origins at
  // the centres of mass; nullptr for joints that act by forces (springs).
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint();
  // Called before each step (forces) and after it (corrections).
  virtual void BeforeStep(float /*dt*/) {}
  virtual void AfterStep() {}
  void ConfigureConnectedAnchor();

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_{0.0f};
  Vector3 connectedAnchor_{0.0f};
  bool autoConfigure_ = true;
  bool enableCollision_ = false;

 protected:
  std::unique_ptr<detail::JointState> state_;
};

}  // namespace engine
