/*
 * Places both hands from the spine's position and the turn that the aim component stored. The
 * right hand is set first, because the left hand's goal is measured from that grip. Without an aim
 * component the turn is identity.
 */
#include "multiplayer/player/AvatarIK.h"

#include "engine/Transform.h"
#include "multiplayer/player/AvatarAim.h"

void AvatarIK::LateUpdate() {
  engine::Transform* body = spine.Get();
  engine::Transform* right = rightHand.Get();
  engine::Transform* left = leftHand.Get();
  if (!body || !right || !left) return;
  // Captured before the hands are first moved, as later positions already contain a turn.
  if (!kept_) {
    right_ = {right->localPosition() - body->localPosition(), right->localRotation()};
    left_ = {left->localPosition() - body->localPosition(), left->localRotation()};
    kept_ = true;
  }
  const AvatarAim* aiming = aim.Get();
  const engine::Quaternion turn = aiming ? aiming->SpineTurn() : engine::Identity();
  const engine::Vector3 origin = body->localPosition();
  const engine::Vector3 grip = origin + engine::Rotate(turn, right_.offset);
  right->SetLocalPosition(grip);
  right->SetLocalRotation(turn * right_.rotation);

  const engine::Vector3 shoulder = origin + engine::Rotate(turn, leftShoulder);
  const engine::Vector3 reach = grip + engine::Rotate(turn, engine::Vec3::Forward) * foregrip - shoulder;
  // A reach of 0.9 is cut to 0.65, keeping its direction.
  left->SetLocalPosition(shoulder + engine::ClampMagnitude(reach, armLength));
  left->SetLocalRotation(turn * left_.rotation);
}
