#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace ui {

class UIButton;

// The top of a widget tree. Its local space is the UI space: virtual pixels with (0, 0) at the
// screen's centre, y up, activeHeight units from the bottom of the screen to the top.
class UIRoot : public engine::Component {
 public:
  enum class Scaling {
    Flexible,     // the screen's height in pixels, kept between minimumHeight and maximumHeight
    Constrained,  // always manualHeight
  };

  Scaling scalingStyle = Scaling::Constrained;
  int manualHeight = 720;
  int minimumHeight = 320;
  int maximumHeight = 1536;

  int activeHeight() const;
  // Screen pixels per UI unit.
  float pixelSizeAdjustment() const;

  // Every button below this root, inactive ones included, in hierarchy order.
  std::vector<UIButton*> GetButtons() const;

  // Screen pixels (origin bottom-left) to the root's local space and back.
  engine::Vector2 ScreenToLocal(const engine::Vector2& screen) const;
  engine::Vector2 LocalToScreen(const engine::Vector2& local) const;
  engine::Vector3 ScreenToWorld(const engine::Vector2& screen) const;
  engine::Vector2 WorldToScreen(const engine::Vector3& world) const;

  // The root above (or on) an object, inactive objects included; nullptr when there is none.
  static UIRoot* Find(const engine::GameObject& object);
  // Every root of the loaded scenes, active ones first found first; inactive ones included when asked.
  static std::vector<UIRoot*> List(bool includeInactive = false);
};

}  // namespace ui
