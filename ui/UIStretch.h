#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace ui {

class UIWidget;

// Sizes the widget on its object to a share of a container widget, or of the screen in the UI
// root's units when there is no container, after every frame's updates (once with runOnlyOnce).
class UIStretch : public engine::Component {
 public:
  enum class Style { None, Horizontal, Vertical, Both, BasedOnHeight, FillKeepingRatio, FitInternalKeepingRatio };

  Style style = Style::None;
  engine::Ref<UIWidget> container;
  engine::Vector2 relativeSize{1, 1};
  engine::Vector2 initialSize{1, 1};  // the width-to-height ratio the keeping-ratio styles keep
  engine::Vector2 borderPadding{0, 0};
  bool runOnlyOnce = false;

  void Apply();
  void LateUpdate() override;

 private:
  bool done_ = false;
};

}  // namespace ui
