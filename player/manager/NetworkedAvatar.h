#pragma once

#include "engine/Component.h"

#include <cstdint>

// The part of the networked avatar on every player object that the local player writes and
// reads: the streamed health and score, the friction state, the alive and ready flags. The
// room-service side derives from it.
class NetworkedAvatar : public engine::Component {
 public:
  float Health = 0.0f;
  float MaxHealth = 0.0f;
  int ScoreXP = 0;
  int Kills = 0;
  int Deaths = 0;
  int Cash = 0;
  bool IsDead = false;
  bool IsReady = false;
  std::uint8_t curTeam = 0;
  // 0 while the player moves, 1 while it stands; streamed to the other players.
  int PlayerPhysicMaterial = 1;

  // Announces the local player's death to the room ("Die" to all through the server).
  virtual void SendDie() = 0;
};
