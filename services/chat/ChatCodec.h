#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/chat/ChatMessages.h"

namespace services::chat {

// The byte form of chat messages: one kind byte, then the fields in order. Integers are
// big-endian; a text is a u16 byte length and that many bytes of UTF-8; a list is a u16
// count and that many items. Pure functions, safe on any input.
class ChatCodec {
 public:
  // Empty when a text or list is longer than its u16 length can say.
  static std::string Encode(const ChatMessage& message);
  // Nothing unless the bytes are exactly one well-formed message: a known kind, every field
  // whole, texts valid UTF-8, parallel lists of equal length, no bytes left over.
  static std::optional<ChatMessage> Decode(std::string_view bytes);
  // An encoded message as it travels: itself when it fits `maxPacketBytes`, else the
  // Fragment messages that carry it, each within that size.
  static std::vector<std::string> Packets(std::string whole, std::size_t maxPacketBytes);

  static bool IsValidUtf8(std::string_view text);
  // Code points of valid UTF-8 text.
  static std::size_t CharacterCount(std::string_view text);
};

}  // namespace services::chat
