#pragma once

#include "engine/anim/StringToHash.h"

#include <string_view>

namespace engine {

// What the animator reports about a playing state.
struct AnimatorStateInfo {
  int fullPathHash = 0;   // StringToHash("Layer.State")
  int shortNameHash = 0;  // StringToHash("State")
  // Whole part: completed cycles; fraction: progress in the current cycle. Not clamped, also for
  // states that do not loop (a finished one-shot keeps counting past 1).
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of one cycle at the state's own speed
  float speed = 1.0f;
  bool loop = false;

  // Matches either the state's name or its "Layer.State" path.
  bool IsName(std::string_view name) const {
    const int hash = StringToHash(name);
    return hash == fullPathHash || hash == shortNameHash;
  }
};

}  // namespace engine
