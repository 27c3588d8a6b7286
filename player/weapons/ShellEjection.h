#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}

// A spent casing thrown from a gun: the physical copy carries this component and a rigid body;
// the visible copy (lerpShell) follows it smoothly. It rides with the weapon for a moment, then
// flies free, sounds once on its first contact and is removed after shellDuration seconds or at
// once on touching layer 15.
class ShellEjection : public engine::Component {
 public:
  static constexpr int RemovalLayer = 15;

  engine::Ref<engine::GameObject> gunObj;
  engine::Ref<engine::GameObject> lerpShell;
  engine::Ref<engine::Rigidbody> rigid;
  // The player's body, whose velocity a detached casing takes on.
  engine::Ref<engine::Rigidbody> playerBody;
  std::vector<std::string> shellSounds;
  bool parentState = true;
  bool soundState = true;
  // Set by the weapon before the first step: the casing rides under the walker's own object.
  bool underPlayerRoot = true;
  // Read each step from the player: sprinting, crawling prone while moving, or the weapon list switching.
  bool playerSprinting = false;
  bool playerCanRun = false;
  bool playerProneMoving = false;
  bool weaponsSwitching = false;

  engine::Vector3 tempPos{0.0f};
  engine::Vector3 tempRot{0.0f};
  float rotateAmt = 0.1f;
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  float shellRemovalTime = 0.0f;
  float startTime = 0.0f;
  int shellDuration = 5;

  // Called once by the weapon that threw it, with the weapon's casing numbers.
  void Launch(float weaponRotateUp, float weaponRotateSide, int weaponShellDuration);
  void Despawn();

  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Detach();
};
