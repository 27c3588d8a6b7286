#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// Turns a world-space widget (a name or a bar over something in the world) toward the camera
// that looks at it, after every frame's updates.
class UIFaceCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> canvas;  // the world-space widget root; its own object when unset
  engine::Ref<engine::Camera> eventCam;    // the main camera when unset

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void TakeMissing();
};
