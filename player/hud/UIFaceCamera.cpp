/*
 * Fills in unset references on enable and again before each late turn, so a camera that appears
 * later is still picked up.
 */
#include "player/hud/UIFaceCamera.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void UIFaceCamera::TakeMissing() {
  if (!canvas) canvas = &gameObject();
  if (!eventCam) eventCam = engine::Camera::main();
}

void UIFaceCamera::OnEnable() { TakeMissing(); }

void UIFaceCamera::LateUpdate() {
  TakeMissing();
  if (const engine::Camera* camera = eventCam.Get()) transform().LookAt(camera->transform());
}
