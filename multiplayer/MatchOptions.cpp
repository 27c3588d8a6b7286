#include "multiplayer/MatchOptions.h"

std::uint8_t MatchOptions::GetTeam(const PlayerProperties& properties) {
  const auto it = properties.find("PT");
  if (it == properties.end() || it->second < 0 || it->second > 255) return 0;
  return static_cast<std::uint8_t>(it->second);
}
