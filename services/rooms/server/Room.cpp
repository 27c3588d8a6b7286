/*
 * Answers questions about one room by walking its containers afresh on each call, so results
 * follow the members as they stand and no total has to be kept in step. None of these methods
 * changes the room. The lookups hand out pointers into its vectors, which hold only until that
 * vector grows or loses an element.
 */
#include "services/rooms/server/Room.h"

#include <algorithm>

namespace services::rooms {

RoomPlayer* Room::Player(std::int32_t actor) {
  for (RoomPlayer& p : players)
    if (p.actor == actor) return &p;
  return nullptr;
}

const RoomPlayer* Room::Player(std::int32_t actor) const {
  for (const RoomPlayer& p : players)
    if (p.actor == actor) return &p;
  return nullptr;
}

RoomPlayer* Room::PlayerByUser(const std::string& userId) {
  for (RoomPlayer& p : players)
    if (p.userId == userId) return &p;
  return nullptr;
}

RoomView* Room::View(std::int32_t viewId) {
  for (RoomView& v : views)
    if (v.viewId == viewId) return &v;
  return nullptr;
}

std::size_t Room::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(players.begin(), players.end(), [](const RoomPlayer& p) { return !p.inactive; }));
}

std::size_t Room::SlotsTaken() const {
  std::size_t taken = players.size();
  // Inactive players are still in the list, so their entry here adds nothing: three players and
  // two expected users, one of them already among the three, take 4 slots.
  for (const auto& entry : expectedUsers) {
    const std::string& user = entry.first;
    const bool present =
        std::any_of(players.begin(), players.end(), [&](const RoomPlayer& p) { return p.userId == user; });
    if (!present) ++taken;
  }
  return taken;
}

std::vector<SessionId> Room::Sessions(std::int32_t exceptActor) const {
  std::vector<SessionId> sessions;
  sessions.reserve(players.size());
  for (const RoomPlayer& p : players)
    if (!p.inactive && p.actor != exceptActor) sessions.push_back(p.session);
  return sessions;
}

std::size_t Room::BufferedBytes() const {
  std::size_t bytes = 0;
  for (const BufferedRpc& b : buffered) bytes += b.bytes;
  return bytes;
}

std::pair<std::size_t, std::size_t> Room::BufferedBy(std::int32_t sender) const {
  std::size_t count = 0, bytes = 0;
  for (const BufferedRpc& b : buffered)
    if (b.sender == sender) {
      ++count;
      bytes += b.bytes;
    }
  return {count, bytes};
}

std::int32_t Room::FirstActive() const {
  for (const RoomPlayer& p : players)
    if (!p.inactive) return p.actor;
  return 0;
}

std::int32_t Room::Controller(std::int32_t viewId) const {
  // Answered before any lookup, so a low id yields the master even when no such view exists; a
  // higher unknown id yields 0.
  if (viewId < kViewsPerActor) return master;
  for (const RoomView& v : views)
    if (v.viewId == viewId) return v.roomObject ? master : v.creator;
  return 0;
}

PropertyTable Room::LobbyVisibleProperties() const {
  PropertyTable visibleProps;
  // Keeps the order of the room's properties; a listed key without a property is skipped.
  for (const Property& p : properties)
    if (std::find(lobbyProperties.begin(), lobbyProperties.end(), p.key) != lobbyProperties.end())
      visibleProps.push_back(p);
  return visibleProps;
}

PlayerInfo Room::InfoOf(const RoomPlayer& player, bool withUserId) const {
  // Filled by position, so the order must match PlayerInfo's fields.
  return PlayerInfo{player.actor, withUserId ? player.userId : std::string(), player.nickname, player.inactive,
                    player.properties};
}

}  // namespace services::rooms
