#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The few primitives the services share, all over libsodium. Byte strings travel as
// std::string; nothing here logs.
class Crypto {
 public:
  // False when the library cannot be used (no entropy source); every other call then
  // returns empty results.
  static bool Init();

  static std::string RandomBytes(std::size_t count);
  // `bytes` random bytes as unpadded base64url text, for tickets and codes.
  static std::string RandomToken(std::size_t bytes = 32);

  static std::string Base64UrlEncode(std::string_view bytes);
  static std::optional<std::string> Base64UrlDecode(std::string_view text);
  static std::string ToHex(std::string_view bytes);
  static std::optional<std::string> FromHex(std::string_view hex);

  static std::string Sha256(std::string_view data);
  static std::string HmacSha256(std::string_view key, std::string_view message);
  static bool ConstantTimeEqual(std::string_view a, std::string_view b);
};

}  // namespace services
