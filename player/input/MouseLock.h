#pragma once

#include "engine/Component.h"

// Hides the desktop cursor every frame while its object is in the scene.
class MouseLock : public engine::Component {
 public:
  void Update() override;
};
