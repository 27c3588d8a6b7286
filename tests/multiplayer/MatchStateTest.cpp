/*
 * Checks the match state that other code asks for: what kind a mode is, which team a player's
 * properties name, and whether a mission session is current. The first two are static lookups that
 * need no scene. The last test builds a controller and an avatar, because the avatar's death
 * depends on the session's game type, and the session lasts only as long as the controller.
 */
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "missions/GameManager.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/player/RemotePlayer.h"
#include "player/manager/MissionSession.h"

#include <gtest/gtest.h>

namespace {

using Mode = MultiplayerGameMode;

TEST(MatchState, ModeTests) {
  struct Case {
    Mode mode;
    bool team, zombies;
  };
  // Team and zombie are independent answers, and a mode can be both. ZOMBIES_VS_HUMANS is a team
  // mode but not a zombie mode, whatever its name suggests.
  const Case cases[] = {
      {Mode::SURVIVAL_COOP_PVE, false, true},  {Mode::TEAM_SURVIVAL_PVE_PVP, true, true},
      {Mode::DEATHMATCH, false, false},        {Mode::ZOMBIES_VS_HUMANS, true, false},
      {Mode::TEAM_DEATHMATCH, true, false},    {Mode::CAPTURE_THE_FLAG, true, false},
      {Mode::CAPTURE_SUPPLIES, true, true},    {Mode::CORE_SURVIVAL, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameManager::IsTeamGameMode(c.mode), c.team) << static_cast<int>(c.mode);
    EXPECT_EQ(GameManager::IsZombieGameMode(c.mode), c.zombies) << static_cast<int>(c.mode);
  }
}

TEST(MatchState, TeamFromThePlayersProperty) {
  const auto member = [](services::rooms::PropertyTable table) {
    services::rooms::RoomMember m;
    m.properties = std::move(table);
    return m;
  };
  EXPECT_EQ(MatchOptions::GetTeam(member({})), 0);
  EXPECT_EQ(MatchOptions::GetTeam(member({{"PT", std::int32_t{2}}})), 2);
  // 300 does not fit in a byte; cut down to one it would be 44. The answer is 0, the same as for
  // no team.
  EXPECT_EQ(MatchOptions::GetTeam(member({{"PT", std::int32_t{300}}})), 0);
}

TEST(MatchState, TheAvatarsDeathActsOnlyInNetworkGamesAndTheControllerRegistersWhileItLives) {
  engine::TestDriver driver;
  engine::GameObject& managers = engine::GameObject::Create("SceneManager");
  GameManager& game = managers.AddComponent<GameManager>();
  EXPECT_EQ(MissionSession::Current(), &game);
  EXPECT_FALSE(MissionSession::IsNetworkGame());

  engine::GameObject& player = engine::GameObject::Create("Player");
  RemotePlayer& avatar = player.AddComponent<RemotePlayer>();
  avatar.IsReady = true;
  avatar.Die();
  EXPECT_FALSE(avatar.IsDead) << "a solo mission leaves the avatar alone";

  game.CurrentGameTypeValue = GameType::NETWORK;
  int sent = 0;
  // The comparison adds 1 for each "Die" sent. The total stays 1 after the direct Die() call, so
  // that call does not send again.
  avatar.sendToAll = [&](const std::string& method) { sent += method == "Die"; };
  avatar.SendDie();
  avatar.Die();
  EXPECT_TRUE(avatar.IsDead);
  EXPECT_FALSE(avatar.IsReady);
  EXPECT_EQ(sent, 1);

  engine::Destroy(managers);
  // The frame lets the destruction take effect before the session is read.
  driver.Frames(1);
  EXPECT_EQ(MissionSession::Current(), nullptr);
}

}  // namespace
