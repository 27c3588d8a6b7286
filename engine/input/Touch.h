#pragma once

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f, 0.0f};       // screen pixels
  Vector2 deltaPosition{0.0f, 0.0f};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
