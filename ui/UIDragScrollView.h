#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace ui {

class UIScrollView;

// Lets a touch on an item drag the scroll view the item lies in.
class UIDragScrollView : public engine::Component {
 public:
  engine::Ref<UIScrollView> scrollView;  // the nearest one above when empty

  void OnPress(bool pressed);
  void OnDrag(engine::Vector2 delta);
  const engine::MessageTable* Messages() const override;

 private:
  UIScrollView* Target();
};

}  // namespace ui
