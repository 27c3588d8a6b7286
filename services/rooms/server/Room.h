#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/rooms/RoomProtocol.h"

namespace services::rooms {

using SessionId = std::uint32_t;

struct RoomPlayer {
  std::int32_t actor = 0;
  SessionId session = 0;  // 0 while inactive
  std::string userId, nickname;
  bool inactive = false;
  std::uint32_t inactiveSinceMs = 0;
  PropertyTable properties;
};

struct RoomView {
  std::int32_t viewId = 0, creator = 0;
  std::string prefab;
  Vec3 position;
  Quat rotation;
  std::uint8_t group = 0;
  bool roomObject = false;
};

struct BufferedRpc {
  std::int32_t sender = 0;
  RpcCall call;
  std::size_t bytes = 0;  // encoded
  std::shared_ptr<const void> kept;  // the one encoded copy every joiner is sent
};

struct Reservation {
  std::int32_t byActor = 0;
  std::uint32_t sinceMs = 0;
};

// One room's state and the questions its rules ask of it; the rules themselves are the
// lobby's.
class Room {
 public:
  std::string name;
  std::uint64_t createdOrder = 0;
  bool visible = true, open = true, publishUserId = false, cleanupOnLeave = true;
  std::uint8_t maxPlayers = 0;
  std::uint32_t playerTtlSeconds = 0;
  PropertyTable properties;
  std::vector<std::string> lobbyProperties;
  std::vector<RoomPlayer> players;  // join order
  std::int32_t master = 0;
  std::int32_t nextActor = 1;
  std::vector<RoomView> views;  // creation order
  std::vector<BufferedRpc> buffered;
  std::map<std::string, Reservation> expectedUsers;  // seats kept for users who have not come yet

  RoomPlayer* Player(std::int32_t actor);
  const RoomPlayer* Player(std::int32_t actor) const;
  RoomPlayer* PlayerByUser(const std::string& userId);
  RoomView* View(std::int32_t viewId);
  std::size_t ActiveCount() const;
  // Players, active or not, and the expected users who have not come yet.
  std::size_t SlotsTaken() const;
  bool Fits(std::size_t newcomers) const { return SlotsTaken() + newcomers <= maxPlayers; }
  std::vector<SessionId> Sessions(std::int32_t exceptActor = 0) const;
  // What the buffer holds in all, and of one sender.
  std::size_t BufferedBytes() const;
  std::pair<std::size_t, std::size_t> BufferedBy(std::int32_t sender) const;
  // The first active player in join order, 0 when none is left.
  std::int32_t FirstActive() const;
  // Who controls a view now: its creator, or the master for scene views and room objects.
  std::int32_t Controller(std::int32_t viewId) const;
  PropertyTable LobbyVisibleProperties() const;
  PlayerInfo InfoOf(const RoomPlayer& player, bool withUserId) const;
};

}  // namespace services::rooms
