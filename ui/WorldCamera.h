#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ui {

// Where a world point appears on the screen.
struct ScreenPoint {
  engine::Vector2 position{0, 0};  // screen pixels, origin bottom-left (meaningless when behind)
  float depth = 0.0f;              // distance in front of the camera along its view
  bool inFront = false;            // beyond the near plane
  bool onScreen = false;           // in front and inside the screen
};

// The 3D view the widgets are laid over: a perspective camera on its object's transform
// (looking along its forward axis), with a vertical field of view, over the whole screen
// (UICamera::screenSize).
class WorldCamera : public engine::Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  ScreenPoint Project(const engine::Vector3& world) const;
  // Screen x, y in pixels and the depth; a point behind the camera comes out mirrored.
  engine::Vector3 WorldToScreenPoint(const engine::Vector3& world) const;

  static ScreenPoint Project(const engine::Vector3& cameraPosition, const engine::Quaternion& cameraRotation,
                             float fieldOfView, float nearClip, const engine::Vector2& screen,
                             const engine::Vector3& world);

  // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
  static WorldCamera* main();
};

}  // namespace ui
