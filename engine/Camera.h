#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A view into the scene. Nothing is drawn headless: the values are kept so that game code can
// switch cameras and set what they would show, and tests can read it back.
class Camera final : public Component {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  float farClipPlane = 1000.0f;
  float nearClipPlane = 0.3f;
  float fieldOfView = 60.0f;
  float depth = 0.0f;
  int cullingMask = ~0;

  // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
  static Camera* main();
};

}  // namespace engine
