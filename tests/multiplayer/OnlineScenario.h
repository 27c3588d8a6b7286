#pragma once

#include "engine/Settings.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/MatchmakingManager.h"
#include "multiplayer/MatchmakingRules.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "services/common/ServiceTicket.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/server/RoomServer.h"
#include "tests/frontend/MenuFixture.h"

#include <chrono>
#include <memory>
#include <thread>

namespace online_test {

// The shipped menu of one game client and further players as plain room clients, all on one
// room server on loopback. Tickets are signed the way the backend signs them; the server takes
// every identity from them.
class OnlineScenario : public menu_test::MenuFixture {
 protected:
  static constexpr const char* kSecret = "online-scenario-secret-0123456789";

  OnlineScenario() {
    services::rooms::RoomServerSettings settings = services::rooms::RoomServerSettings::Defaults();
    settings.ticketSecret = kSecret;
    server_ = std::make_unique<services::rooms::RoomServer>(settings);
    EXPECT_NE(server_->Start(), 0);
    endpoint_ = {"127.0.0.1", server_->Port()};
    engine::Settings::SetOverride(RoomConnection::REGIONS_SETTING,
                                  services::rooms::Regions::ToJson(services::rooms::Regions::Everywhere(endpoint_)));
    RoomConnection::Reset();
    RoomConnection::SetTicketSource([this](std::function<void(const std::string&)> then) {
      ++ticketsAsked;
      then(Ticket(gameId, gameName));
    });
    MatchOptions::ResetPredefinedRooms();
    NetworkManager::IsNextGame = false;
    NetworkManager::LastRoomID.clear();
    NetworkManager::WasMasterOfLastMatch = false;
  }
  ~OnlineScenario() override {
    peers_.clear();
    RoomConnection::Reset();
    RoomConnection::SetTicketSource({});
    server_->Stop();
  }

  static std::string Ticket(const std::string& id, const std::string& name) {
    return services::ServiceTicket::Issue({id, name, services::ServiceTicket::NowUnix() + 3600}, kSecret);
  }

  // Another player: a room client connected under its own ticket.
  services::rooms::RoomClient& Peer(const std::string& id) {
    services::rooms::RoomClientSettings s;
    s.regions = services::rooms::Regions::Everywhere(endpoint_);
    peers_.push_back(std::make_unique<services::rooms::RoomClient>(s));
    services::rooms::RoomClient& peer = *peers_.back();
    EXPECT_TRUE(peer.ConnectToRegion("eu", Ticket(id, "nick-" + id)));
    EXPECT_TRUE(Until([&] { return peer.IsConnectedAndReady(); })) << id << " did not connect";
    return peer;
  }

  // Steps the game and services every peer until the condition holds, within game time.
  bool Until(const std::function<bool()>& done, float seconds = 60.0f) {
    return driver.RunUntil(
        [&] {
          for (auto& peer : peers_) peer->Service();
          // Loopback answers take real time; the frames of a fixed-step run take almost none.
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return done();
        },
        seconds);
  }

  services::rooms::RoomClient& game() { return RoomConnection::Client(); }

  std::string gameId = "player-alpha";
  std::string gameName = "Alpha";
  int ticketsAsked = 0;
  services::rooms::Endpoint endpoint_;
  std::unique_ptr<services::rooms::RoomServer> server_;
  std::vector<std::unique_ptr<services::rooms::RoomClient>> peers_;
};

}  // namespace online_test
