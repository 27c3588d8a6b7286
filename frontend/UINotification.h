#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace ui {
class UILabel;
}

// One count badge of the menu. It shows and hides its parent object, which holds the ribbon's
// background.
class UINotification : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblNotification;

  void SetNotification(int number);
  void DisableNotification();

 private:
  engine::GameObject& Ribbon() const;
};
