#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Rigidbody;
class SpringJoint;
}  // namespace engine
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;

// Lets the player grab a loose body in front of the camera, carry it on a spring, throw it and
// let it go.
class DragRigidbody : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<Ironsights> IronsightsComponent;
  engine::Ref<InputControl> InputComponent;
  engine::Ref<engine::Transform> mainCamTransform;
  float spring = 75.0f;
  float damper = 1.0f;
  float distance = 0.2f;
  float drag = 10.0f;
  float angularDrag = 5.0f;
  float reachDistance = 2.5f;
  float reachDistanceAmt = 2.5f;
  float throwForce = 7.0f;
  bool attachToCenterOfMass = false;
  int layersToDrag = 0;
  engine::Ref<engine::SpringJoint> springJoint;
  float oldDrag = 0.0f, oldAngularDrag = 0.0f;
  bool dragState = false;

  void Init();
  engine::Routine DragObject(float grabDistance);
  void DropObject();
  // The impulse a throw gives a body of that mass: light bodies count as 0.5.
  static float ThrowImpulse(float throwForce, float mass) { return throwForce * (mass < 1.0f ? 0.5f : mass); }

  void Update() override;
  void OnCollisionStay(const engine::Collision& collision) override;
  const engine::MessageTable* Messages() const override;

 private:
  bool Aiming() const;
  float Health() const;
  engine::Rigidbody* Carried() const;
  bool pressedLast_ = false;
};
