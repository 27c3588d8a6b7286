/*
 * Settles where the game finds its room and chat services and publishes that as settings
 * overrides. For each service, a given address is checked and passed on; without one, a server is
 * started in this process and its loopback address is published instead. Both embedded servers get
 * the ticket secret of the backend that belongs to the data folder. Stop tears down whatever was
 * started and also runs from the destructor.
 */
#include "apps/ashfang/EmbeddedServices.h"

#include <cstdio>

#include "content/EmbeddedBackend.h"
#include "engine/Settings.h"
#include "services/cloud/server/CloudServerSettings.h"
#include "services/rooms/Regions.h"
#include "services/rooms/server/RoomServer.h"
#if ASHFANG_WITH_CHAT
#include "services/chat/server/ChatServer.h"
#endif

namespace services::chat {
#if !ASHFANG_WITH_CHAT
// Stands for the chat server in a build without it, so that the member above stays one type.
class ChatServer {};
#endif
}  // namespace services::chat

// Defined here, where the server classes are complete, because the unique_ptr members must be able
// to delete them.
EmbeddedServices::EmbeddedServices() = default;
EmbeddedServices::~EmbeddedServices() { Stop(); }

bool EmbeddedServices::Start(const std::filesystem::path& dataFolder, const std::optional<std::string>& rooms,
                             const std::optional<std::string>& chat, std::string& error) {
  const std::string ticketSecret = EmbeddedBackend::SettingsFor(dataFolder).ticketSecret;
  using services::rooms::Regions;
  if (rooms) {
    const auto endpoint = Regions::ParseEndpoint(*rooms);
    if (!endpoint) {
      error = "--rooms wants HOST:PORT, not " + *rooms;
      return false;
    }
    engine::Settings::SetOverride("rooms_regions", Regions::ToJson(Regions::Everywhere(*endpoint)));
    std::printf("rooms: %s\n", rooms->c_str());
  } else {
    services::rooms::RoomServerSettings settings = services::rooms::RoomServerSettings::Defaults();
    settings.ticketSecret = ticketSecret;
    rooms_ = std::make_unique<services::rooms::RoomServer>(settings);
    // A zero result means failure. The address can be published only after this call, since the
    // port is read back from the running server.
    if (rooms_->Start() == 0) {
      error = "the embedded room service could not start";
      return false;
    }
    const services::rooms::Endpoint local{"127.0.0.1", rooms_->Port()};
    engine::Settings::SetOverride("rooms_regions", Regions::ToJson(Regions::Everywhere(local)));
    std::printf("rooms: embedded on 127.0.0.1:%d\n", rooms_->Port());
  }

  if (chat) {
    // Parsed just to check the form; the setting gets the text as given.
    if (!Regions::ParseEndpoint(*chat)) {
      error = "--chat wants HOST:PORT, not " + *chat;
      return false;
    }
    engine::Settings::SetOverride("chat_address", *chat);
    std::printf("chat: %s\n", chat->c_str());
  } else {
#if ASHFANG_WITH_CHAT
    services::chat::ChatServerSettings settings = services::chat::ChatServerSettings::Defaults();
    settings.ticketSecret = ticketSecret;
    chat_ = std::make_unique<services::chat::ChatServer>(settings);
    if (!chat_->Start(&error)) {
      error = "the embedded chat service could not start: " + error;
      return false;
    }
    engine::Settings::SetOverride("chat_address", "127.0.0.1:" + std::to_string(chat_->Port()));
    std::printf("chat: embedded on 127.0.0.1:%d\n", static_cast<int>(chat_->Port()));
#endif
  }
  return true;
}

void EmbeddedServices::Stop() {
#if ASHFANG_WITH_CHAT
  // In a build without chat, ChatServer is an empty class with no Stop to call, while the reset
  // below compiles either way.
  if (chat_) chat_->Stop();
#endif
  chat_.reset();
  if (rooms_) rooms_->Stop();
  rooms_.reset();
}
