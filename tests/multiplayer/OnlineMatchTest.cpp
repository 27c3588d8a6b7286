/*
 * Plays team deathmatch with the game client against a loopback room server and checks what other
 * players see of its rounds, timers, departures and lost connections. The fixture tests bring the
 * menu online, let the client open a room and then act on NetworkManager or on the connection
 * itself. Plain room clients watch from outside, so a value read through them has travelled
 * through the server. Progress is awaited with Until, which steps the game and services those
 * clients; their callbacks have to be set before the action they observe. The last test turns the
 * roles round and lets a plain client open the room.
 */
#include "tests/multiplayer/OnlineScenario.h"

#include "backend/TitleKeys.h"
#include "frontend/PopupWindow.h"
#include "multiplayer/NetworkTimer.h"
#include "ui/UILabel.h"

#include <cmath>

namespace online_test {
namespace {

using services::rooms::FindProperty;
using Mode = MultiplayerGameMode;

class OnlineMatch : public OnlineLobby {
 protected:
  OnlineMatch() {
    // Ten-second rounds: a development build plays a sixth of the title data's minute.
    TitleKeys::RoundDuration = 1;
    // The base constructor already reset the rooms while RoundDuration was still 10, so the reset
    // is repeated under the new value.
    MatchOptions::ResetPredefinedRooms();
  }

  // A second player in the game client's room.
  services::rooms::RoomClient& Joiner(const std::string& id) {
    // The game client must be in a room already, because its name is read here. The returned
    // reference survives later joins: peers_ holds pointers, so its growth moves no client.
    services::rooms::RoomClient& peer = Peer(id);
    EXPECT_TRUE(peer.JoinRoom(game().Room()->name));
    EXPECT_TRUE(Until([&] { return peer.InRoom(); })) << id << " did not join";
    return peer;
  }

  // Gives -1 both for a missing key and for a value of another type, since get_if converts
  // nothing. Start times are positive, so callers test for presence with "> 0".
  static float Float(const services::rooms::PropertyTable& table, std::string_view key) {
    const auto* value = FindProperty(table, key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : -1.0f;
  }
};

TEST(NetworkTimerRules, TheRoomClosesInTheRoundsLastFifteenSeconds) {
  // The limit itself counts as closed: 15.9 seconds left keeps the room open, 15.0 closes it.
  EXPECT_FALSE(NetworkTimer::ClosesRoom(16.0f));
  EXPECT_FALSE(NetworkTimer::ClosesRoom(15.9f));
  EXPECT_TRUE(NetworkTimer::ClosesRoom(15.0f));
  EXPECT_TRUE(NetworkTimer::ClosesRoom(0.0f));
}

TEST_F(OnlineMatch, TheRoundStartsWithItsStartTimeAndEndsAtTheSameServerTimeForEveryone) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  services::rooms::RoomClient& peer = Joiner("beta");
  bool sawStartWithoutTime = false;
  float started = 0.0f;
  // Set before StartTimer so that the first update with RS at 1 is caught. If that update lacked
  // STIM, started would become -1 and stay there, because it is written only while it is 0, and
  // the wait below would fail as well.
  peer.callbacks().onRoomPropertiesChanged = [&](const services::rooms::PropertyTable& table) {
    const bool running = MatchOptions::AsInt(FindProperty(table, "RS")).value_or(0) == 1;
    const float stim = Float(table, "STIM");
    if (running && stim <= 0.0f) sawStartWithoutTime = true;
    if (running && started == 0.0f) started = stim;
  };
  bool closed = false;
  peer.callbacks().onRoomFlagsChanged = [&](bool visible, bool open) { closed = !visible && !open; };

  NetworkManager* network = NetworkManager::Instance();
  ASSERT_NE(network, nullptr);
  float finishedAt = -1.0f;
  NetworkTimer* round = network->GetRoundTimer();
  // Keeps the first finish only; a second firing cannot move finishedAt.
  round->OnNetworkTimerFinished.Add(this, [&](TimerType) {
    if (finishedAt < 0.0f) finishedAt = game().ServerTime();
  });
  network->StartTimer(TimerType::ROUND);
  ASSERT_TRUE(Until([&] { return started > 0.0f; })) << "the peer never saw the round start";
  EXPECT_FALSE(sawStartWithoutTime) << "the round was marked started before its start time was there";
  const int duration = MatchOptions::AsInt(FindProperty(peer.Room()->properties, "RD")).value_or(-1);
  ASSERT_EQ(duration, 10);
  // Starting again while it runs keeps the start.
  network->StartTimer(TimerType::ROUND);
  // The limit is in game seconds, which race ahead of the server clock that the round counts on,
  // so it lies far above the ten seconds of the round.
  ASSERT_TRUE(Until([&] { return finishedAt >= 0.0f; }, 5000.0f));
  // With a start at 42.0 the finish must fall within 0.1 of 52.0. A second StartTimer that took a
  // new start would push it later.
  EXPECT_NEAR(finishedAt, started + static_cast<float>(duration), 0.1f);
  EXPECT_TRUE(closed) << "a round in its last seconds takes no late joiners";
  EXPECT_EQ(network->GetRemainingRoundTime(), 0);
}

TEST_F(OnlineMatch, ThePlayersOwnTimersRecordTheirStartInItsProperties) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  services::rooms::RoomClient& peer = Joiner("beta");
  const std::int32_t alpha = game().LocalActor();
  // Reads the peer's copy of the player's table, not the game client's own.
  const auto rwrt = [&] {
    const services::rooms::RoomMember* player = peer.Room() ? peer.Room()->Player(alpha) : nullptr;
    return player ? Float(player->properties, "RWRT") : -1.0f;
  };
  // The player's own set-up has started its get-ready timer already.
  ASSERT_TRUE(Until([&] { return rwrt() > 0.0f; })) << "the player's table has no RWRT";
  const float setUp = rwrt();
  driver.Seconds(0.5f);
  NetworkManager* network = NetworkManager::Instance();
  network->StartTimer(TimerType::GET_READY);
  // Strictly greater, so a timer that left the earlier start time in place fails here.
  ASSERT_TRUE(Until([&] { return rwrt() > setUp; }));
  const float ready = rwrt();
  EXPECT_EQ(network->GetReadyTimer()->Duration, NetworkTimer::READY_TIME);
  driver.Seconds(0.5f);
  network->StartTimer(TimerType::RESPAWN);
  ASSERT_TRUE(Until([&] { return rwrt() > ready; }));
  EXPECT_TRUE(network->GetRespawnTimer()->IsRunning());
  EXPECT_EQ(network->GetRespawnTimer()->Duration, NetworkTimer::RESPAWN_TIME);

  // Nobody writes another player's table: the service keeps the owner's.
  const float before = rwrt();
  // A copy of the full table with one value changed, so RWRT is the sole difference between the
  // forged table and the real one.
  services::rooms::PropertyTable forged = peer.Room()->Player(alpha)->properties;
  services::rooms::SetProperty(forged, "RWRT", 1.0f);
  peer.SetPlayerProperties(alpha, forged);
  driver.Seconds(1.0f);
  // Checked on both sides: the peer that sent the forgery and, below, the game client that owns
  // the table.
  ASSERT_TRUE(Until([&] { return rwrt() == before; }, 5.0f));
  EXPECT_EQ(Float(game().LocalPlayer()->properties, "RWRT"), before);
}

TEST_F(OnlineMatch, LeavingTheMatchDestroysThePlayerAndTheNextMatchComesFromTheMatchmakingScene) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  // The Ref turns false once the avatar is destroyed, which is what the check after leaving relies
  // on; a plain pointer could not show it.
  const engine::Ref<RemotePlayer> avatar(LocalAvatar());
  const std::string firstRoom = game().Room()->name;
  const std::string firstMap = MatchOptions::AsText(FindProperty(game().Room()->properties, "C0"));
  // Both values are set before LeaveGame, because they steer what follows the departure. The flag
  // must be down again once the next match has begun.
  NetworkManager::IsNextGame = true;
  NetworkManager::NextGameMode = static_cast<int>(Mode::TEAM_DEATHMATCH);
  NetworkManager::Instance()->LeaveGame();
  ASSERT_TRUE(Until([&] { return LevelManager::IsMatchmakingScene(); }));
  EXPECT_FALSE(avatar) << "the local player outlived the match";
  ASSERT_TRUE(Until([&] { return game().InRoom() && game().Room()->name != firstRoom; }));
  const std::string nextMap = MatchOptions::AsText(FindProperty(game().Room()->properties, "C0"));
  EXPECT_NE(nextMap, firstMap) << "the former master's next room is on another map";
  EXPECT_EQ(MatchOptions::AsInt(FindProperty(game().Room()->properties, "C1")), 4);
  EXPECT_TRUE(Until([&] { return LevelManager::GetActiveScene() == nextMap && LocalAvatar() != nullptr; }, 120.0f));
  EXPECT_FALSE(NetworkManager::IsNextGame);
}

TEST_F(OnlineMatch, AMatchLostByADisconnectIsRememberedAndTheMenuOffersToRejoin) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  const std::string room = game().Room()->name;
  EXPECT_EQ(NetworkManager::LastRoomID, room);
  game().Disconnect();
  ASSERT_TRUE(Until([&] { return LevelManager::IsMainMenu(); })) << "the lost match did not end";
  // Read before the notice is awaited: showing the notice removes the key, as the last check of
  // this test confirms.
  EXPECT_EQ(engine::ObscuredPrefs::GetString(NetworkManager::NETWORK_LAST_ERR, ""), "D");
  PopupManager* notices = nullptr;
  ASSERT_TRUE(Until([&] {
    // Fetched anew on each pass, since the manager may not exist yet while the menu is loading.
    notices = PopupManager::Instance();
    return notices && notices->ConnectionNotice && notices->ConnectionNotice->gameObject().activeSelf();
  }, 10.0f)) << "the menu did not offer the rejoin";
  EXPECT_EQ(notices->ConnectionNotice->lblMessage->text(), LocMan::Get("MSG_DISCONNECTED_GAME"));
  EXPECT_FALSE(engine::ObscuredPrefs::HasKey(NetworkManager::NETWORK_LAST_ERR));
}

TEST_F(OnlineMatch, LeavingByChoiceAndThenLosingTheConnectionLeavesNoMarker) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  NetworkManager* network = NetworkManager::Instance();
  // The one difference from the test above, and it has to be set before the connection drops.
  network->IsExiting = true;
  game().Disconnect();
  ASSERT_TRUE(Until([&] { return LevelManager::IsMainMenu(); }));
  EXPECT_FALSE(engine::ObscuredPrefs::HasKey(NetworkManager::NETWORK_LAST_ERR));
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

TEST_F(OnlineLobby, AMatchEndAnnouncedBeforeAPlayerJoinedStillReachesIt) {
  Level(10);
  TitleKeys::MatchUseSkill = true;
  services::rooms::RoomClient& host = Peer("host");
  auto options = MatchOptions::GetRoomOptions("Motel_1", MultiplayerGameMode::TEAM_DEATHMATCH);
  // The same 10 as the player's level. The check on the room name below proves that the search
  // picked this room instead of opening another.
  services::rooms::SetProperty(options.properties, "C2", std::int32_t{10});
  ASSERT_TRUE(host.CreateRoom("", options));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  // The host is alone in its room and thus its master. The call is buffered, so the server replays
  // it to the game client, which joins later.
  ASSERT_TRUE(host.Rpc(NetworkManager::MANAGER_VIEW_ID, "EndMatch", services::rooms::RpcTarget::AllBuffered, {}));
  StartOnline();
  OpenLobby();
  // Clicked by hand because PlayTeamDeathmatchAlone would also wait for the local player, which a
  // match that is already over need not provide.
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnModeTeamDeathmatch"));
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
  ASSERT_TRUE(Until([&] { return game().InRoom(); }));
  EXPECT_EQ(game().Room()->name, host.Room()->name) << "the search did not find the open room";
  EXPECT_FALSE(game().IsMasterClient());
  EXPECT_TRUE(Until([&] { return GameManager::Instance() && GameManager::Instance()->IsGameEnded; }, 90.0f))
      << "the buffered match end did not arrive";
}

}  // namespace
}  // namespace online_test
