/*
 * Converts between region texts, their numeric codes and their server addresses. A region's code
 * is its position in one table, which CodeOf and TextOf read in opposite directions. ParseTable
 * and ToJson do the same for the address setting, and both put an IPv6 host in brackets in its
 * text form.
 */
#include "services/rooms/Regions.h"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

namespace services::rooms {
namespace {

// The position is the code, so a new region goes at the end; inserting one would shift the codes
// after it.
constexpr std::array<std::string_view, 14> kRegionTexts = {"eu", "us",  "asia", "jp", "none", "au",  "usw",
                                                           "sa", "cae", "kr",   "in", "ru",   "rue", "tr"};
// These are positions in kRegionTexts; code 4, "none", is left out.
constexpr std::array<int, 8> kShownRegions = {0, 1, 2, 3, 5, 6, 7, 8};

}  // namespace

std::optional<int> Regions::CodeOf(std::string_view text) {
  for (std::size_t i = 0; i < kRegionTexts.size(); ++i)
    if (kRegionTexts[i] == text) return static_cast<int>(i);
  return std::nullopt;
}

std::string Regions::TextOf(int code) {
  if (code < 0 || code >= static_cast<int>(kRegionTexts.size())) return {};
  return std::string(kRegionTexts[static_cast<std::size_t>(code)]);
}

std::optional<Endpoint> Regions::ParseEndpoint(std::string_view text) {
  // The last colon is the one before the port, so "[::1]:5056" splits into the host ::1 and the
  // port 5056.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int port = 0;
  const std::string_view digits = text.substr(colon + 1);
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // The digits must run to the end of the text: "80x" stops from_chars early and is refused.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || port < 1 || port > 65535) return std::nullopt;
  return Endpoint{std::string(host), port};
}

bool Regions::ParseTable(std::string_view json, std::map<std::string, Endpoint>& table, std::string& error) {
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "the region table is not a JSON object";
    return false;
  }
  // Filled apart from `table`, so a bad entry leaves the caller's table as it was.
  std::map<std::string, Endpoint> next;
  for (const auto& [key, value] : parsed.items()) {
    if (!CodeOf(key)) {
      error = "the region table names an unknown region \"" + key + "\"";
      return false;
    }
    const auto endpoint = value.is_string() ? ParseEndpoint(value.get<std::string>()) : std::nullopt;
    if (!endpoint) {
      error = "the region \"" + key + "\" wants HOST:PORT";
      return false;
    }
    next[key] = *endpoint;
  }
  table = std::move(next);
  return true;
}

std::map<std::string, Endpoint> Regions::Everywhere(const Endpoint& endpoint) {
  std::map<std::string, Endpoint> table;
  for (const int code : kShownRegions) table[TextOf(code)] = endpoint;
  return table;
}

std::string Regions::ToJson(const std::map<std::string, Endpoint>& table) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [code, endpoint] : table) {
    // Only an IPv6 host has a colon in it; the brackets let ParseEndpoint read the same host back.
    const bool v6 = endpoint.host.find(':') != std::string::npos;
    json[code] = (v6 ? "[" + endpoint.host + "]" : endpoint.host) + ":" + std::to_string(endpoint.port);
  }
  return json.dump();
}

}  // namespace services::rooms
