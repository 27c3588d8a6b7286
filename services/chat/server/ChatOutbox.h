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
  // Without the goodbye's wait, for a peer that has said nothing: its place is free at once.
  virtual void DisconnectNow(ChatSessionId session, ChatDisconnectCause cause) { Disconnect(session, cause); }
};

}  // namespace services::chat
