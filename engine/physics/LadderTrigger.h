#pragma once

#include "engine/Component.h"

namespace engine {

// A climbable volume: a trigger collider on the same object. While the player (an object tagged
// "Player") stays inside, its components receive "SetClimbing" with true; when it leaves, false.
class LadderTrigger final : public Component {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace engine
