/*
 * Fades and turns one HUD arrow per UpdateDamage call. The angle is worked out anew from the
 * target, the stored source position and the main camera, so the arrow keeps up with the player's
 * turns.
 */
#include "player/hud/UIDamageIndicator.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/UIWidget.h"

engine::Transform& UIDamageIndicator::cachedTransform() const { return gameObject().transform(); }

// The size comes from 1 - cos, the sign from the cross product's y. A source 60 degrees to the
// right gives (1 - 0.5) * -90 = -45.
float UIDamageIndicator::RotationFor(const engine::Vector3& targetPos, const engine::Vector3& source,
                                     const engine::Vector3& cameraForward) {
  const engine::Vector3 d = engine::Normalized({source.x - targetPos.x, 0.0f, source.z - targetPos.z});
  const engine::Vector3& f = cameraForward;
  const float sign = engine::Cross(f, d).y > 0.0f ? -90.0f : 90.0f;
  return (1.0f - engine::Dot(f, d)) * sign;
}

void UIDamageIndicator::UpdateDamage() {
  engine::Camera* camera = engine::Camera::main();
  if (!target || !camera) {
    engine::Log::Warning("UpdateDamage: target is null! Returning");
    return;
  }
  alpha -= engine::Time::deltaTime() * damageFadeSpeed;
  rotationOffset = RotationFor(target->position(), attackDirection, camera->transform().forward());
  cachedTransform().SetLocalRotation(engine::Euler(0.0f, 0.0f, rotationOffset));
  if (sprite) sprite->SetAlpha(alpha);
}
