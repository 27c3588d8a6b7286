#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace services::chat {

// What the client knows of one channel: its lines, oldest first, at most a limit of them.
// A private channel holds the lines this client sent and received in it.
class ChatChannel {
 public:
  ChatChannel(std::string name, bool isPrivate, std::size_t messageLimit);

  const std::string& Name() const { return name_; }
  bool IsPrivate() const { return isPrivate_; }
  const std::vector<std::string>& Senders() const { return senders_; }
  const std::vector<std::string>& Messages() const { return messages_; }
  std::size_t MessageCount() const { return messages_.size(); }

  void Add(std::string sender, std::string message);
  void ClearMessages();

 private:
  std::string name_;
  bool isPrivate_;
  std::size_t messageLimit_;
  std::vector<std::string> senders_;
  std::vector<std::string> messages_;
};

}  // namespace services::chat
