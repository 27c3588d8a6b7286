#pragma once

#include "engine/Component.h"

// Impact effects of the local player's shots.
class WeaponEffects : public engine::Component {
 public:
  bool wasInit = false;
  void Init() { wasInit = true; }
};
