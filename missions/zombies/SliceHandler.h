#pragma once

#include "engine/Component.h"

// The system's handler of the dismemberment component: a cut needs nothing of the game.
class SliceHandler : public engine::Component {
 public:
  // Whether the cut object may be cut: always.
  bool CanSlice() const { return true; }
  void HandleSlice() {}
};
