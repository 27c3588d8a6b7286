#pragma once

#include "services/rooms/RoomClientTypes.h"

#include <cstdint>

// Team reads and writes on a room player through its "PT" property.
class TeamExtensionsFixed {
 public:
  TeamExtensionsFixed() = delete;

  // 0 when the player has no "PT" or it is not a byte.
  static std::uint8_t GetCustomTeam(const services::rooms::RoomMember& player);
  // Publishes "PT" in the player's table unless the player already has that team.
  static void SetCustomTeam(const services::rooms::RoomMember& player, std::uint8_t team);
};
