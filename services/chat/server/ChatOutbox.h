#pragma once

#include <cstdint>
#include <string>

#include "services/chat/ChatProtocol.h"

namespace services::chat {

using ChatSessionId = std::uint32_t;

// Where the chat rules put what they send; the transport carries it to the peers.
class ChatOutbox {
 public:
  virtual ~ChatOutbox() = default;
  virtual void Send(ChatSessionId session, std::string bytes) = 0;
  // The session is already gone from the rules when this is called.
  virtual void Disconnect(ChatSessionId session, ChatDisconnectCause cause) = 0;
};

}  // namespace services::chat
