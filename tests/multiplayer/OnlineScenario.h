#pragma once

#include "backend/TitleKeys.h"
#include "content/TitleDataBuilder.h"
#include "core/items/EncryptedList.h"
#include "core/items/HUDSlot.h"
#include "core/items/WeaponInfo.h"
#include "engine/ObscuredPrefs.h"
#include "engine/Settings.h"
#include "missions/LevelManager.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/lobby/MatchmakingRules.h"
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
      if (holdTickets) {
        heldTicket = std::move(then);
        return;
      }
      then(Ticket(gameId, gameName));
    });
    engine::ObscuredPrefs::SetCryptoKey("online-scenario-prefs");
    // The shipped title data's round: ten minutes, a tenth of it in a development build.
    TitleKeys::RoundDuration = 10;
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
    services::ServiceTicketClaims claims;
    claims.playerId = id;
    claims.displayName = name;
    claims.expiresAt = services::ServiceTicket::NowUnix() + 3600;
    claims.audience = std::string(services::ServiceTicket::kRooms);
    return services::ServiceTicket::Issue(claims, kSecret);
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
  // While set, a ticket waits in heldTicket until the test hands it over.
  bool holdTickets = false;
  std::function<void(const std::string&)> heldTicket;
  services::rooms::Endpoint endpoint_;
  std::unique_ptr<services::rooms::RoomServer> server_;
  std::vector<std::unique_ptr<services::rooms::RoomClient>> peers_;
};

// The shipped menu of the game client, reached through its lobby.
class OnlineLobby : public OnlineScenario {
 public:
  static constexpr const char* kLobby = "MultiplayerLobbyWindow/MatchmakingPanel/";
  static constexpr const char* kCustom = "MultiplayerLobbyWindow/CustomGamesPanel/";

 protected:
  void Level(int level) { SaveManager::SetInt(menu_test::Keys::LVL, level); }

  // The enemy tables and limits of the shipped title data, as the backend hands them out, with
  // two-minute rounds in a development build: long enough for waves. The fixture that calls it
  // resets the title keys when it ends.
  static void UseShippedTitleData() {
    std::string error;
    const auto title = TitleDataBuilder::Assemble(TitleDataBuilder::DefaultFolder(), error);
    EXPECT_TRUE(title) << error;
    if (title) {
      EXPECT_TRUE(TitleKeys::Parse(*title));
    }
    TitleKeys::RoundDuration = 12;
    MatchOptions::ResetPredefinedRooms();
  }

  // The player carries a rifle into the match, its loadout's first weapon.
  static std::shared_ptr<WeaponInfo> Rifle() {
    auto rifle = std::make_shared<WeaponInfo>();
    rifle->ID = "AS_VAL";
    rifle->Name = "AS VAL";
    rifle->IsLocked = false;
    rifle->IsEquipped = true;
    rifle->EquipSlot = HUDSlot::WEAPON_FIRST;
    rifle->Ammo = 120;
    return rifle;
  }
  static void CarryRifle() { SaveManager::SetString(menu_test::Keys::INVENTORY, *EncryptedList::Serialize({Rifle()})); }

  // Once the seers have the mark in the sender's table, every call the sender made before has
  // reached them and run: the service keeps one order per sender.
  void Mark(services::rooms::RoomClient& from, std::initializer_list<services::rooms::RoomClient*> seers) {
    ++marks_;
    services::rooms::PropertyTable table = from.LocalPlayer()->properties;
    services::rooms::SetProperty(table, "mark", marks_);
    ASSERT_TRUE(from.SetPlayerProperties(from.LocalActor(), table));
    const std::int32_t actor = from.LocalActor();
    ASSERT_TRUE(Until([&] {
      for (services::rooms::RoomClient* seer : seers) {
        const services::rooms::RoomMember* member = seer->Room() ? seer->Room()->Player(actor) : nullptr;
        if (!member || MatchOptions::AsInt(services::rooms::FindProperty(member->properties, "mark")) != marks_)
          return false;
      }
      return true;
    }, 5000.0f));
  }

  void StartOnline() {
    TutorialDone();
    StartMenu();
    network = NetworkManager::Instance();
    matchmaking = MatchmakingManager::Instance();
    ASSERT_NE(network, nullptr);
    ASSERT_NE(matchmaking, nullptr);
    ASSERT_TRUE(Until([&] { return game().InLobby(); })) << "the menu did not reach the lobby";
  }

  void OpenLobby() {
    ASSERT_TRUE(Until([&] { return static_cast<bool>(ui.Click("btnMulti")); }, 10.0f));
    ASSERT_TRUE(ui.IsShown(std::string(kLobby) + "btnPlay"));
  }

  int RoomInt(const services::rooms::RoomClient& client, std::string_view key) {
    const auto* room = client.Room();
    return room ? MatchOptions::AsInt(services::rooms::FindProperty(room->properties, key)).value_or(-1) : -1;
  }

  RemotePlayer* LocalAvatar() {
    for (RemotePlayer* avatar : engine::FindObjectsOfType<RemotePlayer>())
      if (avatar->IsMine && avatar->ViewID != 0) return avatar;
    return nullptr;
  }

  // The game client plays team deathmatch from the lobby and, finding nothing, opens a room and
  // loads its map.
  void PlayTeamDeathmatchAlone() {
    OpenLobby();
    ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnModeTeamDeathmatch"));
    ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
    ASSERT_TRUE(Until([&] { return game().InRoom(); })) << "no room was made";
    ASSERT_TRUE(Until([&] { return LocalAvatar() != nullptr; }, 90.0f)) << "the match did not start its player";
  }

  NetworkManager* network = nullptr;
  MatchmakingManager* matchmaking = nullptr;
  std::int32_t marks_ = 0;
};

}  // namespace online_test
