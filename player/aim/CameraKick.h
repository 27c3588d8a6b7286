#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "player/aim/WeaponMotionRules.h"

namespace engine {
class Transform;
class WorldRecenter;
}  // namespace engine
class FPSPlayer;
class FPSRigidBodyWalker;
class Ironsights;

// Keeps the camera rig on the player's smoothed position (the walk bobs write their offsets
// here), adds the bob angles, leaning and strafe roll to the main camera, returns its own turn to
// rest and dips the weapon on landing. Runs after every per-frame update.
class CameraKick : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<Ironsights> IronsightsComponent;
  engine::Ref<engine::WorldRecenter> WorldRecenterComponent;
  engine::Ref<engine::Transform> gun;
  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::GameObject> weaponObj;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Transform> playerObjTransform;
  engine::Ref<engine::Transform> mainCameraTransform;
  float CameraYawAmt = 0.0f, CameraPitchAmt = 0.0f, CameraRollAmt = 0.0f;
  float dampOriginX = 0.0f;
  float dampOriginY = 0.0f;
  engine::Vector3 bobAngles{0.0f};
  float returnSpeed = 4.0f;
  float landTime = 0.35f;
  float landAmt = 20.0f;
  WeaponMotionRules::Landing landing;
  float gunDown = 0.0f;
  engine::Vector3 tempLerpPos{0.0f};
  engine::Vector3 targetPos{0.0f};
  engine::Vector3 dampVel{0.0f};
  float camSmoothSpeed = 0.075f;
  float lerpSpeedAmt = 0.0f;
  float strafeRollAmt = 0.0f;
  bool leanState = false;
  bool wasInit = false;

  void Init();
  void LateUpdate() override;
  // The point the rig is smoothed toward: the body, moved sideways by the lean.
  static engine::Vector3 FollowTarget(const engine::Vector3& body, const engine::Vector3& right, float leanPos);
};
