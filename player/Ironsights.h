#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class WeaponBehavior;

// The aim (iron sights) of the weapon in hand: how the aim button behaves and whether a reload
// runs, as the body and the walker read them.
class Ironsights : public engine::Component {
 public:
  engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
  int zoomMode = 2;  // 0 hold, 1 toggle, 2 both
  bool reloading = false;
  bool cameraIdleBob = true;
  bool cameraSwimBob = false;
  bool wasInit = false;

  void Init() { wasInit = true; }
};
