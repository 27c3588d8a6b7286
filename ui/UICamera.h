#pragma once

#include "engine/Math.h"
#include "engine/Messages.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace ui {

// What became of a touch delivered to an object.
struct TouchResult {
  bool delivered = false;
  std::string reason;  // why it was refused, when it was
  explicit operator bool() const { return delivered; }
};

// The toolkit's event system: touches become messages by name ("OnPress" with a bool,
// "OnClick", "OnDragStart", "OnDrag" with the moved distance, "OnDragEnd", "OnSelect" with a
// bool), sent to every component of the touched object that answers them. A touch reaches an
// object only while it is active in the hierarchy, it has an enabled box collider, and no button
// on it is disabled. Also holds the screen's size and the last touch position.
class UICamera {
 public:
  // Screen pixels; 1280 x 720 until set.
  static engine::Vector2 screenSize();
  static void SetScreenSize(const engine::Vector2& pixels);

  // Screen pixels, origin bottom-left: where the last press landed.
  static engine::Vector2 lastTouchPosition();
  static void SetLastTouchPosition(const engine::Vector2& screen);

  static engine::GameObject* pressedObject();   // held down now
  static engine::GameObject* selectedObject();  // pressed last (an input field takes typing)

  // Empty when a touch would reach the object; otherwise the reason it would not.
  static std::string WhyNotTouchable(const engine::GameObject& object);

  // A press (true) or release (false). A release on the object that took the press, without a
  // drag in between, is a click.
  static TouchResult Press(engine::GameObject& object, bool pressed);
  // Press and release.
  static TouchResult Click(engine::GameObject& object);
  // Press, drag by a distance in UI units, release (no click).
  static TouchResult Drag(engine::GameObject& object, const engine::Vector2& delta);
  // Clicks whatever the screen point hits; the touch position is that point.
  static TouchResult ClickAt(const engine::Vector2& screen);

  // The topmost object whose collider holds the screen point (by panel, then widget depth).
  static engine::GameObject* Raycast(const engine::Vector2& screen);
  // Where an object's collider (or widget, or origin) appears on the screen.
  static engine::Vector2 ScreenPositionOf(const engine::GameObject& object);

  // Sends a message to an active object's components, without the touch rules.
  static void Notify(engine::GameObject& object, std::string_view message, const engine::MessageArg& arg = {});
};

}  // namespace ui
