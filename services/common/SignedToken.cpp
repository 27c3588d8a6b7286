/*
 * Signs and opens tokens whose signature covers the prefix as well as the encoded payload, and
 * checks it before any payload text is decoded or parsed.
 */
#include "services/common/SignedToken.h"

#include "services/common/Crypto.h"

namespace services {

std::string SignedToken::Sign(std::string_view prefix, const nlohmann::json& payload, std::string_view secret) {
  if (secret.empty()) return {};
  std::string signedPart(prefix);
  // With the replace handler, invalid UTF-8 becomes U+FFFD where dump would otherwise throw.
  signedPart += Crypto::Base64UrlEncode(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return signedPart + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(secret, signedPart));
}

std::optional<nlohmann::json> SignedToken::Open(std::string_view token, std::string_view prefix,
                                                std::string_view secret, std::size_t maxLength) {
  if (secret.empty() || token.size() > maxLength || !token.starts_with(prefix)) return std::nullopt;
  // Base64url has no dot, so the last one starts the signature. In "st1.abc" it lies inside the
  // prefix "st1.", and the token is refused.
  const std::size_t dot = token.rfind('.');
  if (dot == std::string_view::npos || dot < prefix.size()) return std::nullopt;
  const std::string_view signedPart = token.substr(0, dot);
  const auto mac = Crypto::Base64UrlDecode(token.substr(dot + 1));
  if (!mac || !Crypto::ConstantTimeEqual(*mac, Crypto::HmacSha256(secret, signedPart))) return std::nullopt;
  const auto text = Crypto::Base64UrlDecode(signedPart.substr(prefix.size()));
  if (!text) return std::nullopt;
  nlohmann::json payload = nlohmann::json::parse(*text, nullptr, false);
  if (!payload.is_object()) return std::nullopt;
  return payload;
}

}  // namespace services
