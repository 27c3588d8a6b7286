#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// Moves the camera by the walk bobs and the weapons' kicks. The bobs write their offsets here.
class CameraKick : public engine::Component {
 public:
  float dampOriginX = 0.0f;
  float dampOriginY = 0.0f;
  engine::Vector3 bobAngles{0.0f};
  bool wasInit = false;

  void Init() { wasInit = true; }
};
