/*
 * Stores a channel's lines as two parallel lists, where one index gives a line's sender and text.
 */
#include "services/chat/ChatChannel.h"

namespace services::chat {

ChatChannel::ChatChannel(std::string name, bool isPrivate, std::size_t messageLimit)
    : name_(std::move(name)), isPrivate_(isPrivate), messageLimit_(messageLimit) {}

void ChatChannel::Add(std::string sender, std::string message) {
  senders_.push_back(std::move(sender));
  messages_.push_back(std::move(message));
  if (messages_.size() > messageLimit_) {
    const auto excess = static_cast<std::ptrdiff_t>(messages_.size() - messageLimit_);
    senders_.erase(senders_.begin(), senders_.begin() + excess);
    messages_.erase(messages_.begin(), messages_.begin() + excess);
  }
}

void ChatChannel::ClearMessages() {
  senders_.clear();
  messages_.clear();
}

}  // namespace services::chat
