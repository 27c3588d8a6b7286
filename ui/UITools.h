#pragma once

#include "ui/Rect.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class UIBoxCollider;

// Helpers for building widget trees at run time.
class UITools {
 public:
  // A new empty child on the parent's layer, at the parent's origin.
  static engine::GameObject& AddEmptyChild(engine::GameObject& parent, std::string name = "GameObject");
  // A copy of a registered template as the parent's last child, at its origin with no rotation
  // and unit scale, on the parent's layer; named after the template with "(Clone)". Returns
  // nullptr, with a warning, for an unknown template.
  static engine::GameObject* AddChild(engine::GameObject& parent, std::string_view templateName);
  // A copy of an object that was made from a template (AddChild above, or any object carrying
  // a TemplateOrigin): built afresh from that template, named after the prototype with
  // "(Clone)", inactive when the prototype is. Returns nullptr, with a warning, otherwise.
  static engine::GameObject* AddChild(engine::GameObject& parent, const engine::GameObject& prototype);

  // A box collider the size of the object's widget (kept so when the widget resizes).
  static UIBoxCollider& AddWidgetCollider(engine::GameObject& object);

  // The rectangle, in relativeTo's local space, that holds every widget at or below content
  // (active ones unless includeInactive). An empty rectangle at content's origin when none.
  static Rect CalculateRelativeWidgetBounds(const engine::Transform& relativeTo, const engine::Transform& content,
                                            bool includeInactive = false);
};

}  // namespace ui
