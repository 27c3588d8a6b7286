#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

// A light source; headless, its values are kept for the code that switches and tints it.
class Light final : public Component {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
};

}  // namespace engine
