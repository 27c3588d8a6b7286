#pragma once

#include <cstdint>
#include <span>

#include "services/rooms/RoomProtocol.h"
#include "services/rooms/server/Room.h"

namespace services::rooms {

// Where the lobby's rules put what they send: the server encodes a message once and hands
// it to every addressed session; tests record it.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Send(std::span<const SessionId> to, const Message& message, std::uint8_t channel) = 0;
};

}  // namespace services::rooms
