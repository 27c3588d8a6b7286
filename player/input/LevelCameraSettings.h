#pragma once

#include "engine/Math.h"

// What a map scene's level manager tells the player's camera and look: the initial view yaw, the
// camera's cull distance and its clear colour. The level manager implements it; a map without
// one keeps the camera's own values.
class LevelCameraSettings {
 public:
  virtual ~LevelCameraSettings() = default;
  virtual float LookAtY() const = 0;
  virtual float CameraCullDistance() const = 0;
  virtual engine::Color CameraClearColor() const = 0;
};
