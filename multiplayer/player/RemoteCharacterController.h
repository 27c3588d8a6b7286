#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class CapsuleCollider;
}  // namespace engine
class PlayerTransformSync;
class RemotePlayer;

// Drives the replica avatar's locomotion from how its player object moves: the animator's
// "Speed" and "Direction", damped. The object itself follows the owner through the transform sync.
class RemoteCharacterController : public engine::Component {
 public:
  static constexpr int RELOAD_PISTOL = 1;
  static constexpr int RELOAD_RIFLE = 2;
  static constexpr int EQUIP_PISTOL = 3;
  static constexpr int EQUIP_RIFLE = 4;
  static constexpr float STANCE_PISTOL = 0.0f;
  static constexpr float STANCE_RIFLE = 0.5f;
  static constexpr float STANCE_MELEE = 1.0f;
  static constexpr float DAMP_TIME = 0.18f;

  static inline int STATE_RELOAD_PISTOL = 0, STATE_RELOAD_RIFLE = 0, STATE_EQUIP_RIFLE = 0, STATE_EQUIP_PISTOL = 0,
                    STATE_MELEE = 0, STATE_GRENADE = 0;
  static inline int PARAM_GRENADE = 0, PARAM_MELEE = 0, PARAM_STANCE = 0, PARAM_RELOAD_EQUIP = 0;
  static inline int PARAM_SPEED = 0, PARAM_DIRECTION = 0;

  float ForwardSpeed = 0.0f, BackwardSpeed = 0.0f, StrafeSpeed = 0.0f, RotateSpeed = 0.0f;
  engine::Ref<RemotePlayer> ParentPlayer;
  engine::Ref<engine::CapsuleCollider> controller;
  engine::Ref<engine::Animator> animator;
  engine::Vector3 lastPosition{0.0f};
  engine::Ref<PlayerTransformSync> transformView;
  float animatorSpeed = 0.0f;
  engine::Vector3 currentMovement{0.0f};
  float currentTurnSpeed = 0.0f;

  // The locomotion targets for a movement direction relative to the avatar: (speed, direction).
  static engine::Vector2 Locomotion(const engine::Vector3& movement, const engine::Vector3& forward,
                                    const engine::Vector3& right);

  void Init();
  void SetLayerActive(int layerIndex, bool active);
  void ResetMovement();
  void SyncMovement();
  void Move();
  void ApplyGravity();

  void Awake() override;
  void Start() override;
  void Update() override;
};
