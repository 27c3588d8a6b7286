#include "services/common/ServiceTicket.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "services/common/SignedToken.h"

namespace services {
namespace {

constexpr std::string_view kPrefix = "st1.";
// Ids and names are short; anything longer than this is not a ticket we wrote.
constexpr std::size_t kMaxTicketLength = 2048;

}  // namespace

std::string ServiceTicket::Issue(const ServiceTicketClaims& claims, std::string_view secret) {
  if (secret.empty() || claims.playerId.empty()) return {};
  return SignedToken::Sign(kPrefix, {{"pid", claims.playerId}, {"name", claims.displayName}, {"exp", claims.expiresAt}},
                           secret);
}

std::optional<ServiceTicketClaims> ServiceTicket::Verify(std::string_view ticket, std::string_view secret,
                                                         std::int64_t nowUnix) {
  const auto opened = SignedToken::Open(ticket, kPrefix, secret, kMaxTicketLength);
  if (!opened) return std::nullopt;
  const nlohmann::json& payload = *opened;
  const auto pid = payload.find("pid");
  const auto name = payload.find("name");
  const auto exp = payload.find("exp");
  if (pid == payload.end() || !pid->is_string() || name == payload.end() || !name->is_string() ||
      exp == payload.end() || !exp->is_number_integer())
    return std::nullopt;
  ServiceTicketClaims claims{pid->get<std::string>(), name->get<std::string>(), exp->get<std::int64_t>()};
  if (claims.playerId.empty() || claims.expiresAt <= nowUnix) return std::nullopt;
  return claims;
}

std::int64_t ServiceTicket::NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace services
