#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace services::chat {

// What both ends of the chat wire agree on. docs/chat-protocol.md describes the same in full.
inline constexpr std::uint8_t kProtocolVersion = 1;
// Everything travels reliable and in order on this one channel.
inline constexpr std::uint8_t kChannelId = 0;
inline constexpr std::size_t kChannelCount = 1;

inline constexpr std::uint8_t kStatusOffline = 0;
inline constexpr std::uint8_t kStatusOnline = 2;

// The defaults of the server's bounds; the client refuses to send past them.
inline constexpr std::size_t kDefaultMaxMessageBytes = 1000;
inline constexpr std::size_t kDefaultMaxPacketBytes = 4096;
inline constexpr std::size_t kDefaultMaxChannelNameBytes = 32;
inline constexpr std::size_t kDefaultMaxUserIdBytes = 160;
inline constexpr int kDefaultMaxHistory = 100;

enum class ChatMessageKind : std::uint8_t {
  // client to server
  Hello = 0x01,
  Subscribe = 0x02,
  Unsubscribe = 0x03,
  Publish = 0x04,
  PrivateSend = 0x05,
  AddFriends = 0x06,
  RemoveFriends = 0x07,
  Renew = 0x08,
  // server to client
  Welcome = 0x81,
  Subscribed = 0x82,
  Unsubscribed = 0x83,
  ChannelMessages = 0x84,
  PrivateMessage = 0x85,
  Status = 0x86,
  Error = 0x87,
  Fragment = 0x88,
  TicketExpiring = 0x89,
};

// A request the server refused without ending the connection.
enum class ChatErrorCode : std::uint16_t {
  NotSubscribed = 1,
  TargetOffline = 2,
  BadTarget = 3,
  TooManyFriends = 4,
  RenewRefused = 5,
  NotAFriend = 6,
};

// Why a connection ended. Values below 100 travel as the transport's disconnect data; the
// others are the client's own findings and never cross the wire.
enum class ChatDisconnectCause : std::uint32_t {
  None = 0,
  BadTicket = 1,
  ForgedUserId = 2,
  BadName = 3,
  AppMismatch = 4,
  Malformed = 5,
  TooLarge = 6,
  RateExceeded = 7,
  ProtocolViolation = 8,
  AuthTimeout = 9,
  Replaced = 10,
  ServerStopping = 11,
  ServerFull = 12,
  TicketExpired = 13,
  ClientDisconnect = 100,
  ConnectFailed = 101,
  ConnectionLost = 102,
};

std::string_view ToString(ChatErrorCode code);
std::string_view ToString(ChatDisconnectCause cause);

}  // namespace services::chat
