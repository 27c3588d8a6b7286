/*
 * Turns claims into a signed ticket and back. Issue packs them as JSON under short keys and has
 * SignedToken sign it; Verify has SignedToken open the text, then checks field types, expiry and
 * audience. Both share the prefix, the key names and the limits, so a change to these must be made
 * on both sides.
 */
#include "services/common/ServiceTicket.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "services/common/SignedToken.h"

namespace services {
namespace {

constexpr std::string_view kPrefix = "st1.";

std::optional<std::string> TextField(const nlohmann::json& payload, const char* name) {
  const auto it = payload.find(name);
  // The type is tested first because get would throw on a value that is not a string.
  if (it == payload.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string ServiceTicket::Issue(const ServiceTicketClaims& claims, std::string_view secret) {
  if (secret.empty() || claims.playerId.empty() || claims.audience.empty() || claims.friends.size() > kMaxFriends)
    return {};
  nlohmann::json payload = {{"pid", claims.playerId}, {"name", claims.displayName}, {"exp", claims.expiresAt},
                            {"aud", claims.audience}, {"app", claims.app}};
  // Left out when empty; Verify reads a missing list as no friends.
  if (!claims.friends.empty()) payload["fr"] = claims.friends;
  std::string ticket = SignedToken::Sign(kPrefix, payload, secret);
  // Verify passes the same limit to Open, so an overlong ticket fails here instead of at its
  // reader.
  if (ticket.size() > kMaxTicketLength) return {};
  return ticket;
}

std::optional<ServiceTicketClaims> ServiceTicket::Verify(std::string_view ticket, std::string_view secret,
                                                         std::int64_t nowUnix, std::string_view audience) {
  const auto opened = SignedToken::Open(ticket, kPrefix, secret, kMaxTicketLength);
  if (!opened) return std::nullopt;
  const nlohmann::json& payload = *opened;
  const auto pid = TextField(payload, "pid");
  const auto name = TextField(payload, "name");
  const auto aud = TextField(payload, "aud");
  const auto app = TextField(payload, "app");
  const auto exp = payload.find("exp");
  if (!pid || !name || !aud || !app || exp == payload.end() || !exp->is_number_integer()) return std::nullopt;
  ServiceTicketClaims claims{*pid, *name, exp->get<std::int64_t>(), *aud, *app, {}};
  // Expiry is exclusive: a ticket with exp 100 passes at 99 and fails at 100. An empty expected
  // audience matches nothing.
  if (claims.playerId.empty() || claims.expiresAt <= nowUnix || audience.empty() || claims.audience != audience)
    return std::nullopt;
  if (const auto fr = payload.find("fr"); fr != payload.end()) {
    // A single bad entry rejects the whole ticket.
    if (!fr->is_array() || fr->size() > kMaxFriends) return std::nullopt;
    for (const auto& id : *fr) {
      if (!id.is_string()) return std::nullopt;
      claims.friends.push_back(id.get<std::string>());
    }
  }
  return claims;
}

std::int64_t ServiceTicket::NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace services
