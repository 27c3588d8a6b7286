/*
 * Loads settings as JSON and judges them by appending to the caller's warning list, without
 * refusing any.
 */
#include "services/common/ServiceSettings.h"

#include <fstream>
#include <sstream>

namespace services {

bool ServiceSettings::IsLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.starts_with("127.");
}

std::optional<nlohmann::json> ServiceSettings::ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the settings file " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  // Only malformed text fails here; an array or a bare number is returned too, so callers must
  // check the type.
  if (json.is_discarded()) {
    error = "the settings file " + path + " is not JSON";
    return std::nullopt;
  }
  return json;
}

void ServiceSettings::AddCommonWarnings(const std::string& ticketSecret, const std::string& bindAddress,
                                        std::vector<std::string>& warnings) {
  // An empty secret adds no warning; one of 15 characters does, one of 16 does not.
  if (ticketSecret == kDevTicketSecret)
    warnings.push_back("the service-ticket secret is the built-in development value; set ticketSecret");
  else if (!ticketSecret.empty() && ticketSecret.size() < 16)
    warnings.push_back("the service-ticket secret is shorter than 16 characters");
  if (!IsLoopback(bindAddress)) warnings.push_back("listening on " + bindAddress + ", which other machines can reach");
}

}  // namespace services
