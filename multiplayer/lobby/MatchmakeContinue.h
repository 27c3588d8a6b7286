#pragma once

#include "engine/Component.h"

// Starts the next match when the scene between two matches opens.
class MatchmakeContinue : public engine::Component {
 public:
  void Start() override;
};
