/*
 * Moves the camera rig after the player and lays bob, lean and landing motion over it. Init takes
 * the references from the body and places the follow point on it. LateUpdate then smooths that
 * point, positions the rig and main camera, eases its own rotation back, adds the angle offsets to
 * the camera and passes the landing dip to the iron sights. The smoothed position, its velocity
 * and the smoothing time carry over from frame to frame.
 */
#include "player/aim/CameraKick.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WorldRecenter.h"
#include "engine/anim/Animation.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/aim/Ironsights.h"
#include "player/manager/PlayerManager.h"

void CameraKick::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  myTransform = &transform();
  if (FPSPlayer* body = FPSPlayerComponent.Get()) {
    playerObj = &body->gameObject();
    playerObjTransform = &body->transform();
    FPSWalkerComponent = body->FPSWalkerComponent;
    IronsightsComponent = body->IronsightsComponent;
    WorldRecenterComponent = body->WorldRecenterComponent;
    mainCameraTransform = body->MainCamTransform;
    // The rig starts where the body is, so the first frames do not sweep in from elsewhere.
    tempLerpPos = targetPos = body->transform().position();
  }
  dampVel = engine::Vector3(0.0f);
  wasInit = true;
}

engine::Vector3 CameraKick::FollowTarget(const engine::Vector3& body, const engine::Vector3& right, float leanPos) {
  // A body at (2, 0, 3) with right (1, 0, 0) and a lean of 0.5 gives (2.5, 0, 3).
  return body + right * leanPos;
}

void CameraKick::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  const float timeScale = engine::Time::timeScale();
  FPSPlayer* body = FPSPlayerComponent.Get();
  // Besides skipping paused frames, this keeps the division by timeScale below from dividing by
  // zero.
  if (!wasInit || !body || !playerObjTransform || timeScale == 0.0f || dt == 0.0f) return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent.Get();
  Ironsights* sights = IronsightsComponent.Get();
  const engine::Transform& player = *playerObjTransform;

  // 1. Without a camera clip playing there is no animated offset.
  const engine::Animation* clips = GetComponent<engine::Animation>();
  // Clears offsets left by a finished clip, which would otherwise keep turning the camera.
  if (!clips || !clips->isPlaying()) CameraYawAmt = CameraPitchAmt = CameraRollAmt = 0.0f;

  // 2. The smoothed follow point.
  const float leanPos = walker ? walker->leanPos : 0.0f;
  const engine::WorldRecenter* recenter = WorldRecenterComponent.Get();
  const float now = engine::Time::time();
  // Just after the world is recentred the point jumps straight to the player, since smoothing
  // would sweep the camera across the whole shift. The window grows as time slows: 0.3 s at scale
  // 1, 0.6 s at scale 0.5.
  if (recenter && now - recenter->worldRecenterTime < 0.3f / timeScale) {
    tempLerpPos = targetPos = player.position();
  } else {
    const engine::GameObject* root = walker ? walker->mainObj.Get() : nullptr;
    const engine::Transform* parent = player.parent();
    const bool underRoot = root && parent == &root->transform();
    const bool removedRoot = recenter && recenter->removePrefabRoot && parent;
    // This is a smoothing time, so the smaller 0.025 follows more tightly. The longer
    // camSmoothSpeed applies only while the player sits directly under the walker's main object
    // and that root is not being removed.
    const float target = underRoot && !removedRoot ? camSmoothSpeed : 0.025f;
    // Changes by at most dt per frame, so going from 0.025 to 0.075 takes 0.05 s and the follow
    // does not jerk.
    lerpSpeedAmt = engine::Mathf::MoveTowards(lerpSpeedAmt, target, dt);
    targetPos = FollowTarget(player.position(), player.right(), leanPos);
    tempLerpPos = engine::SmoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, dt);
  }

  // 3. The rig and the main camera sit on the follow point, offset by the bobs.
  const engine::Vector3 place = tempLerpPos + player.right() * dampOriginX + engine::Vec3::Up * dampOriginY;
  if (engine::Transform* rig = transform().parent()) rig->SetPosition(place);
  engine::Transform* camera = mainCameraTransform.Get();
  if (camera) camera->SetPosition(place);

  // 4. The rig's own turn returns to rest.
  returnSpeed = WeaponMotionRules::ReturnSpeed(engine::Time::timeSinceLevelLoad());
  const bool sprinting = walker && walker->sprintActive && !walker->cancelSprint;
  // A cancelled sprint uses the walking roll.
  strafeRollAmt = sights ? (sprinting ? sights->sprintStrafeRoll : sights->walkStrafeRoll) : 0.0f;
  // When this component sits on the main camera itself, that camera's rotation is not eased back
  // here. Otherwise each frame covers a share of the way: dt 0.02 and speed 4 give 8 percent.
  if (camera != &transform())
    transform().SetLocalRotation(engine::Slerp(transform().localRotation(), engine::Identity(), dt * returnSpeed));

  // 5. Bob angles, animated offsets, lean and strafe roll on the main camera.
  if (camera) {
    const float leanAmt = walker ? walker->leanAmt : 0.0f;
    const float inputX = walker ? walker->inputX : 0.0f;
    // Offsets are added to the angles the camera already has, not set in their place.
    engine::Vector3 angles = camera->localEulerAngles();
    // The factor dt * 75 is 1 at 75 frames per second, so a pitch offset of 2 then adds 2 degrees.
    angles.x += -bobAngles.x + CameraPitchAmt * dt * 75.0f;
    angles.y += bobAngles.y + CameraYawAmt * dt * 75.0f;
    // A full lean of 1 with dt 0.02 and returnSpeed 4 rolls the camera by -0.24 degrees in that
    // frame.
    angles.z += -bobAngles.z + CameraRollAmt * dt * 75.0f - 3.0f * leanAmt * dt * returnSpeed -
                inputX * strafeRollAmt * dt * returnSpeed;
    camera->SetLocalEulerAngles(angles);
  }

  // 6. The landing dip, from the walker's fall distance.
  const float fall = walker ? walker->state.fallingDistance : 0.0f;
  gunDown = WeaponMotionRules::StepLanding(landing, now, dt, fall, walker && walker->jumping, landTime, landAmt,
                                           body->zoomed);
  if (sights) sights->jumpAmt = gunDown;
}
