#include "ui/WorldCamera.h"

#include "engine/GameObject.h"
#include "ui/UICamera.h"

#include <cmath>

namespace ui {

ScreenPoint WorldCamera::Project(const engine::Vector3& cameraPosition, const engine::Quaternion& cameraRotation,
                                 float fieldOfView, float nearClip, const engine::Vector2& screen,
                                 const engine::Vector3& world) {
  ScreenPoint out;
  const engine::Vector3 local = engine::Rotate(engine::Inverse(cameraRotation), world - cameraPosition);
  out.depth = local.z;
  out.inFront = local.z >= nearClip && local.z > 0.0f;
  const float tanHalf = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  const float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
  const float ndcX = local.x / (z * tanHalf * aspect);
  const float ndcY = local.y / (z * tanHalf);
  out.position = {(ndcX + 1.0f) * 0.5f * screen.x, (ndcY + 1.0f) * 0.5f * screen.y};
  out.onScreen = out.inFront && out.position.x >= 0 && out.position.x <= screen.x && out.position.y >= 0 &&
                 out.position.y <= screen.y;
  return out;
}

ScreenPoint WorldCamera::Project(const engine::Vector3& world) const {
  return Project(transform().position(), transform().rotation(), fieldOfView, nearClipPlane, UICamera::screenSize(),
                 world);
}

engine::Vector3 WorldCamera::WorldToScreenPoint(const engine::Vector3& world) const {
  const ScreenPoint p = Project(world);
  return {p.position.x, p.position.y, p.depth};
}

WorldCamera* WorldCamera::main() {
  WorldCamera* first = nullptr;
  for (WorldCamera* c : engine::FindObjectsOfType<WorldCamera>()) {
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace ui
