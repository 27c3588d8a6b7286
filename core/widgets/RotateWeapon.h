#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class CustomizationPart;

// On a preview model of the store.
class RotateWeapon : public engine::Component {
 public:
  bool rotate = false;
  engine::Ref<CustomizationPart> part;

  // Takes the model's customisation part from its own object, once.
  void InitCustomPart();
  void ResetRotation();
  // An angle above 180 becomes 360 minus it; clamped to from..to, then raised by 360 when negative.
  static float ClampAngle(float angle, float from, float to);

  void OnDisable() override { rotate = false; }
};
