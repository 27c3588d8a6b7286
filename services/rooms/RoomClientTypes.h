#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/rooms/DisconnectCause.h"
#include "services/rooms/Regions.h"
#include "services/rooms/RoomProtocol.h"
#include "services/rooms/RoomValue.h"

namespace services::rooms {

struct RoomClientSettings {
  std::string appId;
  std::string appVersion = "1.32";
  std::map<std::string, Endpoint> regions;  // region text -> server
  std::uint32_t backgroundTimeoutMs = 30000;  // the longest gap between two Service calls
  std::uint32_t connectTimeoutMs = 5000;
  int sendRateHz = 15;  // state streams
  bool autoJoinLobby = false;
  bool lobbyStatistics = true;
};

// A player of the current room as this client knows it.
struct RoomMember {
  std::int32_t actor = 0;
  std::string userId, nickname;
  bool inactive = false;
  PropertyTable properties;
};

struct CurrentRoom {
  std::string name;
  bool visible = true, open = true;
  std::uint8_t maxPlayers = 0;
  PropertyTable properties;
  std::vector<std::string> lobbyProperties;
  std::vector<RoomMember> players;  // join order
  std::int32_t masterActor = 0;

  const RoomMember* Player(std::int32_t actor) const {
    for (const RoomMember& p : players)
      if (p.actor == actor) return &p;
    return nullptr;
  }
};

struct NetworkView {
  std::int32_t viewId = 0, creator = 0;
  std::string prefab;
  Vec3 position;
  Quat rotation;
  std::uint8_t group = 0;
  bool roomObject = false;
};

// What a receiver knows of a delivered call: the sender is the server's stamp.
struct RpcInfo {
  std::int32_t sender = 0;
  std::string senderUserId, senderNickname;
  std::int32_t viewId = 0;
  float sentServerTime = 0;
};

struct RandomJoinRequest {
  std::string filter;
  std::uint8_t expectedMaxPlayers = 0;
  MatchMode matchMode = MatchMode::FillRoom;
  std::vector<std::string> expectedUsers;
};

using RpcSignature = std::vector<ValueType>;
using RpcHandler = std::function<void(const RpcInfo&, const std::vector<Value>&)>;

// Every callback runs on the thread that calls RoomClient::Service.
struct RoomCallbacks {
  std::function<void()> onConnectedToMaster;
  std::function<void(DisconnectCause)> onConnectFailed;
  std::function<void(DisconnectCause)> onDisconnected;
  std::function<void()> onJoinedLobby;
  std::function<void()> onLeftLobby;
  std::function<void(const std::vector<RoomInfo>&)> onRoomListUpdate;
  std::function<void(const LobbyStats&)> onLobbyStatistics;
  std::function<void()> onCreatedRoom;
  std::function<void()> onJoinedRoom;
  std::function<void(ErrorCode, const std::string&)> onCreateRoomFailed;
  std::function<void(ErrorCode, const std::string&)> onJoinRoomFailed;
  std::function<void(ErrorCode, const std::string&)> onJoinRandomFailed;
  std::function<void()> onLeftRoom;
  std::function<void(const RoomMember&)> onPlayerEntered;
  std::function<void(const RoomMember&, bool inactive)> onPlayerLeft;
  std::function<void(std::int32_t newMaster)> onMasterClientSwitched;
  std::function<void(const PropertyTable&)> onRoomPropertiesChanged;
  std::function<void(const RoomMember&, const PropertyTable&)> onPlayerPropertiesChanged;
  std::function<void(bool visible, bool open)> onRoomFlagsChanged;
  std::function<void(const NetworkView&)> onInstantiate;
  std::function<void(std::int32_t viewId)> onDestroy;
  std::function<void(Operation, ErrorCode, const std::string&)> onOperationFailed;
  // The owner fills a view's stream record at the send rate; an empty record is not sent.
  std::function<void(const NetworkView&, std::vector<Value>&)> onSerializeView;
  std::function<void(const NetworkView*, std::int32_t sender, const std::vector<Value>&)> onStream;
  std::function<void(const std::string&)> onWarning;
  // The connection's ticket runs out in this many seconds: fetch a new one from the backend
  // and pass it to RoomClient::RenewTicket, or the server ends the connection (TicketExpired).
  std::function<void(std::uint32_t secondsLeft)> onTicketExpiring;
};

}  // namespace services::rooms
