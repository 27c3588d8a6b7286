#include "player/CameraKick.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Ironsights.h"
#include "player/PlayerManager.h"

void CameraKick::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  wasInit = true;
}

void CameraKick::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  FPSPlayer* body = FPSPlayerComponent.Get();
  if (!wasInit || !body || engine::Time::timeScale() == 0.0f || dt == 0.0f) return;
  // The look owns the camera's turn here, so the kick only keeps the return speed for it.
  returnSpeed = WeaponMotionRules::ReturnSpeed(engine::Time::timeSinceLevelLoad());
  FPSRigidBodyWalker* walker = body->FPSWalkerComponent.Get();
  Ironsights* sights = body->IronsightsComponent.Get();
  // The landing dip: the walker's ground state stands for a fall shorter than 1.25 m.
  const float fall = walker && walker->grounded ? 0.0f : 2.0f;
  gunDown = WeaponMotionRules::StepLanding(landing, engine::Time::time(), dt, fall, walker && walker->jumping, landTime,
                                           landAmt, body->zoomed);
  if (sights) sights->jumpAmt = gunDown;
}
