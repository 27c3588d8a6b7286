/*
 * Starts a capture-the-flag match in the game client, brings further room clients into its room
 * and records the flag calls they hear. PlayCaptureTheFlagAlone has to run first: it leaves the
 * game in a room as master, with both base flags planted and the local player on red. Joiner then
 * connects a peer, announces its team and gives the game a replica of it, which Place and Away can
 * move. Outcomes are read through Count, HasFlag and FeedText; Barrier goes before them so that
 * calls still under way are not missed.
 */
#pragma once

#include "tests/multiplayer/OnlineScenario.h"

#include "backend/TitleKeys.h"
#include "core/Layers.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/flags/TeamFlag.h"
#include "multiplayer/hud/NetworkNewsfeed.h"
#include "ui/UILabel.h"

#include <string>
#include <vector>

namespace online_test {

// The game client plays capture the flag from the lobby as the room's master; further players
// are plain room clients whose players it sees as replicas.
class FlagScenario : public OnlineLobby {
 protected:
  // One recorded call. The value is the last argument when that is a byte and stays -1 otherwise,
  // as for HideDroppedFlag, which has no arguments.
  struct Heard {
    std::string method;
    std::int32_t viewId = 0;
    int value = -1;
  };

  static constexpr const char* kPlayerTemplate = "!!!FPS Player Soldier";
  static constexpr std::uint8_t kRed = 1;
  static constexpr std::uint8_t kBlue = 2;

  FlagScenario() {
    TitleKeys::RoundDuration = 10;
    MatchOptions::ResetPredefinedRooms();
  }

  // A failed assert leaves just this method, so a caller that must stop then wraps the call in
  // ASSERT_NO_FATAL_FAILURE. Each wait guards what follows it: the avatar is used once it exists
  // and is ready.
  void PlayCaptureTheFlagAlone() {
    Level(10);
    StartOnline();
    OpenLobby();
    ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnModeCaptureTheFlag"));
    ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
    ASSERT_TRUE(Until([&] { return game().InRoom(); })) << "no room was made";
    ASSERT_TRUE(Until([&] { return LocalAvatar() != nullptr; }, 90.0f)) << "the match did not start its player";
    ASSERT_TRUE(Until([&] { return TeamFlag::FindBaseFlag(kRed) && TeamFlag::FindBaseFlag(kBlue); }))
        << "the master planted no flags";
    ASSERT_TRUE(game().IsMasterClient());
    ASSERT_TRUE(Until([&] { return LocalAvatar() && LocalAvatar()->IsReady; }, 30.0f)) << "the player never got ready";
    LocalAvatar()->SetTeam(kRed);
    ASSERT_TRUE(Until([&] { return MatchOptions::GetTeam(*game().LocalPlayer()) == kRed; }, 5.0f));
  }

  // Sends back a changed copy of the member's whole table, so that properties already set are
  // kept. It does not wait for the room; a caller that needs the game to see the team has to poll
  // for it.
  static void JoinTeam(services::rooms::RoomClient& client, std::uint8_t team) {
    services::rooms::PropertyTable table = client.LocalPlayer()->properties;
    services::rooms::SetProperty(table, CustomProperties::PLAYER_TEAM, team);
    client.SetPlayerProperties(client.LocalActor(), table);
  }

  // Another player in the game's room with a team and a player object, and a record of the
  // flag calls it hears.
  struct Player {
    services::rooms::RoomClient* client = nullptr;
    std::int32_t view = 0;
    std::vector<Heard> heard;
    // A negative value matches any: after one method was heard with 1 and with 2, Count(method)
    // gives 2 and Count(method, 2) gives 1.
    int Count(std::string_view method, int value = -1) const {
      int n = 0;
      for (const Heard& h : heard) n += h.method == method && (value < 0 || h.value == value);
      return n;
    }
  };

  Player& Joiner(const std::string& id, std::uint8_t team) {
    // Each Player has its own heap allocation because the call handlers below keep a reference to
    // it; growth of players_ moves the pointers, not the Players.
    players_.push_back(std::make_unique<Player>());
    Player& player = *players_.back();
    services::rooms::RoomClient& peer = Peer(id);
    player.client = &peer;
    EXPECT_TRUE(peer.JoinRoom(game().Room()->name));
    EXPECT_TRUE(Until([&] { return peer.InRoom(); })) << id << " did not join";
    const services::rooms::RoomMember* self = peer.LocalPlayer();
    services::rooms::PropertyTable table = self->properties;
    services::rooms::SetProperty(table, CustomProperties::PLAYER_TEAM, team);
    services::rooms::SetProperty(table, CustomProperties::PLAYER_HAS_FLAG, std::uint8_t{0});
    peer.SetPlayerProperties(peer.LocalActor(), table);
    using T = services::rooms::ValueType;
    const auto listen = [&peer, &player](const std::string& method, services::rooms::RpcSignature signature) {
      peer.RegisterRpc(method, signature, [&player, method](const services::rooms::RpcInfo& info,
                                                            const std::vector<services::rooms::Value>& args) {
        int value = -1;
        if (!args.empty())
          if (const auto* b = std::get_if<std::uint8_t>(&args.back())) value = *b;
        player.heard.push_back({method, info.viewId, value});
      });
    };
    listen("PickupFlag", {T::Byte});
    listen("DropFlag", {T::Byte});
    listen("HideDroppedFlag", {});
    listen("ShowClientDroppedFlag", {T::Vector3});
    listen("RPC_AddFlagByTeam", {T::Byte, T::String, T::Byte, T::Byte});
    listen("RPC_AddJoinedOrLeft", {T::String, T::Bool});
    player.view = peer.Instantiate(kPlayerTemplate, {0, 50, 0}, {}, 0);
    EXPECT_NE(player.view, 0);
    EXPECT_TRUE(Until([&] { return game().View(player.view) != nullptr; }));
    // A property change travels through the room, so the peer's own table proves nothing here; the
    // wait asks the game's copy of the member.
    EXPECT_TRUE(Until([&] {
      const services::rooms::RoomMember* seen = game().Room()->Player(peer.LocalActor());
      return seen && MatchOptions::GetTeam(*seen) == team;
    }));
    Replica(player, id, team);
    return player;
  }

  // What the room-service layer of the game makes for another player's view, alive and ready
  // as its stream tells; the layer's own copy is taken when it made one.
  RemotePlayer& Replica(const Player& player, const std::string& id, std::uint8_t team) {
    // An avatar that already carries this view is updated in place; a second one would leave two
    // objects with the same ViewID, and ReplicaOf returns the first it meets.
    for (RemotePlayer* avatar : engine::FindObjectsOfType<RemotePlayer>(true))
      if (avatar->ViewID == player.view) {
        avatar->IsReady = true;
        avatar->curTeam = team;
        return *avatar;
      }
    engine::GameObject& object = engine::GameObject::Create("Replica-" + id);
    object.SetLayer(Layers::REMOTE_PLAYER_LAYER);
    object.transform().SetPosition({0, 50, 0});
    auto& body = object.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body stays where Place puts it instead of falling from
    // its starting height.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.SetHeight(2.0f);
    capsule.SetRadius(0.5f);
    RemotePlayer& avatar = object.AddComponent<RemotePlayer>();
    avatar.IsMine = false;
    avatar.ViewID = player.view;
    avatar.ID = id;
    avatar.NickName = "nick-" + id;
    avatar.IsReady = true;
    avatar.curTeam = team;
    if (NetworkManager* manager = NetworkManager::Instance()) manager->RefreshPlayerList();
    return avatar;
  }

  // The return type needs some object, so a missing replica is recorded as a failure and the local
  // avatar is returned; the test goes on, already failed.
  RemotePlayer& ReplicaOf(const Player& player) {
    for (RemotePlayer* avatar : engine::FindObjectsOfType<RemotePlayer>(true))
      if (avatar->ViewID == player.view) return *avatar;
    ADD_FAILURE() << "no replica of view " << player.view;
    return *LocalAvatar();
  }

  // Stands a player at a spot on the ground (the local player by its body).
  void Place(RemotePlayer& player, const engine::Vector3& ground) {
    // One unit up is half the height of the capsule built in Replica: ground (3, 0, 4) becomes (3,
    // 1, 4).
    const engine::Vector3 at = ground + engine::Vector3(0.0f, 1.0f, 0.0f);
    if (auto* body = player.GetComponent<engine::Rigidbody>()) {
      body->SetVelocity({0, 0, 0});
      body->SetPosition(at);
    }
    player.transform().SetPosition(at);
  }
  // Out of every flag's reach.
  void Away(RemotePlayer& player) { Place(player, {0.0f, 60.0f, 0.0f}); }

  // Uses the flag unchecked, so the base flags must have been planted, which
  // PlayCaptureTheFlagAlone waits for.
  static engine::Vector3 Base(std::uint8_t team) { return TeamFlag::FindBaseFlag(team)->transform().position(); }

  // Reads one client's picture of the room, so the answers of two clients can be compared. No
  // room, no such member or no such property all give 0.
  std::uint8_t HasFlag(const services::rooms::RoomClient& seenBy, std::int32_t actor) {
    const services::rooms::RoomMember* member = seenBy.Room() ? seenBy.Room()->Player(actor) : nullptr;
    const int value = member ? MatchOptions::AsInt(services::rooms::FindProperty(member->properties, "PHF")).value_or(0) : 0;
    return static_cast<std::uint8_t>(value);
  }

  std::string FeedText() {
    NetworkNewsfeed* feed = NetworkNewsfeed::Instance();
    if (!feed || !feed->lblMessage) return {};
    std::string text = feed->lblMessage->plainText();
    // The zero-width space takes three bytes in UTF-8, hence the 3; left in, it could split a name
    // and make a search miss it.
    for (std::size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
    return text;
  }

  // Lets the touches of the next half second be judged, then waits until every peer, the game
  // included, has heard a line the game sends after them: the room relays one sender's calls in
  // order, so whatever the judging sent has arrived everywhere.
  void Barrier() {
    driver.Seconds(0.5f);
    // The rising number makes the line unique: "barrier-1 joined" does not occur in "barrier-11
    // joined", and an older barrier still in the feed cannot pass for the new one.
    const std::string name = "barrier-" + std::to_string(++barriers_);
    std::vector<int> before;
    for (const auto& p : players_) before.push_back(p->Count("RPC_AddJoinedOrLeft"));
    NetworkNewsfeed::Instance()->AddJoinedLeft(name, true);
    ASSERT_TRUE(Until([&] {
      for (std::size_t i = 0; i < players_.size(); ++i)
        if (players_[i]->Count("RPC_AddJoinedOrLeft") <= before[i]) return false;
      return FeedText().find(name + " joined") != std::string::npos;
    }, 10.0f));
  }

  std::vector<std::unique_ptr<Player>> players_;
  int barriers_ = 0;
};

}  // namespace online_test
