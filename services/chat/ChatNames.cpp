/*
 * Builds, cleans and splits the ids and channel names that the chat rules compare byte for byte.
 * HandleHello rebuilds an id with CleanName and UserId, so a change to either changes which
 * clients are let in.
 */
#include "services/chat/ChatNames.h"

#include "services/chat/ChatCodec.h"

namespace services::chat {

bool ChatNames::IsNameValid(std::string_view name) {
  return name.find_first_of(kReservedCharacters) == std::string_view::npos;
}

// UTF-8 is checked before counting, since CharacterCount is defined for valid text alone.
bool ChatNames::IsNameFormValid(std::string_view name) {
  return IsNameValid(name) && ChatCodec::IsValidUtf8(name) && ChatCodec::CharacterCount(name) <= kMaxNameCharacters;
}

std::string ChatNames::CleanName(std::string_view name) {
  std::string clean;
  std::size_t characters = 0;
  for (const char c : name) {
    if (kReservedCharacters.find(c) != std::string_view::npos) continue;
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Continuation bytes are not counted, so the cut falls before the 16th character and not
    // inside the 15th.
    if (starts && characters++ == kMaxNameCharacters) break;
    clean.push_back(c);
  }
  return clean;
}

std::string ChatNames::UserId(std::string_view backendId, std::string_view name) {
  std::string id(backendId);
  id += kSeparator;
  id += name;
  return id;
}

// The parts are views into userId and must not outlive it; "7{*}Ann" gives "7" and "Ann".
bool ChatNames::SplitUserId(std::string_view userId, std::string_view& backendId, std::string_view& name) {
  const auto at = userId.find(kSeparator);
  if (at == std::string_view::npos) return false;
  backendId = userId.substr(0, at);
  name = userId.substr(at + kSeparator.size());
  return true;
}

// Either order of arguments gives one name: "b" and "a" make "a:b".
std::string ChatNames::PrivateChannelName(std::string_view userA, std::string_view userB) {
  const auto first = userA < userB ? userA : userB;
  const auto second = userA < userB ? userB : userA;
  std::string channel(first);
  channel += kPrivateChannelSeparator;
  channel += second;
  return channel;
}

// The ':' of private channel names is not allowed, so a client cannot subscribe to one.
bool ChatNames::IsPublicChannelName(std::string_view channel, std::size_t maxBytes) {
  if (channel.empty() || channel.size() > maxBytes) return false;
  for (const char c : channel) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace services::chat
