/*
 * Each late frame moves the camera to its target plus the offset turned by the target's rotation.
 */
#include "multiplayer/hud/SpectateCameraRig.h"

#include "engine/Transform.h"

void SpectateCameraRig::LateUpdate() {
  engine::GameObject* target = target_.Get();
  if (!target) return;
  const engine::Transform& followed = target->transform();
  transform().SetPosition(followed.position() + engine::Rotate(followed.rotation(), offset));
}
