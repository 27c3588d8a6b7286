#pragma once

#include "engine/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace ui {
class UIWidget;
}

namespace Tazmir::Tutorial {

// One highlight: an object lifted into the tutorial's layer above the dim background, with what
// is needed to put it back.
class WidgetDepth {
 public:
  static constexpr int OVERRIDE_DEPTH = 900;

  WidgetDepth(engine::GameObject& object, int startDepth, bool overrideDepth = false);

  engine::Ref<engine::GameObject> Parent;
  std::vector<std::pair<engine::Ref<ui::UIWidget>, int>> ChildrenWidgets;
  engine::Ref<engine::Transform> OldParent;
  int NewDepth = 0;
  bool OverrideDepth = false;
  std::string OverrideDepthObjectName;

  // Lifts the object under the container and gives its widgets their new depths.
  void SetDepth(engine::Transform& container);
  // Back under its old parent with its old depths.
  void ResetChildren();
  // The object of the last recorded widget whose name contains the text.
  engine::GameObject* GetChildByName(const std::string& text) const;

 private:
  void SetWidgets();
  void Redraw();
};

}  // namespace Tazmir::Tutorial
