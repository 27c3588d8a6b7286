#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace services::rooms {
class RoomServer;
}
namespace services::chat {
class ChatServer;
}

// The room and chat services inside the client (the embedded default): each on an ephemeral
// loopback port, checking tickets with the backend's secret, unless an address says where a
// standalone one runs. Their addresses reach the game as the settings "rooms_regions" (the
// region table, JSON) and "chat_address" ("HOST:PORT").
class EmbeddedServices {
 public:
  EmbeddedServices();
  ~EmbeddedServices();
  EmbeddedServices(const EmbeddedServices&) = delete;
  EmbeddedServices& operator=(const EmbeddedServices&) = delete;

  // The secret is the one the embedded backend of `dataFolder` signs with. False, with
  // `error`, when an address is not HOST:PORT or a service cannot start.
  bool Start(const std::filesystem::path& dataFolder, const std::optional<std::string>& rooms,
             const std::optional<std::string>& chat, std::string& error);
  void Stop();

 private:
  std::unique_ptr<services::rooms::RoomServer> rooms_;
  std::unique_ptr<services::chat::ChatServer> chat_;
};
