#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::rooms {

struct Endpoint {
  std::string host;
  int port = 0;
  bool operator==(const Endpoint&) const = default;
};

// The service's region codes and where each region's server is. The table of addresses is
// a setting: a JSON object of region text to "HOST:PORT" ({"eu": "127.0.0.1:5056", ...}).
class Regions {
 public:
  // 0 "eu", 1 "us", 2 "asia", 3 "jp", 4 "none", 5 "au", 6 "usw", 7 "sa", 8 "cae", 9 "kr",
  // 10 "in", 11 "ru", 12 "rue", 13 "tr".
  static std::optional<int> CodeOf(std::string_view text);
  static std::string TextOf(int code);

  // "HOST:PORT", with an IPv6 host in brackets.
  static std::optional<Endpoint> ParseEndpoint(std::string_view text);
  // False, with `error`, on anything but an object of known region texts to endpoints.
  static bool ParseTable(std::string_view json, std::map<std::string, Endpoint>& table, std::string& error);
  // The same endpoint for every region the game shows (one local server).
  static std::map<std::string, Endpoint> Everywhere(const Endpoint& endpoint);
  static std::string ToJson(const std::map<std::string, Endpoint>& table);
};

}  // namespace services::rooms
