#pragma once

#include "engine/Component.h"

// A point near the player that zombies may walk to; it outlives scene changes until the mission
// controller clears the gameplay scene's objects.
class AIPlayerAttackWaypoint : public engine::Component {
 public:
  void Awake() override;
};
