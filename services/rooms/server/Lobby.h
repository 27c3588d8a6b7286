#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "services/rooms/RoomProtocol.h"
#include "services/rooms/server/MessageSink.h"
#include "services/rooms/server/Room.h"
#include "services/rooms/server/RoomLimits.h"

namespace services::rooms {

// The rules of the lobby "Ashfang" and of its rooms, without sockets: the server hands it
// each authenticated session's decoded requests and the time, and it answers through a
// MessageSink. Every message it sends already carries the true sender.
class Lobby {
 public:
  static constexpr const char* kName = "Ashfang";

  Lobby(RoomLimits limits, MessageSink& sink, std::uint32_t seed = std::random_device{}());

  void Connect(SessionId session, std::string userId, std::string nickname);
  // A lost connection leaves the room as inactive (when the room keeps inactive players).
  void Disconnect(SessionId session, std::uint32_t nowMs);
  void Handle(SessionId session, const Message& message, std::uint32_t nowMs);
  // Expires inactive players and pushes the room list and statistics to the lobby.
  void Tick(std::uint32_t nowMs);

  std::size_t RoomCount() const { return rooms_.size(); }
  std::size_t SessionCount() const { return sessions_.size(); }
  const Room* FindRoom(const std::string& name) const;

 private:
  struct Session {
    std::string userId, nickname;
    bool inLobby = false;
    std::string room;
    std::int32_t actor = 0;
  };

  void Fail(SessionId to, Operation op, ErrorCode code, std::string message);
  void Send(SessionId to, const Message& message, std::uint8_t channel = kReliableChannel);
  void SendAll(const Room& room, const Message& message, std::int32_t exceptActor = 0,
               std::uint8_t channel = kReliableChannel);

  bool ValidTable(const PropertyTable& table) const;
  bool ValidName(const std::string& name) const;
  std::string NewRoomName();
  Room* RoomOf(const Session& session);
  RoomList BuildList() const;
  LobbyStats BuildStats() const;

  void OnJoinLobby(SessionId id, Session& s);
  void OnCreate(SessionId id, Session& s, const CreateRoom& m, std::uint32_t nowMs);
  void OnJoin(SessionId id, Session& s, const JoinRoom& m, std::uint32_t nowMs);
  void OnJoinRandom(SessionId id, Session& s, const JoinRandomRoom& m, std::uint32_t nowMs);
  void OnLeave(SessionId id, Session& s, const LeaveRoom& m, std::uint32_t nowMs);
  void OnSetRoomProperties(SessionId id, Session& s, const SetRoomProperties& m);
  void OnSetRoomFlags(SessionId id, Session& s, const SetRoomFlags& m);
  void OnSetPlayerProperties(SessionId id, Session& s, const SetPlayerProperties& m);
  void OnInstantiate(SessionId id, Session& s, const Instantiate& m);
  void OnDestroy(SessionId id, Session& s, const Destroy& m);
  void OnRpc(SessionId id, Session& s, const Rpc& m, std::uint32_t nowMs);
  void OnRemoveBuffered(Session& s, const RemoveBufferedRpcs& m);
  void OnStream(Session& s, const Stream& m);

  // Puts the session into the room and sends it the room, its views and buffered calls.
  void Enter(SessionId id, Session& s, Room& room, bool created);
  // The player leaves for good (`inactive` false) or stays as inactive; the room goes when
  // no active player is left.
  void RemovePlayer(Room& room, std::int32_t actor, bool inactive, std::uint32_t nowMs);
  void DropPlayer(Room& room, std::int32_t actor);
  void CloseIfEmpty(Room& room);

  RoomLimits limits_;
  MessageSink& sink_;
  std::mt19937 rng_;
  std::unordered_map<SessionId, Session> sessions_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::uint64_t nextRoomOrder_ = 0;
  bool listDirty_ = true, statsDirty_ = true;
  std::uint32_t lastListPushMs_ = 0;
  bool pushedOnce_ = false;
};

}  // namespace services::rooms
