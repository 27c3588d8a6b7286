#include "services/signin/GameServicesAuthCode.h"

#include <nlohmann/json.hpp>

#include "services/common/Crypto.h"

namespace services {
namespace {

constexpr std::string_view kPrefix = "gs1.";
constexpr std::size_t kMaxCodeLength = 2048;

}  // namespace

std::string GameServicesAuthCode::Issue(std::string_view playerId, std::string_view alias,
                                        std::string_view secret, std::int64_t nowUnix,
                                        std::int64_t lifetimeSeconds) {
  if (secret.empty() || playerId.empty()) return {};
  const nlohmann::json payload = {{"pid", std::string(playerId)},
                                  {"alias", std::string(alias)},
                                  {"exp", nowUnix + lifetimeSeconds},
                                  {"nonce", Crypto::RandomToken(16)}};
  std::string signedPart(kPrefix);
  signedPart += Crypto::Base64UrlEncode(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return signedPart + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(secret, signedPart));
}

std::optional<GameServicesAuthClaims> GameServicesAuthCode::Verify(std::string_view code,
                                                                   std::string_view secret,
                                                                   std::int64_t nowUnix) {
  if (secret.empty() || code.size() > kMaxCodeLength || !code.starts_with(kPrefix)) return std::nullopt;
  const std::size_t dot = code.rfind('.');
  if (dot == std::string_view::npos || dot < kPrefix.size()) return std::nullopt;
  const std::string_view signedPart = code.substr(0, dot);
  const auto mac = Crypto::Base64UrlDecode(code.substr(dot + 1));
  if (!mac || !Crypto::ConstantTimeEqual(*mac, Crypto::HmacSha256(secret, signedPart))) return std::nullopt;
  const auto text = Crypto::Base64UrlDecode(signedPart.substr(kPrefix.size()));
  if (!text) return std::nullopt;
  const nlohmann::json payload = nlohmann::json::parse(*text, nullptr, false);
  if (!payload.is_object()) return std::nullopt;
  const auto pid = payload.find("pid");
  const auto alias = payload.find("alias");
  const auto exp = payload.find("exp");
  const auto nonce = payload.find("nonce");
  if (pid == payload.end() || !pid->is_string() || alias == payload.end() || !alias->is_string() ||
      exp == payload.end() || !exp->is_number_integer() || nonce == payload.end() || !nonce->is_string())
    return std::nullopt;
  GameServicesAuthClaims claims{pid->get<std::string>(), alias->get<std::string>(),
                                exp->get<std::int64_t>(), nonce->get<std::string>()};
  if (claims.playerId.empty() || claims.expiresAt <= nowUnix) return std::nullopt;
  return claims;
}

}  // namespace services
