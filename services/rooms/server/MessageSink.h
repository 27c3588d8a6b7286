#pragma once

#include <cstdint>
#include <memory>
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
  // A message the rules keep and send again later (the buffered calls): encoded once, so that
  // every later send shares the one copy. Null where nothing is worth keeping.
  virtual std::shared_ptr<const void> Keep(const Message&) { return nullptr; }
  // Sends a kept message on the reliable channel; `message` is what `kept` was made of.
  virtual void SendKept(std::span<const SessionId> to, const std::shared_ptr<const void>& kept, const Message& message) {
    (void)kept;
    Send(to, message, kReliableChannel);
  }
};

}  // namespace services::rooms
