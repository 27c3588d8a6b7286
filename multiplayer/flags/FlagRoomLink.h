#pragma once

#include "engine/Component.h"

// Joins the flags to the room of the gameplay scene: their calls, the players' flag calls, the
// creation of the master's flags on the other peers, and the master's placing of the flags when
// the enemy side of the match starts.
class FlagRoomLink : public engine::Component {
 public:
  // After every manager's Awake, so that the flags' view handling wraps the one the network
  // manager installed, and before the first frame delivers any room message.
  void Start() override;
};
