/*
 * Converts between screen pixels and the root's centred UI space. activeHeight decides how many
 * units span the screen's height, pixelSizeAdjustment turns that into pixels per unit, and the
 * conversions scale by it. The world variants also pass through the root's transform.
 */
#include "ui/UIRoot.h"

#include "engine/GameObject.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"

#include <algorithm>

namespace ui {

int UIRoot::activeHeight() const {
  if (scalingStyle == Scaling::Constrained) return std::max(manualHeight, 1);
  const int screen = static_cast<int>(UICamera::screenSize().y);
  // The upper bound is kept from falling below the lower, as std::clamp requires, and the result
  // is at least 1, so it can be divided by. With the default limits, 2160 pixels give 1536.
  return std::clamp(screen, std::max(minimumHeight, 1), std::max(maximumHeight, std::max(minimumHeight, 1)));
}

float UIRoot::pixelSizeAdjustment() const {
  return UICamera::screenSize().y / static_cast<float>(activeHeight());
}

std::vector<UIButton*> UIRoot::GetButtons() const { return gameObject().GetComponentsInChildren<UIButton>(true); }

// On a 1920x1080 screen with 720 units, the pixel (1920, 1080) lies (960, 540) from the centre; at
// 1.5 pixels per unit that is (640, 360).
engine::Vector2 UIRoot::ScreenToLocal(const engine::Vector2& screen) const {
  const engine::Vector2 size = UICamera::screenSize();
  const float k = 1.0f / pixelSizeAdjustment();
  return {(screen.x - size.x * 0.5f) * k, (screen.y - size.y * 0.5f) * k};
}

engine::Vector2 UIRoot::LocalToScreen(const engine::Vector2& local) const {
  const engine::Vector2 size = UICamera::screenSize();
  const float k = pixelSizeAdjustment();
  return {local.x * k + size.x * 0.5f, local.y * k + size.y * 0.5f};
}

engine::Vector3 UIRoot::ScreenToWorld(const engine::Vector2& screen) const {
  const engine::Vector2 local = ScreenToLocal(screen);
  return transform().TransformPoint({local.x, local.y, 0});
}

// Local z is dropped, so points that differ only in depth below the root share a pixel.
engine::Vector2 UIRoot::WorldToScreen(const engine::Vector3& world) const {
  const engine::Vector3 local = transform().InverseTransformPoint(world);
  return LocalToScreen({local.x, local.y});
}

UIRoot* UIRoot::Find(const engine::GameObject& object) { return object.GetComponentInParent<UIRoot>(true); }

std::vector<UIRoot*> UIRoot::List(bool includeInactive) { return engine::FindObjectsOfType<UIRoot>(includeInactive); }

}  // namespace ui
