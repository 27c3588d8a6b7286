#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// Who a ticket speaks for. `expiresAt` is in Unix seconds.
struct ServiceTicketClaims {
  std::string playerId;
  std::string displayName;
  std::int64_t expiresAt = 0;
};

// A signed, expiring statement of a player's identity. The game backend issues it after a
// login; the room and chat services verify it with the same secret, so they take the
// player id and display name from it and never from what a client says about itself.
// Text form: "st1." + base64url(JSON claims) + "." + base64url(HMAC-SHA256).
class ServiceTicket {
 public:
  static constexpr std::int64_t kDefaultLifetimeSeconds = 6 * 60 * 60;

  // Empty when the secret is empty or the claims have no player id.
  static std::string Issue(const ServiceTicketClaims& claims, std::string_view secret);

  // The claims of a ticket signed with `secret` that has not expired at `nowUnix`.
  static std::optional<ServiceTicketClaims> Verify(std::string_view ticket, std::string_view secret,
                                                   std::int64_t nowUnix);

  static std::int64_t NowUnix();
};

}  // namespace services
