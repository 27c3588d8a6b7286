#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// What the settings of the backend, room and chat servers share: the development ticket secret,
// the settings file, and the warnings about insecure choices.
class ServiceSettings {
 public:
  // The built-in development value of the service-ticket secret. The backend and the room and
  // chat services must agree on it, or local play cannot sign in to them at all.
  static constexpr std::string_view kDevTicketSecret = "ashfang-dev-service-ticket-secret";

  static bool IsLoopback(const std::string& address);
  // The settings file as JSON, or none with the reason in error.
  static std::optional<nlohmann::json> ReadFile(const std::string& path, std::string& error);
  // Warnings about the ticket secret (built in, or too short) and a bind address other
  // machines can reach.
  static void AddCommonWarnings(const std::string& ticketSecret, const std::string& bindAddress,
                                std::vector<std::string>& warnings);
};

}  // namespace services
