#include "services/chat/server/ChatServerSettings.h"

#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>

namespace services::chat {
namespace {

using Json = nlohmann::json;

// Must stay the game backend's development default, so that the embedded services accept
// the tickets the embedded backend issues.
constexpr std::string_view kDevTicketSecret = "ashfang-dev-service-ticket-secret";

bool IsLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.starts_with("127.");
}

// Reads the fields of one JSON object into settings, refusing what it does not know.
class FieldReader {
 public:
  FieldReader(const Json& object, std::string prefix, std::string& error)
      : object_(object), prefix_(std::move(prefix)), error_(error) {}

  bool Check() {
    if (!object_.is_object()) return Bad(prefix_.empty() ? "settings" : prefix_, "must be an object");
    return true;
  }
  template <class T>
  bool Read(const char* name, T& target) {
    seen_.push_back(name);
    const auto it = object_.find(name);
    if (it == object_.end()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
      if (!it->is_string()) return Bad(name, "must be a text");
      target = it->get<std::string>();
    } else {
      if (!it->is_number_integer() || it->get<std::int64_t>() < 0) return Bad(name, "must be a whole number, 0 or more");
      // A number past the field's type would wrap into another value, even into a valid one.
      if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return Bad(name, "must be at most " + std::to_string(std::numeric_limits<T>::max()));
      target = static_cast<T>(it->get<std::uint64_t>());
    }
    return true;
  }
  const Json* Child(const char* name) {
    seen_.push_back(name);
    const auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }
  bool NoOthers() {
    for (const auto& [key, value] : object_.items()) {
      bool known = false;
      for (const auto* name : seen_) known = known || key == name;
      if (!known) return Bad(key, "is not a setting");
    }
    return true;
  }

 private:
  bool Bad(const std::string& name, const std::string& what) {
    error_ = "settings: " + (prefix_.empty() || name == prefix_ ? name : prefix_ + "." + name) + " " + what;
    return false;
  }

  const Json& object_;
  std::string prefix_;
  std::string& error_;
  std::vector<const char*> seen_;
};

}  // namespace

ChatServerSettings ChatServerSettings::Defaults() {
  ChatServerSettings s;
  s.ticketSecret = std::string(kDevTicketSecret);
  return s;
}

bool ChatServerSettings::Apply(const Json& json, std::string& error) {
  ChatServerSettings next = *this;
  FieldReader top(json, "", error);
  if (!top.Check()) return false;
  if (!(top.Read("port", next.port) && top.Read("bindAddress", next.bindAddress) &&
        top.Read("ticketSecret", next.ticketSecret) && top.Read("appId", next.appId) &&
        top.Read("appVersion", next.appVersion) && top.Read("maxClients", next.maxClients)))
    return false;
  if (const Json* limits = top.Child("limits")) {
    FieldReader r(*limits, "limits", error);
    ChatLimits& l = next.limits;
    if (!(r.Check() && r.Read("maxPacketBytes", l.maxPacketBytes) && r.Read("maxMessageBytes", l.maxMessageBytes) &&
          r.Read("maxChannelNameBytes", l.maxChannelNameBytes) && r.Read("maxUserIdBytes", l.maxUserIdBytes) &&
          r.Read("maxChannelsPerClient", l.maxChannelsPerClient) && r.Read("maxChannels", l.maxChannels) &&
          r.Read("maxHistory", l.maxHistory) && r.Read("maxFriends", l.maxFriends) &&
          r.Read("requestsPerSecond", l.requestsPerSecond) && r.Read("requestBurst", l.requestBurst) &&
          r.Read("messagesPerSecond", l.messagesPerSecond) && r.Read("messageBurst", l.messageBurst) &&
          r.Read("authTimeoutMs", l.authTimeoutMs) && r.NoOthers()))
      return false;
  }
  if (!top.NoOthers()) return false;
  if (next.maxClients < 1 || next.maxClients > 4095) {
    error = "settings: maxClients must be from 1 to 4095";
    return false;
  }
  if (next.limits.maxPacketBytes < 64 || next.limits.maxHistory > 1000) {
    error = "settings: limits.maxPacketBytes must be at least 64 and limits.maxHistory at most 1000";
    return false;
  }
  *this = std::move(next);
  return true;
}

bool ChatServerSettings::ApplyFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the settings file " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    error = "the settings file " + path + " is not JSON";
    return false;
  }
  return Apply(json, error);
}

std::vector<std::string> ChatServerSettings::InsecureChoices() const {
  std::vector<std::string> warnings;
  if (ticketSecret == kDevTicketSecret)
    warnings.push_back("the service-ticket secret is the built-in development value; set ticketSecret");
  else if (!ticketSecret.empty() && ticketSecret.size() < 16)
    warnings.push_back("the service-ticket secret is shorter than 16 characters");
  if (!IsLoopback(bindAddress)) warnings.push_back("listening on " + bindAddress + ", which other machines can reach");
  return warnings;
}

std::int64_t ChatServerSettings::Now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace services::chat
