/*
 * Turns client states and debug levels into fixed English names. The views point at string
 * literals, so they stay valid for good, and a value outside the enum gives "Unknown" or
 * "UNKNOWN".
 */
#include "services/chat/ChatClientListener.h"

namespace services::chat {

std::string_view ToString(ChatClientState state) {
  switch (state) {
    case ChatClientState::Disconnected: return "Disconnected";
    case ChatClientState::Connecting: return "Connecting";
    case ChatClientState::Authenticating: return "Authenticating";
    case ChatClientState::Connected: return "Connected";
  }
  return "Unknown";
}

std::string_view ToString(ChatDebugLevel level) {
  switch (level) {
    case ChatDebugLevel::Error: return "ERROR";
    case ChatDebugLevel::Warning: return "WARNING";
    case ChatDebugLevel::Info: return "INFO";
  }
  return "UNKNOWN";
}

}  // namespace services::chat
