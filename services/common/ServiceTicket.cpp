#include "services/common/ServiceTicket.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "services/common/Crypto.h"

namespace services {
namespace {

constexpr std::string_view kPrefix = "st1.";
// Ids and names are short; anything longer than this is not a ticket we wrote.
constexpr std::size_t kMaxTicketLength = 2048;

}  // namespace

std::string ServiceTicket::Issue(const ServiceTicketClaims& claims, std::string_view secret) {
  if (secret.empty() || claims.playerId.empty()) return {};
  const nlohmann::json payload = {
      {"pid", claims.playerId}, {"name", claims.displayName}, {"exp", claims.expiresAt}};
  std::string signedPart(kPrefix);
  signedPart += Crypto::Base64UrlEncode(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return signedPart + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(secret, signedPart));
}

std::optional<ServiceTicketClaims> ServiceTicket::Verify(std::string_view ticket, std::string_view secret,
                                                         std::int64_t nowUnix) {
  if (secret.empty() || ticket.size() > kMaxTicketLength || !ticket.starts_with(kPrefix))
    return std::nullopt;
  const std::size_t dot = ticket.rfind('.');
  if (dot == std::string_view::npos || dot < kPrefix.size()) return std::nullopt;
  const std::string_view signedPart = ticket.substr(0, dot);
  const auto mac = Crypto::Base64UrlDecode(ticket.substr(dot + 1));
  if (!mac || !Crypto::ConstantTimeEqual(*mac, Crypto::HmacSha256(secret, signedPart)))
    return std::nullopt;
  const auto payloadText = Crypto::Base64UrlDecode(signedPart.substr(kPrefix.size()));
  if (!payloadText) return std::nullopt;
  const nlohmann::json payload = nlohmann::json::parse(*payloadText, nullptr, false);
  if (!payload.is_object()) return std::nullopt;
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
