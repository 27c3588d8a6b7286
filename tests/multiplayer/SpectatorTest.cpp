#include "tests/multiplayer/FlagScenario.h"

#include "core/player/UserInfo.h"
#include "engine/Camera.h"
#include "missions/LevelManager.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/hud/SpectateCameraRig.h"
#include "multiplayer/hud/UISpectator.h"
#include "player/manager/PlayerManager.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace online_test {
namespace {

class Spectator : public FlagScenario {
 protected:
  UISpectator& View() { return *UISpectator::Instance(); }
  bool Overhead() {
    const engine::Camera* camera = engine::FindObjectOfType<LevelManager>()->spectateCam.Get();
    return View().Mode == SpectateMode::Overhead && camera && camera->enabled() && View().levelCameraListener;
  }
  bool RespawnOffered() { return View().btnRespawn->activeSelf(); }
};

TEST_F(Spectator, FollowsALivingKillerUntilHisObjectGoesThenLooksFromAbove) {
  PlayCaptureTheFlagAlone();
  Player& beta = Joiner("beta", kBlue);
  RemotePlayer& killer = ReplicaOf(beta);
  killer.countryIcon = "de";
  killer.LVL = 7;
  killer.Health = 83.7f;
  NetworkManager::Instance()->RefreshPlayerList();

  View().SpectatePlayer(&killer);
  EXPECT_TRUE(View().IsSpectating);
  EXPECT_EQ(View().Mode, SpectateMode::Player);
  EXPECT_TRUE(View().container->activeSelf());
  EXPECT_EQ(View().playerName->text(), "nick-beta");
  EXPECT_EQ(View().lblHealth->text(), "83");
  EXPECT_EQ(View().lblPlayerLVL->text(), "LVL 7");
  EXPECT_EQ(View().textCountryFlag->spriteName(), "de");
  SpectateCameraRig& rig = *View().spectateCam;
  EXPECT_TRUE(rig.gameObject().activeSelf());
  EXPECT_TRUE(rig.audioListener);
  EXPECT_EQ(rig.Target(), &killer.gameObject());
  driver.Seconds(0.9f);
  EXPECT_FALSE(RespawnOffered());
  driver.Seconds(0.2f);
  EXPECT_TRUE(RespawnOffered());
  EXPECT_EQ(View().lblPrice->text(), "1");

  // His death keeps the camera on his body.
  killer.IsDead = true;
  driver.Seconds(1.5f);
  EXPECT_EQ(View().Mode, SpectateMode::Player);
  EXPECT_EQ(rig.Target(), &killer.gameObject());

  // He leaves: the next check finds the object gone, and the view from above follows a second later.
  engine::Destroy(killer.gameObject());
  driver.Seconds(0.95f);
  EXPECT_FALSE(Overhead());
  driver.Seconds(0.55f);
  EXPECT_TRUE(Overhead());

  View().StopSpectating();
  EXPECT_FALSE(View().IsSpectating);
  EXPECT_FALSE(rig.gameObject().activeSelf());
  EXPECT_FALSE(View().container->activeSelf());
  EXPECT_FALSE(RespawnOffered());
  EXPECT_FALSE(View().levelCameraListener);
}

TEST_F(Spectator, WithNobodyToFollowTheLevelCameraComesAfterASecondAndTheRespawnAfterTwo) {
  PlayCaptureTheFlagAlone();
  View().SpectatePlayer(nullptr);
  EXPECT_TRUE(View().IsSpectating);
  EXPECT_FALSE(View().container->activeSelf());
  driver.Seconds(0.9f);
  EXPECT_FALSE(Overhead());
  driver.Seconds(0.2f);
  EXPECT_TRUE(Overhead());

  // Back in the fight before the offer came, and down again at once, alone in the room, where
  // even a named player leads to the view from above: the last life's offer does not show.
  View().StopSpectating();
  EXPECT_FALSE(Overhead());
  View().SpectatePlayer(LocalAvatar());
  driver.Seconds(0.9f);
  EXPECT_FALSE(RespawnOffered());
  EXPECT_FALSE(Overhead());
  driver.Seconds(0.2f);
  EXPECT_TRUE(Overhead());
  driver.Seconds(0.7f);
  EXPECT_FALSE(RespawnOffered());
  driver.Seconds(0.3f);
  EXPECT_TRUE(RespawnOffered());
}

TEST_F(Spectator, AnEarlyRespawnCostsOneGoldAndIsRefusedWhenShort) {
  PlayCaptureTheFlagAlone();
  NetworkManager& network = *NetworkManager::Instance();
  // The networked player's set-up brings the first-person player up with its profile.
  network.InitializeAndEnableComponents();
  UserInfo& profile = *network.playerMan->CurrentPlayer;
  int respawns = 0;
  NetworkTimer& timer = *network.GetRespawnTimer();
  timer.OnNetworkTimerFinished.Add(this, [&](TimerType type) { respawns += type == TimerType::RESPAWN; });
  network.StartTimer(TimerType::RESPAWN);
  View().SpectatePlayer(nullptr);
  ASSERT_TRUE(Until([&] { return RespawnOffered(); }, 3.0f));

  profile.Geld = 0;
  ASSERT_TRUE(ui.Click("btnRespawn"));
  driver.Seconds(1.5f);
  EXPECT_TRUE(RespawnOffered()) << "the button went without the gold";
  EXPECT_EQ(respawns, 0);
  EXPECT_TRUE(timer.IsRunning());

  profile.Geld = 1;
  ASSERT_TRUE(ui.Click("btnRespawn"));
  EXPECT_FALSE(RespawnOffered());
  EXPECT_EQ(profile.Geld.value(), 0);
  EXPECT_EQ(SaveManager::GetInt(SaveManager::SaveSettings::GOLD, -1), 0);
  EXPECT_FALSE(timer.IsRunning());
  driver.Seconds(0.9f);
  EXPECT_EQ(respawns, 0);
  driver.Seconds(0.2f);
  EXPECT_EQ(respawns, 1);
  // The stopped timer does not end a second time.
  driver.Seconds(8.0f);
  EXPECT_EQ(respawns, 1);
  timer.OnNetworkTimerFinished.Remove(this);
}

}  // namespace
}  // namespace online_test
