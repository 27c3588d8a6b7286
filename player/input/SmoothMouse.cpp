/*
 * Adds up mouse movement, averages the running angles over recent frames, clamps the averages and
 * applies them on top of the rotation taken at the first enable.
 */
#include "player/input/SmoothMouse.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "player/input/SmoothMouseLook.h"

#include <numeric>

// Dropping the oldest at frameCounter entries leaves 19 for a count of 20. A count of 1 empties
// the list, hence the zero return.
float SmoothMouse::Push(std::deque<float>& values, float value, int frameCounter) {
  values.push_back(value);
  if (static_cast<int>(values.size()) >= frameCounter) values.pop_front();
  if (values.empty()) return 0.0f;
  return std::accumulate(values.begin(), values.end(), 0.0f) / static_cast<float>(values.size());
}

// Later enables return early, so originalRotation is not overwritten by an already turned view.
void SmoothMouse::OnEnable() {
  if (started_) return;
  started_ = true;
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
  originalRotation = transform().localRotation();
}

void SmoothMouse::Update() {
  engine::Quaternion turn = engine::Identity();
  if (axes != RotationAxes::MouseY) {
    rotationX += engine::Input::GetAxis("Mouse X") * sensitivityX;
    rotAverageX = SmoothMouseLook::ClampAngle(Push(rotArrayX, rotationX, frameCounter), minimumX, maximumX);
    turn = turn * engine::AngleAxis(rotAverageX, engine::Vec3::Up);
  }
  if (axes != RotationAxes::MouseX) {
    rotationY += engine::Input::GetAxis("Mouse Y") * sensitivityY;
    rotAverageY = SmoothMouseLook::ClampAngle(Push(rotArrayY, rotationY, frameCounter), minimumY, maximumY);
    turn = turn * engine::AngleAxis(rotAverageY, -engine::Vec3::Right);
  }
  transform().SetLocalRotation(originalRotation * turn);
}
