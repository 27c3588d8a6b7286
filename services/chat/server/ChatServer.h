#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "services/chat/EnetLibrary.h"
#include "services/chat/server/ChatServerSettings.h"

namespace services::chat {

// The chat service over ENet. Start binds the socket and runs the service loop on a thread
// of its own, which Stop (and the destructor) ends and joins.
class ChatServer {
 public:
  explicit ChatServer(ChatServerSettings settings);
  ~ChatServer();
  ChatServer(const ChatServer&) = delete;
  ChatServer& operator=(const ChatServer&) = delete;

  // False with the reason in `error` (when given) when the settings are unusable or the
  // address cannot be bound. Starting a running server fails.
  bool Start(std::string* error);
  // Tells every client the server is stopping and closes the socket; safe to repeat.
  void Stop();
  // The bound port while running, 0 otherwise.
  std::uint16_t Port() const;
  bool IsRunning() const;

 private:
  class Transport;

  void Run();

  ChatServerSettings settings_;
  EnetLibrary library_;
  std::unique_ptr<Transport> transport_;
  std::atomic<bool> running_{false};
  std::atomic<std::uint16_t> port_{0};
  std::thread thread_;
};

}  // namespace services::chat
