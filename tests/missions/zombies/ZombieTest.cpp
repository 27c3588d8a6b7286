/*
 * Runs zombies built from the game's templates against a plain player and reads the outcome from
 * the fixture's counters: hits and damage on the player, scores, kills and quest steps. Spawn sets
 * a zombie's stats, Shoot sends a ray hit into a named bone's BodyDamage, and the driver advances
 * the frames in between. One test assembles its zombie by hand instead, to step the attack
 * animation at chosen frame rates.
 */
#include "tests/missions/MissionFixture.h"

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/PhysicsTypes.h"
#include "missions/zombies/AIZombie.h"
#include "missions/zombies/BodyDamage.h"
#include "missions/zombies/BodyParts.h"
#include "missions/zombies/RemoteAIController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mission_testing {
namespace {

struct Zombies : MissionFixture {
  engine::LogCapture logs;

  // Headshot comes before pause here but after it in SetStats, so the two change places in the
  // call below.
  AIZombie& Spawn(std::string_view templateName, const engine::Vector3& at, float health = 100, float damage = 10,
                  float speed = 2, float headshot = 3, float pause = 0) {
    engine::GameObject* object = engine::Instantiate(templateName, at, engine::Quaternion(1, 0, 0, 0));
    EXPECT_NE(object, nullptr);
    AIZombie& zombie = *object->GetComponent<AIZombie>();
    zombie.Init();
    zombie.SetStats(health, damage, speed, pause, headshot, false);
    return zombie;
  }

  // The template must have a child of this name with a Collider on it, since each lookup is
  // dereferenced directly.
  static engine::Collider& Part(AIZombie& zombie, std::string_view bone) {
    return *zombie.transform().Find(bone)->gameObject().GetComponent<engine::Collider>();
  }

  static void Shoot(AIZombie& zombie, std::string_view bone, float damage) {
    engine::RaycastHit hit;
    hit.collider = &Part(zombie, bone);
    hit.collider->GetComponent<BodyDamage>()->ApplyDamage(damage, {0, 0, 1}, {0, 1.6f, -10}, hit);
  }
};

TEST_F(Zombies, AZombieWalksAroundAWallToThePlayerAndHurtsItWithItsAttacks) {
  Floor();
  Box("Wall", {0, 1, 0}, {1, 2, 10});
  Player({8, 0, 0});
  AIZombie& zombie = Spawn("RottenNetwork", {-8, 0, 0});
  engine::Transform& body = zombie.transform();
  bool throughWall = false;
  const bool reached = driver.RunUntil(
      [&] {
        const engine::Vector3 p = body.position();
        // The wall spans 0.5 m either side of x = 0 and 5 m either side of z = 0. The band tested
        // is wider in x, to catch a body pushing into the wall, and 0.2 m shorter in z, so that
        // cutting close round a corner is not counted as going through.
        if (std::fabs(p.x) < 0.8f && std::fabs(p.z) < 4.8f) throughWall = true;
        return playerHits > 0;
      },
      40.0f);
  ASSERT_TRUE(reached) << "at " << body.position().x << ", " << body.position().z;
  EXPECT_FALSE(throughWall);
  EXPECT_LT(engine::Distance(body.position(), player->transform().position()), zombie.attackDistance);
  EXPECT_FLOAT_EQ(playerDamage, 10.0f * playerHits) << "each hit deals the zombie's damage";

  // It keeps attacking: about one hit per attack, never a burst of them.
  const int before = playerHits;
  driver.Seconds(5.0f);
  // Three to six hits in 5 s means one attack every 0.8 to 1.7 s or so.
  EXPECT_GE(playerHits - before, 3);
  EXPECT_LE(playerHits - before, 6);
}

TEST_F(Zombies, TheZombieTargetsTheLocalPlayerAndItsLoopEndsAtAFailedEnd) {
  Floor();
  Player({6, 0, 0});
  AIZombie& zombie = Spawn("MechanicNetwork", {-6, 0, 0});
  driver.Frames(2);
  ASSERT_NE(zombie.RemoteAI(), nullptr);
  EXPECT_EQ(zombie.RemoteAI()->target.Get(), &player->transform());
  zombie.StopDistance();
  driver.Frames(3);
  EXPECT_FALSE(zombie.timerExecute);
}

// The attack's swoosh and hit land once per attack at any frame rate.
TEST_F(Zombies, HitsPerAttackDoNotDependOnTheFrameRate) {
  Player({0, 0, 1});
  for (const float fps : {7.0f, 30.0f, 60.0f, 144.0f, 240.0f, 1000.0f}) {
    SCOPED_TRACE(fps);
    engine::GameObject& object = engine::GameObject::Create("Attacker");
    auto& animator = object.AddComponent<engine::Animator>(engine::AnimatorController::Find("ZombieController"));
    // This object has no template and Init is not called, so the animator, hashes, damage, target
    // and range flag that an attack needs are set by hand.
    AIZombie& zombie = object.AddComponent<AIZombie>();
    zombie.animator = &animator;
    zombie.hash_animate = engine::Animator::StringToHash(AIZombie::ANIMATE);
    zombie.hash_animate_int = engine::Animator::StringToHash(AIZombie::ANIMATE_INT);
    zombie.damage = 10;
    zombie.wasInit = true;
    zombie.playerTransform = &player->transform();
    zombie.WithinAttackRange = true;
    animator.SetEnabled(false);  // advanced by hand below
    playerHits = 0;
    zombie.ExecuteAnimation(AIZombie::ATTACK_SWIPE_LEFT);
    const float dt = 1.0f / fps;
    // At 7 fps a step is about 0.14 s and can jump right over the moment of the hit; at 1000 fps
    // it is 0.001 s and many steps fall close around it. Both must give one hit.
    for (float t = 0; t < 1.2f; t += dt) animator.Advance(dt);
    EXPECT_EQ(playerHits, 1);
    engine::DestroyImmediate(object);
  }
}

TEST_F(Zombies, HeadshotsMultiplyAndTheKillIsBookedOnceAsARagdollThatGoesLater) {
  Floor();
  Player({0, 0, -10});
  AIZombie& zombie = Spawn("DoctorHalvekNetwork", {0, 0, 0}, 100, 10, 0, 3);
  // This reference turns false when the object is destroyed, so it can be asked at the end, when
  // zombie itself may no longer be used.
  engine::Ref<engine::GameObject> object(zombie.gameObject());
  BodyParts& body = *zombie.GetComponent<BodyParts>();
  driver.Frames(1);

  // The health runs 100 - 24 = 76 as 24.9 loses its fraction, then 76 - 3 * 25 = 1, and the second
  // headshot's 75 stops at 0 instead of going below it.
  Shoot(zombie, "Spine", 24.9f);
  EXPECT_FLOAT_EQ(zombie.currentHealth, 76) << "a ray's damage counts as a whole number";
  Shoot(zombie, "Head", 25);
  EXPECT_FLOAT_EQ(zombie.currentHealth, 1) << "three times on the head";
  EXPECT_FALSE(zombie.IsDead);
  Shoot(zombie, "Head", 25);
  EXPECT_FLOAT_EQ(zombie.currentHealth, 0);
  ASSERT_TRUE(zombie.IsDead);

  // The killing headshot counts, and the kill once.
  const auto count = [&](MissionHooks::Score s) { return std::count(scores.begin(), scores.end(), s); };
  EXPECT_EQ(count(MissionHooks::Score::HEADSHOT), 2);
  EXPECT_EQ(count(MissionHooks::Score::ZOMBIE_KILL), 1);
  EXPECT_EQ(killed, 1);
  zombie.Die();
  Shoot(zombie, "Spine", 50);
  EXPECT_EQ(count(MissionHooks::Score::ZOMBIE_KILL), 1) << "a dead zombie dies once";
  EXPECT_EQ(EnemyRegistry::Current().LiveEnemies(), 0);

  // A ragdoll: its bodies are simulated and solid, the root's motor parts are gone.
  for (const auto& rb : body.Rigidbodies) {
    ASSERT_TRUE(rb);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(rb->gameObject().GetComponent<engine::Collider>()->isTrigger());
  }
  driver.Frames(1);
  EXPECT_EQ(object->GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(object->GetComponent<engine::CapsuleCollider>(), nullptr);
  EXPECT_GE(body.despawnDelay, 2.0f);
  EXPECT_LE(body.despawnDelay, 5.0f);
  driver.Seconds(1.9f);
  EXPECT_TRUE(object) << "the body stays at least 2 s";
  // 1.9 s and 3.3 s add up to 5.2 s, just past the longest delay, while the check before fell just
  // short of the shortest.
  driver.Seconds(3.3f);
  EXPECT_FALSE(object) << "and is gone after at most 5 s";
}

TEST_F(Zombies, KillsAfterTheGameEndedAreNotCounted) {
  Floor();
  Player({0, 0, -10});
  AIZombie& zombie = Spawn("BurnVictimNetwork", {0, 0, 0}, 30);
  driver.Frames(1);
  ended = true;
  // 50 damage against 30 health still kills; what the ended game holds back is the score, the kill
  // and the quest step.
  zombie.ApplyDamage(50.0f, {0, 0, 1}, {0, 1, -10}, false);
  EXPECT_TRUE(zombie.IsDead);
  EXPECT_TRUE(scores.empty());
  EXPECT_EQ(killed, 0);
  EXPECT_EQ(questSteps, 0);
}

TEST_F(Zombies, AFirstShotKillBurstsTheHeadAndNegativeStatsAreTakenAsTheirSize) {
  Floor();
  Player({0, 0, -10});
  // Health, damage and speed lose their minus sign, but the pause of -1 must keep it.
  AIZombie& zombie = Spawn("VexineNetwork", {0, 0, 0}, -20, -7, -1.5f, 3, -1);
  EXPECT_FLOAT_EQ(zombie.maxHealth, 20);
  EXPECT_FLOAT_EQ(zombie.damage, 7);
  EXPECT_FLOAT_EQ(zombie.moveSpeed, 1.5f);
  EXPECT_FLOAT_EQ(zombie.pauseDelay, -1);
  Shoot(zombie, "Spine", 40);
  EXPECT_TRUE(zombie.IsDead);
  EXPECT_TRUE(zombie.CanExplode) << "killed by its first hit";
}

TEST_F(Zombies, ABossDealsBossScoresAndAttacksFromFurther) {
  Floor();
  Player({0, 0, -5});
  AIZombie& boss = Spawn("GorvashNetwork", {0, 0, 0}, 100);
  EXPECT_TRUE(boss.IsBoss);
  driver.Frames(1);
  EXPECT_TRUE(boss.WithinAttackRange) << "5 m is inside a boss's 6 m";
  // Two hits of 60 use up the boss's 100 health, so the second one scores both as damage and as
  // the kill.
  Shoot(boss, "Spine", 60);
  Shoot(boss, "Spine", 60);
  const auto count = [&](MissionHooks::Score s) { return std::count(scores.begin(), scores.end(), s); };
  EXPECT_EQ(count(MissionHooks::Score::BOSS_DAMAGE), 2);
  EXPECT_EQ(count(MissionHooks::Score::BOSS_KILL), 1);
}

}  // namespace
}  // namespace mission_testing
