#pragma once

#include "engine/Math.h"
#include "ui/FloatingTextLog.h"
#include "ui/UICamera.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class TestDriver;
}  // namespace engine

namespace ui {

// Drives the widgets of a headless engine in tests and bots. Objects are found by name or path,
// inactive ones included, so that a touch on a hidden object is refused with its reason rather
// than not found.
class UiDriver {
 public:
  explicit UiDriver(engine::TestDriver& driver);

  engine::TestDriver& driver() { return driver_; }

  // A full touch (press, release, click). Refused when the object is missing, inactive in the
  // hierarchy, has a disabled button, or has no enabled box collider.
  TouchResult Click(std::string_view nameOrPath);
  TouchResult Press(std::string_view nameOrPath, bool pressed);
  TouchResult Drag(std::string_view nameOrPath, const engine::Vector2& delta);
  // Clicks the label's object where the first character of `text` is shown (a link, say).
  TouchResult ClickText(std::string_view labelNameOrPath, std::string_view text);
  TouchResult ClickAt(const engine::Vector2& screen);

  // Types into an input field (replacing its text) / submits it.
  bool Type(std::string_view inputNameOrPath, std::string text);
  bool Submit(std::string_view inputNameOrPath);

  // A label's text without markup; nullopt when there is no such label.
  std::optional<std::string> LabelText(std::string_view nameOrPath) const;
  // Active in the hierarchy and not faded out (its own and every enclosing widget's and
  // panel's alpha above zero).
  bool IsShown(std::string_view nameOrPath) const;

  // Brings every running tween, value tween and screen fade to its end (finished events
  // included), repeating while the events start new ones. Looping tweens keep running.
  // Returns how many it ended.
  int SettleTweens();

  // Every floating text added so far.
  std::vector<FloatingTextRecord> FloatingTexts() const;

  static std::string Missing(std::string_view nameOrPath);

 private:
  engine::GameObject* Find(std::string_view nameOrPath) const;

  engine::TestDriver& driver_;
};

}  // namespace ui
