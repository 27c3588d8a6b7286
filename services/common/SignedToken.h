#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace services {

// The text form of the HMAC-signed statements the services hand each other: `prefix` +
// base64url(JSON payload) + "." + base64url(HMAC-SHA256 of all before the dot, keyed with a
// shared secret). The prefix names the kind of statement, so that one kind is never taken
// for another signed with the same secret.
class SignedToken {
 public:
  // Empty when the secret is empty.
  static std::string Sign(std::string_view prefix, const nlohmann::json& payload, std::string_view secret);

  // The payload object of a token of `prefix`, at most `maxLength` long, whose signature
  // holds for `secret`; nothing otherwise. What the payload says is the caller's to check.
  static std::optional<nlohmann::json> Open(std::string_view token, std::string_view prefix, std::string_view secret,
                                            std::size_t maxLength);
};

}  // namespace services
