#pragma once

#include <cstddef>
#include <cstdint>

namespace services::rooms {

// Bounds on what one room and one request may hold, so that no client can make the server
// keep or send without end.
struct RoomLimits {
  int maxPlayers = 16;  // also the size of a room created without a maximum
  std::size_t maxRooms = 5000;
  std::size_t maxListedRooms = 500;
  std::size_t maxNameBytes = 64;
  std::size_t maxProperties = 64;
  std::size_t maxKeyBytes = 32;
  std::size_t maxTableBytes = 8 * 1024;
  std::size_t maxLobbyProperties = 10;
  std::size_t maxViewsPerRoom = 2000;
  std::size_t maxBufferedRpcsPerRoom = 4000;
  std::size_t maxBufferedBytesPerRoom = 1024 * 1024;
  // One sender's share of the room's buffer, so that one player cannot take the others'.
  std::size_t maxBufferedRpcsPerSender = 1000;
  std::size_t maxBufferedBytesPerSender = 256 * 1024;
  std::size_t maxArgs = 16;
  std::size_t maxMethodBytes = 64;
  std::size_t maxPrefabBytes = 64;
  std::size_t maxExpectedUsers = 64;
  std::uint32_t maxPlayerTtlSeconds = 300;
  // A seat kept for an expected user is given up after this, or when the player who asked
  // for it leaves.
  std::uint32_t reservationSeconds = 30;
  std::uint32_t listPushIntervalMs = 250;
};

}  // namespace services::rooms
