#include "engine/Camera.h"

#include "engine/GameObject.h"

namespace engine {

Camera* Camera::main() {
  for (Camera* camera : FindObjectsOfType<Camera>())
    if (camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

}  // namespace engine
