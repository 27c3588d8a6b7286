#pragma once

#include "engine/Component.h"

// Sways the weapon in hand with the view.
class GunSway : public engine::Component {
 public:
  bool wasInit = false;
  void Init() { wasInit = true; }
};
