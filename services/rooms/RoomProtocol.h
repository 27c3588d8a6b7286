#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/rooms/RoomValue.h"

namespace services::rooms {

// Every message of the room protocol: one byte of kind, then the fields in the order listed
// here, little-endian (docs/rooms-protocol.md is the reference; a test decodes its
// examples). Kinds below 64 travel from client to server, the others from server to client.
enum class MessageKind : std::uint8_t {
  Hello = 1,
  Ping = 2,
  JoinLobby = 3,
  LeaveLobby = 4,
  CreateRoom = 5,
  JoinRoom = 6,
  JoinRandomRoom = 7,
  LeaveRoom = 8,
  SetRoomProperties = 9,
  SetRoomFlags = 10,
  SetPlayerProperties = 11,
  Instantiate = 12,
  Destroy = 13,
  Rpc = 14,
  RemoveBufferedRpcs = 15,
  Stream = 16,
  RenewTicket = 17,

  Welcome = 64,
  Pong = 65,
  JoinedLobby = 66,
  LeftLobby = 67,
  RoomList = 68,
  LobbyStats = 69,
  OperationFailed = 70,
  JoinedRoom = 71,
  PlayerJoined = 72,
  PlayerLeft = 73,
  MasterChanged = 74,
  RoomPropertiesChanged = 75,
  PlayerPropertiesChanged = 76,
  RoomFlagsChanged = 77,
  Instantiated = 78,
  Destroyed = 79,
  RpcCall = 80,
  StreamData = 81,
  LeftRoom = 82,
  Fragment = 83,
  TicketExpiring = 84,
};

inline constexpr std::uint16_t kProtocolVersion = 1;
// ENet channels: everything that must keep its order, and the state streams.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;
// View ids below this belong to the scene (and so to the master); instantiated views take
// ids of their creator's range: actor * kViewsPerActor + 1 ..
inline constexpr std::int32_t kViewsPerActor = 1000;

#define ASHFANG_ROOM_FIELDS(...)                    \
  template <class F>                                \
  void Each(F&& f) {                                \
    f(__VA_ARGS__);                                 \
  }                                                 \
  template <class F>                                \
  void Each(F&& f) const {                          \
    f(__VA_ARGS__);                                 \
  }
#define ASHFANG_ROOM_NO_FIELDS  \
  template <class F>            \
  void Each(F&& f) {            \
    f();                        \
  }                             \
  template <class F>            \
  void Each(F&& f) const {      \
    f();                        \
  }

enum class RpcTarget : std::uint8_t { All = 0, Others = 1, MasterClient = 2, Player = 3, AllBuffered = 4, OthersBuffered = 5 };
enum class MatchMode : std::uint8_t { FillRoom = 0, SerialMatching = 1, RandomMatching = 2 };

// Bits of RoomOptions::flags.
inline constexpr std::uint8_t kRoomVisible = 1;
inline constexpr std::uint8_t kRoomOpen = 2;
inline constexpr std::uint8_t kRoomPublishUserId = 4;
inline constexpr std::uint8_t kRoomCleanupOnLeave = 8;

struct RoomOptions {
  std::uint8_t flags = kRoomVisible | kRoomOpen | kRoomCleanupOnLeave;
  std::uint8_t maxPlayers = 0;  // 0: the server's largest room
  std::uint32_t playerTtlSeconds = 0;  // how long a player who left as inactive may rejoin
  PropertyTable properties;
  std::vector<std::string> lobbyProperties;  // keys the lobby lists and filters on
  ASHFANG_ROOM_FIELDS(flags, maxPlayers, playerTtlSeconds, properties, lobbyProperties)
  bool operator==(const RoomOptions&) const = default;
};

struct RoomInfo {
  std::string name;
  std::uint8_t playerCount = 0;
  std::uint8_t maxPlayers = 0;
  PropertyTable properties;  // the lobby-visible ones
  ASHFANG_ROOM_FIELDS(name, playerCount, maxPlayers, properties)
  bool operator==(const RoomInfo&) const = default;
};

struct PlayerInfo {
  std::int32_t actor = 0;
  std::string userId;  // empty unless the room publishes user ids (or it is the receiver itself)
  std::string nickname;
  bool inactive = false;
  PropertyTable properties;
  ASHFANG_ROOM_FIELDS(actor, userId, nickname, inactive, properties)
  bool operator==(const PlayerInfo&) const = default;
};

// Client to server.
struct Hello {
  static constexpr MessageKind kKind = MessageKind::Hello;
  std::uint16_t protocolVersion = kProtocolVersion;
  std::string appId, appVersion, ticket;
  ASHFANG_ROOM_FIELDS(protocolVersion, appId, appVersion, ticket)
};
struct Ping {
  static constexpr MessageKind kKind = MessageKind::Ping;
  std::uint32_t clientTimeMs = 0;
  ASHFANG_ROOM_FIELDS(clientTimeMs)
};
struct JoinLobby {
  static constexpr MessageKind kKind = MessageKind::JoinLobby;
  ASHFANG_ROOM_NO_FIELDS
};
struct LeaveLobby {
  static constexpr MessageKind kKind = MessageKind::LeaveLobby;
  ASHFANG_ROOM_NO_FIELDS
};
struct CreateRoom {
  static constexpr MessageKind kKind = MessageKind::CreateRoom;
  std::string name;  // empty: the server names the room
  RoomOptions options;
  ASHFANG_ROOM_FIELDS(name, options)
};
struct JoinRoom {
  static constexpr MessageKind kKind = MessageKind::JoinRoom;
  std::string name;
  bool rejoin = false;
  ASHFANG_ROOM_FIELDS(name, rejoin)
};
struct JoinRandomRoom {
  static constexpr MessageKind kKind = MessageKind::JoinRandomRoom;
  std::string filter;
  std::uint8_t expectedMaxPlayers = 0;
  MatchMode matchMode = MatchMode::FillRoom;
  std::vector<std::string> expectedUsers;
  ASHFANG_ROOM_FIELDS(filter, expectedMaxPlayers, matchMode, expectedUsers)
};
struct LeaveRoom {
  static constexpr MessageKind kKind = MessageKind::LeaveRoom;
  bool becomeInactive = false;
  ASHFANG_ROOM_FIELDS(becomeInactive)
};
struct SetRoomProperties {
  static constexpr MessageKind kKind = MessageKind::SetRoomProperties;
  PropertyTable properties;
  ASHFANG_ROOM_FIELDS(properties)
};
struct SetRoomFlags {
  static constexpr MessageKind kKind = MessageKind::SetRoomFlags;
  bool visible = true, open = true;
  ASHFANG_ROOM_FIELDS(visible, open)
};
struct SetPlayerProperties {
  static constexpr MessageKind kKind = MessageKind::SetPlayerProperties;
  std::int32_t actor = 0;
  PropertyTable properties;
  ASHFANG_ROOM_FIELDS(actor, properties)
};
struct Instantiate {
  static constexpr MessageKind kKind = MessageKind::Instantiate;
  std::int32_t viewId = 0;
  std::string prefab;
  Vec3 position;
  Quat rotation;
  std::uint8_t group = 0;
  bool roomObject = false;
  ASHFANG_ROOM_FIELDS(viewId, prefab, position, rotation, group, roomObject)
};
struct Destroy {
  static constexpr MessageKind kKind = MessageKind::Destroy;
  std::int32_t viewId = 0;
  ASHFANG_ROOM_FIELDS(viewId)
};
struct Rpc {
  static constexpr MessageKind kKind = MessageKind::Rpc;
  std::int32_t viewId = 0;
  std::string method;
  RpcTarget target = RpcTarget::All;
  std::int32_t targetActor = 0;
  std::vector<Value> args;
  ASHFANG_ROOM_FIELDS(viewId, method, target, targetActor, args)
};
struct RemoveBufferedRpcs {
  static constexpr MessageKind kKind = MessageKind::RemoveBufferedRpcs;
  std::int32_t viewId = 0;  // 0: every view
  ASHFANG_ROOM_FIELDS(viewId)
};
struct Stream {
  static constexpr MessageKind kKind = MessageKind::Stream;
  std::int32_t viewId = 0;
  std::uint32_t sequence = 0;
  std::vector<Value> values;
  ASHFANG_ROOM_FIELDS(viewId, sequence, values)
};

struct RenewTicket {
  static constexpr MessageKind kKind = MessageKind::RenewTicket;
  std::string ticket;
  ASHFANG_ROOM_FIELDS(ticket)
};

// Bytes that run to the end of the message.
struct RawBytes {
  std::vector<std::uint8_t> bytes;
  bool operator==(const RawBytes&) const = default;
};

// Server to client.
struct Welcome {
  static constexpr MessageKind kKind = MessageKind::Welcome;
  std::string userId, nickname;
  std::uint32_t serverTimeMs = 0;
  ASHFANG_ROOM_FIELDS(userId, nickname, serverTimeMs)
};
struct Pong {
  static constexpr MessageKind kKind = MessageKind::Pong;
  std::uint32_t clientTimeMs = 0, serverTimeMs = 0;
  ASHFANG_ROOM_FIELDS(clientTimeMs, serverTimeMs)
};
struct JoinedLobby {
  static constexpr MessageKind kKind = MessageKind::JoinedLobby;
  ASHFANG_ROOM_NO_FIELDS
};
struct LeftLobby {
  static constexpr MessageKind kKind = MessageKind::LeftLobby;
  ASHFANG_ROOM_NO_FIELDS
};
struct RoomList {
  static constexpr MessageKind kKind = MessageKind::RoomList;
  std::vector<RoomInfo> rooms;
  ASHFANG_ROOM_FIELDS(rooms)
};
struct LobbyStats {
  static constexpr MessageKind kKind = MessageKind::LobbyStats;
  std::uint32_t playersInRooms = 0, playersOnMaster = 0, rooms = 0;
  ASHFANG_ROOM_FIELDS(playersInRooms, playersOnMaster, rooms)
};

enum class Operation : std::uint8_t {
  CreateRoom = 1,
  JoinRoom = 2,
  JoinRandomRoom = 3,
  SetRoomProperties = 4,
  SetPlayerProperties = 5,
  Instantiate = 6,
  Destroy = 7,
  Rpc = 8,
  SetRoomFlags = 9,
  JoinLobby = 10,
  LeaveRoom = 11,
  Stream = 12,
  RenewTicket = 13,
};

enum class ErrorCode : std::uint16_t {
  NameTaken = 1,
  RoomFull = 2,
  RoomClosed = 3,
  RoomNotFound = 4,
  NoMatchFound = 5,
  NotAllowed = 6,
  InvalidRequest = 7,
  NotInRoom = 8,
  AlreadyInRoom = 9,
  InvalidFilter = 10,
  LimitReached = 11,
};

struct OperationFailed {
  static constexpr MessageKind kKind = MessageKind::OperationFailed;
  Operation operation = Operation::CreateRoom;
  ErrorCode code = ErrorCode::InvalidRequest;
  std::string message;
  ASHFANG_ROOM_FIELDS(operation, code, message)
};
struct JoinedRoom {
  static constexpr MessageKind kKind = MessageKind::JoinedRoom;
  bool created = false;
  std::string name;
  std::int32_t localActor = 0, masterActor = 0;
  bool visible = true, open = true;
  std::uint8_t maxPlayers = 0;
  PropertyTable properties;
  std::vector<std::string> lobbyProperties;
  std::vector<PlayerInfo> players;  // join order
  ASHFANG_ROOM_FIELDS(created, name, localActor, masterActor, visible, open, maxPlayers, properties, lobbyProperties,
                      players)
};
struct PlayerJoined {
  static constexpr MessageKind kKind = MessageKind::PlayerJoined;
  PlayerInfo player;
  ASHFANG_ROOM_FIELDS(player)
};
struct PlayerLeft {
  static constexpr MessageKind kKind = MessageKind::PlayerLeft;
  std::int32_t actor = 0;
  bool inactive = false;
  ASHFANG_ROOM_FIELDS(actor, inactive)
};
struct MasterChanged {
  static constexpr MessageKind kKind = MessageKind::MasterChanged;
  std::int32_t masterActor = 0;
  ASHFANG_ROOM_FIELDS(masterActor)
};
struct RoomPropertiesChanged {
  static constexpr MessageKind kKind = MessageKind::RoomPropertiesChanged;
  std::int32_t byActor = 0;
  PropertyTable properties;
  ASHFANG_ROOM_FIELDS(byActor, properties)
};
struct PlayerPropertiesChanged {
  static constexpr MessageKind kKind = MessageKind::PlayerPropertiesChanged;
  std::int32_t actor = 0;
  PropertyTable properties;
  ASHFANG_ROOM_FIELDS(actor, properties)
};
struct RoomFlagsChanged {
  static constexpr MessageKind kKind = MessageKind::RoomFlagsChanged;
  bool visible = true, open = true;
  ASHFANG_ROOM_FIELDS(visible, open)
};
struct Instantiated {
  static constexpr MessageKind kKind = MessageKind::Instantiated;
  std::int32_t viewId = 0, owner = 0;
  std::string prefab;
  Vec3 position;
  Quat rotation;
  std::uint8_t group = 0;
  bool roomObject = false;
  ASHFANG_ROOM_FIELDS(viewId, owner, prefab, position, rotation, group, roomObject)
};
struct Destroyed {
  static constexpr MessageKind kKind = MessageKind::Destroyed;
  std::int32_t viewId = 0;
  ASHFANG_ROOM_FIELDS(viewId)
};
struct RpcCall {
  static constexpr MessageKind kKind = MessageKind::RpcCall;
  std::int32_t sender = 0;  // stamped by the server
  std::int32_t viewId = 0;
  std::string method;
  std::uint32_t serverTimeMs = 0;
  std::vector<Value> args;
  ASHFANG_ROOM_FIELDS(sender, viewId, method, serverTimeMs, args)
};
struct StreamData {
  static constexpr MessageKind kKind = MessageKind::StreamData;
  std::int32_t sender = 0;
  std::int32_t viewId = 0;
  std::uint32_t sequence = 0;
  std::vector<Value> values;
  ASHFANG_ROOM_FIELDS(sender, viewId, sequence, values)
};
struct LeftRoom {
  static constexpr MessageKind kKind = MessageKind::LeftRoom;
  ASHFANG_ROOM_NO_FIELDS
};

// One piece of a server message too large for one packet: the pieces of a message follow
// each other on the reliable channel, from offset 0 up to its whole length, and nothing comes
// between them.
struct Fragment {
  static constexpr MessageKind kKind = MessageKind::Fragment;
  std::uint32_t totalLength = 0;
  std::uint32_t offset = 0;
  RawBytes chunk;
  ASHFANG_ROOM_FIELDS(totalLength, offset, chunk)
};
// The connection's ticket runs out in this many seconds unless the client renews it.
struct TicketExpiring {
  static constexpr MessageKind kKind = MessageKind::TicketExpiring;
  std::uint32_t secondsLeft = 0;
  ASHFANG_ROOM_FIELDS(secondsLeft)
};

using Message = std::variant<Hello, Ping, JoinLobby, LeaveLobby, CreateRoom, JoinRoom, JoinRandomRoom, LeaveRoom,
                             SetRoomProperties, SetRoomFlags, SetPlayerProperties, Instantiate, Destroy, Rpc,
                             RemoveBufferedRpcs, Stream, Welcome, Pong, JoinedLobby, LeftLobby, RoomList, LobbyStats,
                             OperationFailed, JoinedRoom, PlayerJoined, PlayerLeft, MasterChanged,
                             RoomPropertiesChanged, PlayerPropertiesChanged, RoomFlagsChanged, Instantiated,
                             Destroyed, RpcCall, StreamData, LeftRoom, RenewTicket, Fragment, TicketExpiring>;

// Pure functions over bytes: the decoder is what the fuzz target drives.
class RoomProtocol {
 public:
  // Empty when a text or list is too long for its 16-bit length.
  static std::vector<std::uint8_t> Encode(const Message& message);
  // The encoded message as it travels: itself when it fits `maxPacketBytes`, else Fragment
  // messages of at most that size each. Empty when it cannot be encoded.
  static std::vector<std::vector<std::uint8_t>> EncodePackets(const Message& message, std::size_t maxPacketBytes);
  // Nothing unless the bytes are exactly one well-formed message.
  static std::optional<Message> Decode(std::span<const std::uint8_t> bytes);
  static MessageKind KindOf(const Message& message);
  // The kind's name as docs/rooms-protocol.md writes it ("Hello", "RpcCall"); empty for an
  // unknown byte.
  static std::string_view KindName(MessageKind kind);
  static bool IsClientKind(MessageKind kind) { return static_cast<std::uint8_t>(kind) < 64; }
};

}  // namespace services::rooms
