/*
 * Copies the camera's rotation each frame; without a camera the object keeps its own.
 */
#include "ui/FaceCamera.h"

#include "engine/GameObject.h"
#include "ui/WorldCamera.h"

namespace ui {

void FaceCamera::LateUpdate() {
  const WorldCamera* c = camera ? camera.Get() : WorldCamera::main();
  if (c) transform().SetRotation(c->transform().rotation());
}

}  // namespace ui
