#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace services::chat {

// The rules of chat user ids: a backend id, the separator and a player's name.
class ChatNames {
 public:
  static constexpr std::string_view kSeparator = "{*}";
  static constexpr std::string_view kReservedCharacters = "*{}[]";
  static constexpr std::size_t kMaxNameCharacters = 15;
  // Private channel names join the two user ids with this, the smaller id first.
  static constexpr std::string_view kPrivateChannelSeparator = ":";

  // No reserved character.
  static bool IsNameValid(std::string_view name);
  // Valid UTF-8 of at most 15 characters, none reserved.
  static bool IsNameFormValid(std::string_view name);
  // Drops every reserved character, then keeps the first 15 characters.
  static std::string CleanName(std::string_view name);

  static std::string UserId(std::string_view backendId, std::string_view name);
  // The parts around the first separator; false when there is none.
  static bool SplitUserId(std::string_view userId, std::string_view& backendId, std::string_view& name);

  static std::string PrivateChannelName(std::string_view userA, std::string_view userB);
  // 1 to maxBytes characters out of A-Z, a-z, 0-9, '_' and '-'.
  static bool IsPublicChannelName(std::string_view channel, std::size_t maxBytes);
};

}  // namespace services::chat
