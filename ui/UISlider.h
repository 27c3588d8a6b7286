#pragma once

#include "engine/Math.h"
#include "ui/UIProgressBar.h"

namespace engine {
class Transform;
}

namespace ui {

// A progress bar the player drags: a drag along the fill moves the value by the dragged share
// of the full size; the thumb (when set) sits at the value.
class UISlider : public UIProgressBar {
 public:
  engine::Ref<engine::Transform> thumb;

  void OnDrag(engine::Vector2 delta);
  const engine::MessageTable* Messages() const override;

 private:
  void PlaceThumb();
};

}  // namespace ui
