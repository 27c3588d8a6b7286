#include "services/rooms/server/RoomServerSettings.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "services/common/ServiceTicket.h"

namespace services::rooms {
namespace {

// The backend's development default: the two must agree for local play to work at all.
constexpr std::string_view kDevTicketSecret = "ashfang-dev-service-ticket-secret";

bool IsLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.starts_with("127.");
}

class Reader {
 public:
  Reader(const nlohmann::json& object, std::string& error) : object_(object), error_(error) {}

  template <class T>
  bool Read(const char* name, T& target) {
    seen_.insert(name);
    const auto it = object_.find(name);
    if (it == object_.end()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
      if (!it->is_string()) return Bad(name, "must be a text");
      target = it->template get<std::string>();
    } else {
      if (!it->is_number_integer() || it->template get<std::int64_t>() < 0) return Bad(name, "must be a whole number, 0 or more");
      if (it->template get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return Bad(name, "is too large");
      target = static_cast<T>(it->template get<std::uint64_t>());
    }
    return true;
  }
  bool NoOthers() {
    for (const auto& [key, value] : object_.items())
      if (!seen_.contains(key)) return Bad(key, "is not a setting");
    return true;
  }

 private:
  bool Bad(const std::string& name, const std::string& what) {
    error_ = "settings: " + name + " " + what;
    return false;
  }
  const nlohmann::json& object_;
  std::string& error_;
  std::set<std::string> seen_;
};

}  // namespace

RoomServerSettings RoomServerSettings::Defaults() {
  RoomServerSettings s;
  s.ticketSecret = std::string(kDevTicketSecret);
  return s;
}

bool RoomServerSettings::Apply(const nlohmann::json& json, std::string& error) {
  if (!json.is_object()) {
    error = "settings: must be an object";
    return false;
  }
  RoomServerSettings next = *this;
  Reader r(json, error);
  RoomLimits& l = next.rooms;
  const bool ok = r.Read("bindAddress", next.bindAddress) && r.Read("port", next.port) &&
                  r.Read("ticketSecret", next.ticketSecret) && r.Read("appId", next.appId) &&
                  r.Read("appVersion", next.appVersion) && r.Read("maxClients", next.maxClients) &&
                  r.Read("helloTimeoutMs", next.helloTimeoutMs) && r.Read("maxMessageBytes", next.maxMessageBytes) &&
                  r.Read("maxStreamBytes", next.maxStreamBytes) &&
                  r.Read("maxMessagesPerSecond", next.maxMessagesPerSecond) &&
                  r.Read("maxBytesPerSecond", next.maxBytesPerSecond) && r.Read("maxPlayersPerRoom", l.maxPlayers) &&
                  r.Read("maxRooms", l.maxRooms) && r.Read("maxPlayerTtlSeconds", l.maxPlayerTtlSeconds) &&
                  r.Read("maxBufferedRpcsPerRoom", l.maxBufferedRpcsPerRoom) &&
                  r.Read("maxViewsPerRoom", l.maxViewsPerRoom) && r.NoOthers();
  if (!ok) return false;
  if (next.port > 65535 || next.maxClients < 1 || l.maxPlayers < 1 || l.maxPlayers > 255) {
    error = "settings: port below 65536, maxClients at least 1 and maxPlayersPerRoom from 1 to 255";
    return false;
  }
  *this = std::move(next);
  return true;
}

bool RoomServerSettings::ApplyFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the settings file " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    error = "the settings file " + path + " is not JSON";
    return false;
  }
  return Apply(json, error);
}

std::vector<std::string> RoomServerSettings::InsecureChoices() const {
  std::vector<std::string> warnings;
  if (ticketSecret == kDevTicketSecret)
    warnings.push_back("the service-ticket secret is the built-in development value; set ticketSecret");
  else if (ticketSecret.size() < 16)
    warnings.push_back("the service-ticket secret is shorter than 16 characters");
  if (!IsLoopback(bindAddress)) warnings.push_back("listening on " + bindAddress + ", which other machines can reach");
  return warnings;
}

std::int64_t RoomServerSettings::NowUnix() const { return clock ? clock() : ServiceTicket::NowUnix(); }

}  // namespace services::rooms
