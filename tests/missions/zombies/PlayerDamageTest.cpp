/*
 * Drives one zombie attack from start to finish: the zombie walks up to a first-person player, and
 * its hit must come off FPSPlayer's health through the mission hooks. The player is built before
 * GameManager::Init, and the hooks name its transform as the player straight after. Setting the
 * pause flag must then stop further damage.
 */
#include "tests/missions/MissionFixture.h"

#include "missions/zombies/AIZombie.h"
#include "missions/GameManager.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/PlayerManager.h"

#include <gtest/gtest.h>

namespace mission_testing {
namespace {

// The zombie's attack reaches the first-person body through the mission controller's hooks.
TEST_F(MissionFixture, AZombieHurtsTheFirstPersonBodyThroughApplyDamage) {
  Floor();
  engine::GameObject& body = engine::GameObject::Create("Player");
  body.transform().SetPosition({6, 0, 0});
  FPSPlayer& fps = body.AddComponent<FPSPlayer>();
  PlayerManager& manager = body.AddComponent<PlayerManager>();
  manager.fpsPlayer = &fps;
  engine::GameObject& controller = engine::GameObject::Create("GameManager");
  GameManager& game = controller.AddComponent<GameManager>();
  game.Init();
  EXPECT_EQ(MissionHooks::Current().Player(), &body.transform());

  engine::GameObject* object = engine::Instantiate("TrunmorNetwork", {-6, 0, 0}, engine::Quaternion(1, 0, 0, 0));
  ASSERT_NE(object, nullptr);
  AIZombie& zombie = *object->GetComponent<AIZombie>();
  zombie.Init();
  // The second number is the damage, 12, which the loss of health must match. RunUntil stops once
  // health falls, so the difference holds a single hit.
  zombie.SetStats(500, 12, 2, 0, 3, false);
  const float before = fps.GetHealth();
  ASSERT_TRUE(driver.RunUntil([&] { return fps.GetHealth() < before; }, 30.0f));
  EXPECT_NEAR(before - fps.GetHealth(), 12.0f, 0.01f);

  game.IsPausedFlag = true;
  const float paused = fps.GetHealth();
  driver.Seconds(3.0f);
  EXPECT_FLOAT_EQ(fps.GetHealth(), paused) << "no attack lands while the mission is paused";
}

}  // namespace
}  // namespace mission_testing
