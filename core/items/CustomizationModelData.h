#pragma once

#include "engine/Math.h"

#include <string>

// Where a customisation item's model sits on one character: the bone that carries it and the
// model's local position, rotation (Euler degrees: Z, then X, then Y) and scale under it.
struct CustomizationModelData {
  std::string ID;
  std::string ParentTransform;
  engine::Vector3 Position{0, 0, 0};
  engine::Vector3 Rotation{0, 0, 0};
  engine::Vector3 Scale{1, 1, 1};
};
