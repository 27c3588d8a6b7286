/*
 * Turns the spine and then the head toward the target once per late update. Each bone has its own
 * state holding its rest, and the spine's turn is stored so that the hand placement can swing the
 * hands by the same amount. With no target, the bones and the last aimed point stay as they are.
 */
#include "multiplayer/player/AvatarAim.h"

#include <cmath>

#include "engine/Transform.h"

engine::Quaternion AvatarAim::Turn(engine::Transform& bone, Bone& state, const engine::Vector3& point) const {
  // Taken before the first write below; reading it later would add each turn to the previous one.
  if (!state.kept) {
    state.rest = bone.localRotation();
    state.kept = true;
  }
  const engine::Transform* parent = bone.parent();
  const engine::Vector3 toward = point - bone.position();
  engine::Quaternion turn = engine::Identity();
  // Within 0.01 units the direction is unreliable, so the bone returns to its rest.
  if (engine::SqrMagnitude(toward) > 1e-4f) {
    const engine::Vector3 local =
        engine::Normalized(parent ? parent->InverseTransformDirection(toward) : toward);
    const float yaw = engine::Mathf::Clamp(std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg, -kMostYaw, kMostYaw);
    const float pitch = engine::Mathf::Clamp(std::asin(engine::Mathf::Clamp(local.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg,
                                             -kMostPitch, kMostPitch);
    const float y = yaw * engine::Mathf::Deg2Rad, p = pitch * engine::Mathf::Deg2Rad;
    // A level target 90 degrees to the right clamps to yaw 60, giving about (0.87, 0, 0.5).
    const engine::Vector3 clamped{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    turn = engine::Slerp(engine::Identity(), engine::FromToRotation(engine::Vec3::Forward, clamped),
                         engine::Mathf::Clamp01(weight));
  }
  bone.SetLocalRotation(turn * state.rest);
  return turn;
}

void AvatarAim::LateUpdate() {
  const engine::Transform* point = target.Get();
  if (!point) return;
  aimedAt_ = point->position();
  if (engine::Transform* bone = spine.Get()) spineTurn_ = Turn(*bone, spineRest_, aimedAt_);
  if (engine::Transform* bone = head.Get()) Turn(*bone, headRest_, aimedAt_);
}
