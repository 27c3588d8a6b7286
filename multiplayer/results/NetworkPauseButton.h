#pragma once

#include "engine/Component.h"

// Beside the HUD's pause button: in a match the click opens the pause panel on its scoreboard
// (a solo mission pauses through the button itself).
class NetworkPauseButton : public engine::Component {
 public:
  void OnClick();
  const engine::MessageTable* Messages() const override;
};
