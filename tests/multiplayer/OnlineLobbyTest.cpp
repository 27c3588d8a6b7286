/*
 * Plays the online menu against a room service, with the real client on one side and plain room
 * clients as the other players. Each test sets a level, connects, opens the lobby and clicks
 * through it, then reads labels, popups, logs and room properties. Matchmaking and the master's
 * duties are checked through the properties C0 to C3, which searches filter by. Work on the
 * network takes time, so results are awaited with a limit, while checks without a wait show that
 * the answer was given at once.
 */
#include "tests/multiplayer/OnlineScenario.h"

#include "backend/TitleKeys.h"
#include "engine/ObscuredPrefs.h"
#include "engine/SceneManager.h"
#include "missions/LevelManager.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/lobby/UIMultiplayerLobby.h"
#include "multiplayer/lobby/UIMultiplayerRoomItem.h"
#include "ui/UILabel.h"

#include <regex>

namespace online_test {
namespace {

using services::rooms::FindProperty;
using Mode = MultiplayerGameMode;

TEST_F(OnlineLobby, TheMenuConnectsOnceToTheBestRegionAndTheLobbyShowsItsCounts) {
  services::rooms::RoomClient& other = Peer("bystander");
  ASSERT_TRUE(other.CreateRoom("busy", MatchOptions::GetRoomOptions("Motel_1", Mode::DEATHMATCH)));
  StartOnline();
  EXPECT_EQ(network->GetCurrentRegion(), "eu");
  EXPECT_EQ(network->GetCurrentRegionLocale(), "Europe");
  EXPECT_EQ(ticketsAsked, 1);

  // Asking again while connected closes the connection first; the menu then connects anew,
  // and the repeated asks of a disconnected client make one attempt, not one each.
  network->Connect();
  ASSERT_TRUE(Until([&] { return ticketsAsked == 2 && game().InLobby(); }));
  // Keeps the next ticket request unanswered, which holds the client in the state between asking
  // and connecting for as long as the test needs.
  holdTickets = true;
  game().Disconnect();
  ASSERT_TRUE(Until([&] { return static_cast<bool>(heldTicket); })) << "the lost connection was not taken up again";
  EXPECT_EQ(ticketsAsked, 3);
  for (int i = 0; i < 3; ++i) network->Connect();
  EXPECT_EQ(ticketsAsked, 3) << "an attempt waiting for its ticket was stacked";
  // A moved-from function is in an unspecified state, so the slot is cleared by hand before the
  // ticket is handed out.
  std::function<void(const std::string&)> release = std::move(heldTicket);
  heldTicket = nullptr;
  release(Ticket(gameId, gameName));
  // The ticket is there but the lobby is not reached yet: a second state in which repeated asks
  // must not start another attempt.
  for (int i = 0; i < 3; ++i) network->Connect();
  EXPECT_EQ(ticketsAsked, 3) << "a connecting attempt was stacked";
  holdTickets = false;
  ASSERT_TRUE(Until([&] { return game().InLobby(); }));

  OpenLobby();
  // The one player counted is the bystander in its room; the game itself is in the lobby and does
  // not count.
  ASSERT_TRUE(Until([&] {
    const auto text = ui.LabelText(std::string(kLobby) + "lblCountPlayers");
    return text && *text == "Playing: 1";
  }, 10.0f));
  EXPECT_EQ(ui.LabelText(std::string(kLobby) + "Region/lblRegion"), "Region: Europe");
  // The indicator shows the round trip in its colour.
  ASSERT_TRUE(Until([&] {
    const auto text = ui.LabelText(std::string(kLobby) + "ConnectionIndicator/lblPing");
    return text && text->ends_with(" ms");
  }, 10.0f));
}

TEST_F(OnlineLobby, TeamDeathmatchWidensItsWindowOpensARoomAndTheMasterPublishesTheMedian) {
  Level(10);
  TitleKeys::MatchUseSkill = true;
  StartOnline();
  ASSERT_EQ(MatchmakingManager::MatchmakingFactorLVL, 10);
  PlayTeamDeathmatchAlone();

  // Four joins with half-widths 3, 3, 4 and 5 went before the room was made.
  EXPECT_EQ(driver.logs().Count("MatchmakeForGame: ( C1 = 4 AND C2 > 7 AND C2 < 13 AND C3 = 0 )"), 2);
  // The half-width 4 around level 10 gives the open interval from 6 to 14, so levels 7 to 13
  // match.
  EXPECT_EQ(driver.logs().Count("MatchmakeForGame: ( C1 = 4 AND C2 > 6 AND C2 < 14 AND C3 = 0 )"), 1);
  EXPECT_EQ(driver.logs().Count("MatchmakeForGame: ( C1 = 4 AND C2 > 5 AND C2 < 15 AND C3 = 0 )"), 1);
  EXPECT_TRUE(game().IsMasterClient());
  // The new room carries a level from its creation, so that windowed searches find it.
  EXPECT_EQ(RoomInt(game(), "C2"), 10);
  EXPECT_EQ(RoomInt(game(), "C1"), 4);
  EXPECT_EQ(LevelManager::GetActiveScene(), MatchOptions::AsText(FindProperty(game().Room()->properties, "C0")));

  std::vector<services::rooms::RoomClient*> others;
  for (const auto& [id, level] : {std::pair{"beta", 11}, std::pair{"gamma", 12}}) {
    services::rooms::RoomClient& peer = Peer(id);
    services::rooms::RandomJoinRequest request;
    // Built by the same rules as the game's own search: levels 11 and 12 with a window around them
    // take in the room's 10.
    request.filter = MatchmakingRules::BuildLobbyFilter(Mode::TEAM_DEATHMATCH, level, 0, true);
    ASSERT_TRUE(peer.JoinRandomRoom(request));
    ASSERT_TRUE(Until([&] { return peer.InRoom(); })) << id << " found no room";
    EXPECT_EQ(peer.Room()->name, game().Room()->name);
    services::rooms::PropertyTable mine = peer.LocalPlayer()->properties;
    services::rooms::SetProperty(mine, "LVL", std::to_string(level));
    peer.SetPlayerProperties(peer.LocalActor(), mine);
    others.push_back(&peer);
  }
  // The call asks the master to count anew; the levels the two peers have just set then enter the
  // median.
  for (services::rooms::RoomClient* peer : others)
    peer->Rpc(NetworkManager::MANAGER_VIEW_ID, "CountScores", services::rooms::RpcTarget::MasterClient, {});
  // Read from the peers' side, so the value must have travelled through the room and not just be
  // known to the master.
  EXPECT_TRUE(Until([&] { return RoomInt(*others[0], "C2") == 11 && RoomInt(*others[1], "C2") == 11; }, 5.0f))
      << "the master did not publish the median of 10, 11 and 12";
  ASSERT_NE(NetworkManager::Instance(), nullptr);
  EXPECT_EQ(NetworkManager::Instance()->RoomPS, 11);

  // Nobody but the master writes the room: a peer's own write is refused by the service.
  services::rooms::PropertyTable forged = others[0]->Room()->properties;
  services::rooms::SetProperty(forged, "C2", std::int32_t{99});
  others[0]->SetRoomProperties(forged);
  // If the peer shows its own 99 for a moment, this waits until the room's value is back; the
  // extra second then gives a wrongly accepted write time to reach the game.
  ASSERT_TRUE(Until([&] { return RoomInt(*others[0], "C2") == 11; }, 5.0f));
  driver.Seconds(1.0f);
  EXPECT_EQ(RoomInt(game(), "C2"), 11);
}

TEST_F(OnlineLobby, ACustomRoomIsCreatedOnTheChosenMapFoundByItsIdAndJoinedFromTheList) {
  Level(12);
  StartOnline();
  OpenLobby();
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnCustomGames"));
  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntCustomGame/btnShowCreate"));
  // A fresh picker starts on its last entry; right steps on to the first.
  EXPECT_EQ(ui.LabelText(std::string(kCustom) + "cntCreateGame/mapChooser/lblItemName"), "Trailer Park");
  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntCreateGame/mapChooser/btnRight"));
  EXPECT_EQ(ui.LabelText(std::string(kCustom) + "cntCreateGame/mapChooser/lblItemName"), "Hospital");
  EXPECT_EQ(ui.LabelText(std::string(kCustom) + "cntCreateGame/gameModeChooser/lblItemName"), "TEAM DEATHMATCH");
  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntCreateGame/btnCreateGame"));
  ASSERT_TRUE(Until([&] { return ui.IsShown(std::string(kCustom) + "cntCreatedGame/lblGameID"); }));
  const std::string id = *ui.LabelText(std::string(kCustom) + "cntCreatedGame/lblGameID");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}"))) << id;
  // C3 = 1 marks a custom room. Matchmaking searches ask for C3 = 0, so strangers looking for a
  // quick match do not land in it.
  EXPECT_EQ(RoomInt(game(), "C3"), 1);
  EXPECT_TRUE(LevelManager::IsMainMenu()) << "the creator waits in the menu";

  services::rooms::RoomClient& friendly = Peer("friend");
  ASSERT_TRUE(friendly.JoinLobby());
  ASSERT_TRUE(Until([&] {
    for (const auto& room : friendly.RoomList())
      if (room.name == id) return MatchOptions::AsText(FindProperty(room.properties, "C0")) == "Hospital_1";
    return false;
  })) << "the custom room is not listed";
  ASSERT_TRUE(friendly.JoinRoom(id));
  ASSERT_TRUE(Until([&] { return friendly.InRoom(); }));

  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntCreatedGame/btnRejoinCreated"));
  EXPECT_TRUE(Until([&] { return LevelManager::GetActiveScene() == "Hospital_1"; }, 90.0f));
}

TEST_F(OnlineLobby, TheRoomListShowsOpenCustomRoomsAndAFindOfAnUnknownIdFailsWithoutAsking) {
  Level(12);
  services::rooms::RoomClient& host = Peer("host");
  auto custom = MatchOptions::GetRoomOptions("Motel_1", Mode::DEATHMATCH);
  services::rooms::SetProperty(custom.properties, "C3", std::int32_t{1});
  ASSERT_TRUE(host.CreateRoom("0a1b2c3d", custom));
  services::rooms::RoomClient& other = Peer("other");
  // This room lacks the custom mark and is there to show that the list leaves it out.
  ASSERT_TRUE(other.CreateRoom("", MatchOptions::GetRoomOptions("Motel_1", Mode::DEATHMATCH)));
  ASSERT_TRUE(Until([&] { return host.InRoom() && other.InRoom(); }));
  StartOnline();
  OpenLobby();
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnCustomGames"));
  UIMultiplayerLobby* panel = matchmaking->customGames.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Until([&] { return panel->roomItems.size() == 1; })) << "only the custom room is listed";
  engine::GameObject& row = panel->roomItems.front()->gameObject();
  EXPECT_EQ(row.transform().Find("lblRoomName")->gameObject().GetComponent<ui::UILabel>()->text(), "0a1b2c3d");
  EXPECT_EQ(row.transform().Find("lblPlayers")->gameObject().GetComponent<ui::UILabel>()->text(), "1/8");
  EXPECT_EQ(row.transform().Find("lblGameMode")->gameObject().GetComponent<ui::UILabel>()->text(), "DM");

  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntCustomGame/btnShowFind"));
  ASSERT_TRUE(ui.Type(std::string(kCustom) + "cntFindGame/inputGameID", "   "));
  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntFindGame/btnFindGame"));
  EXPECT_FALSE(popups->PopupNotice->gameObject().activeSelf()) << "blank ids do nothing";
  // Well formed but not in the list. The notice is checked right after the click with no wait, so
  // the answer comes from the rooms already known.
  ASSERT_TRUE(ui.Type(std::string(kCustom) + "cntFindGame/inputGameID", "ffffffff"));
  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntFindGame/btnFindGame"));
  EXPECT_TRUE(popups->PopupNotice->gameObject().activeSelf());
  EXPECT_FALSE(game().InRoom());

  popups->PopupNotice->gameObject().SetActive(false);
  // A listed id joins.
  ASSERT_TRUE(ui.Type(std::string(kCustom) + "cntFindGame/inputGameID", " 0a1b2c3d "));
  ASSERT_TRUE(ui.Click(std::string(kCustom) + "cntFindGame/btnFindGame"));
  // The spaces typed around the id were trimmed, or no room of that name would have been found.
  EXPECT_TRUE(Until([&] { return game().InRoom() && game().Room()->name == "0a1b2c3d"; }));
  EXPECT_TRUE(Until([&] { return LevelManager::GetActiveScene() == "Motel_1"; }, 90.0f));
}

TEST_F(OnlineLobby, ALockedModeIsRefusedBelowItsLevel) {
  Level(4);
  StartOnline();
  OpenLobby();
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnModeTeamSurvival"));
  EXPECT_TRUE(ui.IsShown(std::string(kLobby) + "btnModeTeamSurvival/sprLock"));
  EXPECT_EQ(ui.LabelText(std::string(kLobby) + "btnModeTeamSurvival/lblLvl"), "LVL 5");
  EXPECT_EQ(ui.LabelText(std::string(kLobby) + "btnModeCaptureTheFlag/lblLvl"), "LVL 10");
  EXPECT_FALSE(ui.IsShown(std::string(kLobby) + "btnModeDeathmatch/sprLock"));
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
  EXPECT_TRUE(popups->PopupNotice->gameObject().activeSelf());
  // The refusal comes before the search: not one filter was logged, so no request went out.
  EXPECT_EQ(driver.logs().Count("MatchmakeForGame:"), 0);
  driver.Seconds(1.0f);
  EXPECT_FALSE(game().InRoom());
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

TEST_F(OnlineLobby, ARoomWhoseMapIsNoMapOfTheGameIsRefusedAndTheQueueRunsOn) {
  Level(12);
  services::rooms::RoomClient& host = Peer("host");
  auto custom = MatchOptions::GetRoomOptions("Motel_1", MultiplayerGameMode::DEATHMATCH);
  // The map name comes from another player's room, so it has to be one of the game's own maps
  // before a scene is loaded by it; this one points outside the map names.
  services::rooms::SetProperty(custom.properties, "C0", std::string("../LoadMainScene"));
  services::rooms::SetProperty(custom.properties, "C3", std::int32_t{1});
  ASSERT_TRUE(host.CreateRoom("badc0ffe", custom));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  StartOnline();
  OpenLobby();
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnCustomGames"));
  // The row appears once the list has arrived, so the click itself is repeated until it succeeds.
  ASSERT_TRUE(Until([&] { return static_cast<bool>(ui.Click(std::string(kCustom) + "cntCustomGame/scrollRooms/grid/badc0ffe/btnJoin")); }));
  ASSERT_TRUE(Until([&] { return driver.logs().Contains("is not a map of the game"); }));
  // A dispatch left paused after the refusal would hold back all later messages, and the client
  // would never get to the lobby again.
  EXPECT_FALSE(game().IsDispatchPaused());
  EXPECT_TRUE(LevelManager::IsMainMenu());
  EXPECT_TRUE(popups->PopupNotice->gameObject().activeSelf());
  EXPECT_TRUE(Until([&] { return game().InLobby(); })) << "the refused room was not left";
}

TEST_F(OnlineLobby, RejoiningTheLastRoomChecksThatItIsStillOpen) {
  Level(12);
  services::rooms::RoomClient& host = Peer("host");
  ASSERT_TRUE(host.CreateRoom("0a1b2c3d", MatchOptions::GetRoomOptions("Motel_1", MultiplayerGameMode::DEATHMATCH)));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  // The room still exists and its host is in it, but it no longer takes players, so knowing its id
  // must not be enough.
  ASSERT_TRUE(host.SetRoomFlags(false, false));
  StartOnline();
  // Set by hand in place of a match played and left before.
  NetworkManager::LastRoomID = "0a1b2c3d";
  driver.Seconds(1.0f);
  services().rejoinLastRoom();
  // The notice shows without a wait, and the second that follows makes sure no join was under way
  // behind it.
  EXPECT_TRUE(popups->PopupNotice->gameObject().activeSelf());
  driver.Seconds(1.0f);
  EXPECT_FALSE(game().InRoom());
}

}  // namespace
}  // namespace online_test
