#pragma once

#include <string>
#include <string_view>

// The rules of player names. The chat user id is built from the name, so the chat's reserved
// characters may not appear in it; the account panel and the backend's name change apply the
// same rules.
class PlayerName {
 public:
  PlayerName() = delete;

  // The five reserved characters.
  static constexpr std::string_view BAD_CHARS = "*{}[]";

  // True when the name holds none of the reserved characters.
  static bool IsValid(std::string_view name);
  // Removes every reserved character, then keeps at most MAX_CHARS_NAME characters.
  static std::string Clean(std::string_view name);
};
