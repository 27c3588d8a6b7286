#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// What the backend accepts as e-mail addresses, names and passwords, and the case-folded
// keys that uniqueness is judged on.
class AccountRules {
 public:
  static constexpr int kMinNameLength = 3;
  static constexpr int kMaxNameLength = 15;
  static constexpr std::size_t kMinPasswordLength = 7;
  static constexpr std::size_t kMaxPasswordBytes = 128;

  static std::string Trim(std::string_view text);
  // The lower-cased address, or nothing when it is not a plausible address.
  static std::optional<std::string> EmailKey(std::string_view email);
  // Names are shown everywhere and used by the chat: 3 to 15 characters of well-formed
  // UTF-8, no control, invisible or formatting characters, none of * { } [ ].
  static bool ValidName(std::string_view name);
  // What two names are judged alike on: compatibility forms as plain letters, case folded,
  // marks dropped, and every character as the one it passes for (the UTS #39 skeleton), so
  // that Cyrillic, Greek, Cherokee, fullwidth, mathematical or dotless look-alikes of a name
  // share its key.
  static std::string NameKey(std::string_view name);
  static bool ValidPassword(std::string_view password);
  // Outside ids (custom ids, platform player ids): printable, 1 to `maxBytes` bytes.
  static bool ValidExternalId(std::string_view id, std::size_t maxBytes);
  static int CountCharacters(std::string_view utf8);
  // Names the password a session or login token was given out under, so that a new password,
  // wherever it was set, ends them; empty for an account without a password.
  static std::string PasswordCheck(const std::string& passwordHash);
};

}  // namespace services
