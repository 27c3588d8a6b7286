/*
 * Fires the real weapon shot code at a zombie and at a barrel and checks the health each loses.
 * ShootAt builds the shot from two points and a damage value, and the collider it meets decides
 * what that damage becomes.
 */
#include "tests/missions/MissionFixture.h"

#include "engine/Log.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/zombies/AIZombie.h"
#include "player/weapons/WeaponShot.h"

#include <gtest/gtest.h>

#include <string>

namespace mission_testing {
namespace {

// The local player's shots reach the zombies' body parts and the barrels through the receiver
// each of them carries, as the weapon finds it on the collider it hit.
struct WeaponHits : MissionFixture {
  engine::LogCapture logs;

  WeaponHits() {
    Floor();
    // Stands well off the line of fire, which runs along x = 0 from z = -8.
    Player({12, 0, -12});
    EnemyRegistry::Current().Init();
  }

  static WeaponShot::Result ShootAt(const engine::Vector3& from, const engine::Vector3& at, int damage) {
    WeaponShot::Context ctx;
    ctx.origin = from;
    ctx.frame = engine::LookRotation(engine::Normalized(at - from));
    ctx.damage = damage;
    ctx.bulletMask = WeaponRules::ShotMask();
    // No spread and a constant random source make each shot go exactly where it is aimed.
    ctx.aim.shotSpread = 0;
    ctx.random = [] { return 0.5f; };
    return WeaponShot::Fire(ctx);
  }
};

TEST_F(WeaponHits, AShotAtTheHeadHurtsTheZombieAndASecondKillsIt) {
  engine::GameObject* object = engine::Instantiate("RottenNetwork", {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
  ASSERT_NE(object, nullptr);
  AIZombie& zombie = *object->GetComponent<AIZombie>();
  zombie.Init();
  zombie.SetStats(100, 10, 0, 0, 3, false);
  driver.Frames(2);
  const engine::Vector3 head = zombie.transform().Find("Head")->position();

  // 20 x 3 takes 60 of 100 and leaves 40, so a second headshot is enough to kill.
  EXPECT_GE(ShootAt({0, head.y, -8}, head, 20).hits, 1);
  EXPECT_FLOAT_EQ(zombie.currentHealth, 40) << "a headshot counts three times";
  ShootAt({0, head.y, -8}, head, 20);
  EXPECT_TRUE(zombie.IsDead);
  EXPECT_EQ(killed, 1);
}

TEST_F(WeaponHits, ShotsAtABarrelTakeItsHealthUntilItGoesOff) {
  TitleKeys::CachedBarrelHP = 0;
  ExplodingObject& barrel =
      *engine::Instantiate("ExplodingBarrelNew", {0, 0, 0}, engine::Quaternion(1, 0, 0, 0))->GetComponent<ExplodingObject>();
  driver.Frames(1);
  ShootAt({0, 0.2f, -8}, {0, 0.2f, 0}, 50);
  EXPECT_FLOAT_EQ(barrel.Health, 175);
  // Five more shots bring 175 down to 50 and the sixth sets the barrel off; the limit of 8 only
  // stops an endless loop.
  for (int i = 0; i < 8 && !barrel.detonated; ++i) ShootAt({0, 0.2f, -8}, {0, 0.2f, 0}, 50);
  EXPECT_TRUE(barrel.detonated);
}

}  // namespace
}  // namespace mission_testing
