#pragma once

#include "core/Singleton.h"
#include "core/text/PlayerName.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>

// The chat client's manager. The rules of player names, which the chat user id depends on,
// are PlayerName's; the chat service itself comes with the chat client.
class ChatManager : public Singleton<ChatManager> {
 public:
  static constexpr std::string_view SEPARATOR = "{*}";
  static constexpr std::string_view CHAR_SEPARATOR = "{*}";
  // The five reserved characters.
  static constexpr std::string_view BAD_CHARS = PlayerName::BAD_CHARS;

  // True when the name holds none of the reserved characters.
  static bool IsNameVaild(std::string_view name);
  // Removes every reserved character, then keeps at most MAX_CHARS_NAME characters.
  static std::string CleanName(std::string_view name);

  // Reconnects the chat under the current name; with no chat service in this build it only
  // notes the name it would use.
  engine::Routine ReconnectCoroutine();
};
