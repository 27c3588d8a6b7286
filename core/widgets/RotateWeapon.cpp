/*
 * Finds the model's part on request, resets its pose and limits angles.
 */
#include "core/widgets/RotateWeapon.h"

#include "core/items/CustomizationPart.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void RotateWeapon::InitCustomPart() {
  if (!part) part = GetComponent<CustomizationPart>();
}

void RotateWeapon::ResetRotation() {
  transform().SetLocalRotation(engine::Identity());
  rotate = true;
}

float RotateWeapon::ClampAngle(float angle, float from, float to) {
  if (angle > 180.0f) angle = 360.0f - angle;
  if (angle < from) angle = from;
  else if (angle > to) angle = to;
  // Keeps the result non-negative: -20 within -45..45 comes out as 340.
  if (angle < 0.0f) angle += 360.0f;
  return angle;
}
