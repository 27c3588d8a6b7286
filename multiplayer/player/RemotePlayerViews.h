#pragma once

#include "services/rooms/RoomClientTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services::rooms {
class RoomClient;
}
class RemotePlayer;

// The room service's side of the player objects: the copies of other players' objects, their
// state streams and the avatar's calls. Every record and call is taken only from the peer the
// server names as its sender when that peer owns the view.
class RemotePlayerViews {
 public:
  RemotePlayerViews() = delete;

  // The thrown grenade of a match, a room object of its thrower.
  static constexpr std::string_view GRENADE_TEMPLATE = "GrenadeNetwork";

  static void Install(services::rooms::RoomClient& client);

  static RemotePlayer* ByView(std::int32_t viewId);
  // The replica of another player's object, by its owner's actor number.
  static RemotePlayer* ReplicaOfActor(std::int32_t actor);
  // Whether a template names a player object.
  static bool IsPlayerPrefab(const std::string& prefab);

  static bool OnInstantiate(const services::rooms::NetworkView& view);
  static void OnDestroy(std::int32_t viewId);
  static void OnSerializeView(const services::rooms::NetworkView& view, std::vector<services::rooms::Value>& stream);
  static void OnStream(const services::rooms::NetworkView* view, std::int32_t sender,
                       const std::vector<services::rooms::Value>& stream);
  // The replica of the calling view, when the server-stamped sender owns that view.
  static RemotePlayer* ReplicaFor(const services::rooms::RpcInfo& info);
};
