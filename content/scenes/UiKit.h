#pragma once

#include "engine/Ref.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}
namespace ui {
class UIInput;
class UILabel;
}  // namespace ui
class PopupWindow;

// Small builders for the widgets the scenes are made of.
class UiKit {
 public:
  UiKit() = delete;

  static engine::GameObject& Root();
  static engine::GameObject& Empty(engine::GameObject& parent, const std::string& name, bool active = true);
  static ui::UILabel& Label(engine::GameObject& parent, const std::string& name, const std::string& text = "");
  // A sprite button with a collider and a caption label; the click runs `onClick`.
  static engine::GameObject& Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                    std::function<void()> onClick = {});
  static ui::UIInput& Input(engine::GameObject& parent, const std::string& name);
  // A popup window (inactive) with title, message and the given buttons.
  static PopupWindow& Window(engine::GameObject& parent, const std::string& name, bool withNegative);
  // The spinner object with its full and small forms and its labels.
  static engine::GameObject& LoadingCircle(engine::GameObject& parent);
};
