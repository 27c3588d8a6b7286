#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "player/WeaponMotionRules.h"

namespace engine {
class Transform;
}
class FPSPlayer;

// Moves the camera by the walk bobs and the weapons' kicks, returns its own turn to rest and
// dips it on landing. The bobs write their offsets here.
class CameraKick : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<engine::Transform> gun;
  float CameraYawAmt = 0.0f, CameraPitchAmt = 0.0f, CameraRollAmt = 0.0f;
  float dampOriginX = 0.0f;
  float dampOriginY = 0.0f;
  engine::Vector3 bobAngles{0.0f};
  float returnSpeed = 4.0f;
  float landTime = 0.35f;
  float landAmt = 20.0f;
  WeaponMotionRules::Landing landing;
  float gunDown = 0.0f;
  bool wasInit = false;

  void Init();
  void LateUpdate() override;
};
