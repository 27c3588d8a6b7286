#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Who a ticket speaks for, and where it may be used. `expiresAt` is in Unix seconds.
struct ServiceTicketClaims {
  std::string playerId;
  std::string displayName;
  std::int64_t expiresAt = 0;
  // The one service the ticket opens (ServiceTicket::kRooms or kChat): a ticket for one is
  // never taken by the other.
  std::string audience;
  // The application (the backend's title id) the ticket was issued for.
  std::string app;
  // The player ids the backend counts as the player's friends when it issued the ticket;
  // only chat tickets carry them, for the friends' status.
  std::vector<std::string> friends;
};

// A signed, short-lived statement of a player's identity. The game backend issues it after a
// login, one for each service; the room and chat services verify it with the same secret, so
// they take the player id and display name from it and never from what a client says about
// itself. A client renews it on its open connection before it expires; a logged-out or deleted
// account gets no new one, so its connections end with the ticket.
// Text form: "st1." + base64url(JSON claims) + "." + base64url(HMAC-SHA256).
class ServiceTicket {
 public:
  static constexpr std::int64_t kDefaultLifetimeSeconds = 5 * 60;
  static constexpr std::string_view kRooms = "rooms";
  static constexpr std::string_view kChat = "chat";
  // Ids and names are short, and a chat ticket carries at most this many friends.
  static constexpr std::size_t kMaxTicketLength = 3072;
  static constexpr std::size_t kMaxFriends = 100;

  // Empty when the secret is empty, the claims have no player id or audience, or they would
  // not fit the longest ticket.
  static std::string Issue(const ServiceTicketClaims& claims, std::string_view secret);

  // The claims of a ticket signed with `secret` for `audience` that has not expired at
  // `nowUnix`.
  static std::optional<ServiceTicketClaims> Verify(std::string_view ticket, std::string_view secret,
                                                   std::int64_t nowUnix, std::string_view audience);

  static std::int64_t NowUnix();
};

}  // namespace services
