#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace ui {

class WorldCamera;

// Keeps a world-space widget readable: after every frame's updates its object takes the
// camera's rotation, so its face is square to the view.
class FaceCamera : public engine::Component {
 public:
  engine::Ref<WorldCamera> camera;  // the main camera when empty

  void LateUpdate() override;
};

}  // namespace ui
