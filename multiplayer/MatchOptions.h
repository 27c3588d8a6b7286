#pragma once

#include <cstdint>
#include <map>
#include <string>

// Reads of the room's and the players' custom properties.
class MatchOptions {
 public:
  // A room-service player's custom properties, as numbers by key.
  using PlayerProperties = std::map<std::string, int, std::less<>>;

  // The player's team from the property "PT"; 0 (none) when absent or not a team number.
  static std::uint8_t GetTeam(const PlayerProperties& properties);
};
