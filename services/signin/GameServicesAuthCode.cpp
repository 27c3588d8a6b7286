#include "services/signin/GameServicesAuthCode.h"

#include <nlohmann/json.hpp>

#include "services/common/Crypto.h"
#include "services/common/SignedToken.h"

namespace services {
namespace {

constexpr std::string_view kPrefix = "gs1.";
constexpr std::size_t kMaxCodeLength = 2048;

}  // namespace

std::string GameServicesAuthCode::Issue(std::string_view playerId, std::string_view alias,
                                        std::string_view secret, std::int64_t nowUnix,
                                        std::int64_t lifetimeSeconds) {
  if (secret.empty() || playerId.empty()) return {};
  return SignedToken::Sign(kPrefix,
                           {{"pid", std::string(playerId)},
                            {"alias", std::string(alias)},
                            {"exp", nowUnix + lifetimeSeconds},
                            {"nonce", Crypto::RandomToken(16)}},
                           secret);
}

std::optional<GameServicesAuthClaims> GameServicesAuthCode::Verify(std::string_view code,
                                                                   std::string_view secret,
                                                                   std::int64_t nowUnix) {
  const auto opened = SignedToken::Open(code, kPrefix, secret, kMaxCodeLength);
  if (!opened) return std::nullopt;
  const nlohmann::json& payload = *opened;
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
