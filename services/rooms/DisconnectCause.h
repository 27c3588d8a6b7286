/*
 * Gives the reasons a connection ends and the states a client passes through, each with a function
 * that turns a value into its name for display. A usual run goes from Disconnected through
 * Connecting and Authenticating to ConnectedToMaster, then by way of JoiningLobby or Joining into
 * a lobby or room. RoomClient moves between the states, and casts the number that comes with a
 * transport disconnect straight to a cause.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace services::rooms {

// Why a connection ended. The server's causes travel as the data word of the transport's
// disconnect (docs/rooms-protocol.md); the client adds the ones it finds itself.
enum class DisconnectCause : std::uint32_t {
  // A data word of 0 means that no cause was sent; the client then reports ServerTimeout.
  None = 0,
  ServerFull = 1,
  WrongAppVersion = 2,
  WrongAppId = 3,
  InvalidTicket = 4,
  ProtocolViolation = 5,
  RateLimited = 6,
  MessageTooLarge = 7,
  HelloTimeout = 8,
  ServerShutdown = 9,
  LoggedInElsewhere = 10,
  WrongProtocolVersion = 11,
  TicketExpired = 12,
  // Found by the client.
  ConnectFailed = 100,
  ServerTimeout = 101,
  // The application did not call Service for the configured time.
  BackgroundTimeout = 102,
  ClientDisconnect = 103,
  // Set without any connection attempt when the region table has no match.
  UnknownRegion = 104,
};

// The cause may be cast from a received number that no enumerator has, and then falls through to
// "Unknown". The views point at literals, so they stay valid.
constexpr std::string_view DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ServerFull: return "ServerFull";
    case DisconnectCause::WrongAppVersion: return "WrongAppVersion";
    case DisconnectCause::WrongAppId: return "WrongAppId";
    case DisconnectCause::InvalidTicket: return "InvalidTicket";
    case DisconnectCause::ProtocolViolation: return "ProtocolViolation";
    case DisconnectCause::RateLimited: return "RateLimited";
    case DisconnectCause::MessageTooLarge: return "MessageTooLarge";
    case DisconnectCause::HelloTimeout: return "HelloTimeout";
    case DisconnectCause::ServerShutdown: return "ServerShutdown";
    case DisconnectCause::LoggedInElsewhere: return "LoggedInElsewhere";
    case DisconnectCause::WrongProtocolVersion: return "WrongProtocolVersion";
    case DisconnectCause::TicketExpired: return "TicketExpired";
    case DisconnectCause::ConnectFailed: return "ConnectFailed";
    case DisconnectCause::ServerTimeout: return "ServerTimeout";
    case DisconnectCause::BackgroundTimeout: return "BackgroundTimeout";
    case DisconnectCause::ClientDisconnect: return "ClientDisconnect";
    case DisconnectCause::UnknownRegion: return "UnknownRegion";
  }
  return "Unknown";
}

// Client states. "Connected" is every state from Authenticating on; "connected and ready"
// (operations may be sent) is ConnectedToMaster, InLobby and InRoom.
enum class ClientState : std::uint8_t {
  Disconnected,
  Connecting,
  Authenticating,
  ConnectedToMaster,
  JoiningLobby,
  InLobby,
  // Shared by creating, joining, rejoining and random joining.
  Joining,
  InRoom,
  Leaving,
  // Lasts from the call to Disconnect until the network thread's report of the closed link is
  // dispatched.
  Disconnecting,
};

constexpr std::string_view ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Connecting: return "Connecting";
    case ClientState::Authenticating: return "Authenticating";
    case ClientState::ConnectedToMaster: return "ConnectedToMaster";
    case ClientState::JoiningLobby: return "JoiningLobby";
    case ClientState::InLobby: return "InLobby";
    case ClientState::Joining: return "Joining";
    case ClientState::InRoom: return "InRoom";
    case ClientState::Leaving: return "Leaving";
    case ClientState::Disconnecting: return "Disconnecting";
  }
  return "Unknown";
}

}  // namespace services::rooms
