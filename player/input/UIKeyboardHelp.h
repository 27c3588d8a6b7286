#pragma once

#include "engine/Component.h"

// The close button of the keyboard help panel: the panel goes away and the game it paused runs on.
class UIKeyboardHelp : public engine::Component {
 public:
  void OnClick();
  const engine::MessageTable* Messages() const override;
};
