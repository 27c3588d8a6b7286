#pragma once

#include "engine/Component.h"

// Spins its object about its own forward axis.
class RotatePivot : public engine::Component {
 public:
  float rotationSpeed = 0.0f;  // degrees per second

  void LateUpdate() override;
};
