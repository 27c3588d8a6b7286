/*
 * Runs spawn points in a simulated scene and counts the zombies that reach the registry. Each test
 * places a player, usually hides the point behind a wall, calls Init on the point and lets the
 * driver run for some seconds. The points share one registry, whose queue, live list and
 * IsSpawning flag decide whether an attempt gives a zombie. Quest and player state are changed
 * while points run, to show which conditions are read again at later attempts.
 */
#include "tests/missions/MissionFixture.h"

#include "engine/Log.h"
#include "missions/zombies/AIZombie.h"
#include "missions/waves/EnemySpawnPoint.h"

#include <gtest/gtest.h>

namespace mission_testing {
namespace {

struct SpawnPoints : MissionFixture {
  engine::LogCapture logs;
  EnemyRegistry& registry = EnemyRegistry::Current();

  // The quest's entries must be set before Init, which fills the queue from them. Neither entry is
  // a boss, so boss timing does not disturb the counts.
  SpawnPoints() {
    Floor(200);
    quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::ROTTEN, false), Entry(ZombieType::MECHANIC, false)};
    registry.Init();
  }

  // Sets the delay and the once-only flag before the test calls Init on the returned point.
  EnemySpawnPoint& Point(const engine::Vector3& at, float delay = 1.0f, bool once = false) {
    engine::GameObject& object = engine::GameObject::Create("SpawnPoint");
    object.transform().SetPosition(at);
    EnemySpawnPoint& point = object.AddComponent<EnemySpawnPoint>();
    point.Delay = delay;
    point.SpawnOnceOnStart = once;
    return point;
  }

  // A wall between the point and the player hides the point.
  void Blind(float x) { Box("Blind", {x, 2, 0}, {0.5f, 6, 6}); }
};

TEST_F(SpawnPoints, APointSpawnsOnlyOutOfSightBetween5And60) {
  const struct {
    float distance;
    bool hidden;
    bool spawns;
  } cases[] = {{4.0f, true, false}, {5.5f, true, true}, {30.0f, false, false}, {59.0f, true, true}, {61.0f, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    engine::GameObject& holder = engine::GameObject::Create("Case");
    Player({c.distance, 0, 0});
    // The wall hangs under the holder, so destroying the holder clears it away before the next
    // distance is tried.
    if (c.hidden) Box("Blind", {c.distance * 0.5f, 2, 0}, {0.3f, 6, 6}).transform().SetParent(&holder.transform());
    EnemySpawnPoint& point = Point({0, 0, 0});
    point.Init();
    driver.Seconds(3.5f);
    EXPECT_EQ(registry.LiveEnemies() > 0, c.spawns);
    for (const auto& z : registry.EnemiesList)
      if (z) engine::Destroy(z->gameObject());
    engine::Destroy(point.gameObject());
    engine::Destroy(holder);
    engine::Destroy(*player);
    driver.Frames(2);
    // The flag is shared by all points, and this one may have been destroyed in the middle of a
    // spawn. Left set, it would block the next case.
    registry.IsSpawning = false;
  }
}

TEST_F(SpawnPoints, OnePointSpawnsAtATimeAndTheLimitHalvesOnEasy) {
  Player({20, 0, 0});
  Blind(10);
  EnemySpawnPoint& a = Point({0, 0, 2}, 1.0f);
  EnemySpawnPoint& b = Point({0, 0, -2}, 1.0f);
  a.Init();
  b.Init();
  driver.Seconds(1.2f);
  EXPECT_EQ(registry.LiveEnemies(), 1) << "the second point's attempt was dropped";
  driver.Seconds(2.0f);
  EXPECT_EQ(registry.LiveEnemies(), 2) << "once the first is placed, a later attempt spawns";

  // Only the quest changes, without another Init, so the limit must follow the current difficulty:
  // 9 / 2 gives 4 in whole numbers, and MEDIUM later allows the full 9.
  quest.difficulty = Difficulty::EASY;
  driver.Seconds(20.0f);
  EXPECT_EQ(registry.LiveEnemies(), 4) << "\"max_enemies\" 9 halves to 4 on EASY";
  quest.difficulty = Difficulty::MEDIUM;
  driver.Seconds(20.0f);
  EXPECT_EQ(registry.LiveEnemies(), 9);
}

TEST_F(SpawnPoints, NoAttemptsAfterDeathOrTheEndAndKillQuestsStopInTime) {
  Player({20, 0, 0});
  Blind(10);
  quest.killAmount = true;
  quest.ToKill = 5;
  quest.Killed = 2;
  EnemySpawnPoint& point = Point({0, 0, 0}, 0.5f);
  point.Init();
  driver.Seconds(15.0f);
  EXPECT_EQ(registry.LiveEnemies(), 3) << "three alive cover the three kills still needed";
  // Five kills are needed again and three zombies no longer cover them, so from here only the
  // player's death can hold spawning back.
  quest.Killed = 0;
  playerDead = true;
  driver.Seconds(5.0f);
  EXPECT_EQ(registry.LiveEnemies(), 3);
  // The player lives again, which leaves the ended mission as the one reason for no new zombie.
  playerDead = false;
  ended = true;
  driver.Seconds(5.0f);
  EXPECT_EQ(registry.LiveEnemies(), 3);
}

TEST_F(SpawnPoints, AFailedLoadDoesNotStopTheOtherPoints) {
  Player({20, 0, 0});
  Blind(10);
  quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::PARASITE, false)};
  registry.GenerateSpawnQueue();
  EnemySpawnPoint& point = Point({0, 0, 0}, 1.0f);
  point.Init();
  // With a delay of one second, 3.5 seconds leave room for about three attempts, and at least two
  // must have reached the failing load.
  driver.Seconds(3.5f);
  EXPECT_EQ(registry.LiveEnemies(), 0);
  EXPECT_GE(logs.Count("GetZombiePrefabFromResources: ret is nul - enemy type: PARASITE"), 2) << "it keeps trying";
  // The same point goes on without a second Init and picks up the rebuilt queue at its next
  // attempt.
  quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::ROTTEN, false)};
  registry.GenerateSpawnQueue();
  driver.Seconds(1.5f);
  EXPECT_EQ(registry.LiveEnemies(), 1);
}

TEST_F(SpawnPoints, AOnceOnlyPointSpawnsAfterOneSecondAndIsGoneFourSecondsLater) {
  Player({2, 0, 0});  // too close and in sight: a once-only point does not care
  EnemySpawnPoint& point = Point({0, 0, 0}, 1.0f, true);
  // The Ref turns false once the object is destroyed, so it can be tested after the point is gone,
  // when a plain reference could not be used.
  engine::Ref<engine::GameObject> object(point.gameObject());
  point.Init();
  driver.Seconds(0.9f);
  EXPECT_EQ(registry.LiveEnemies(), 0);
  driver.Seconds(0.3f);
  EXPECT_EQ(registry.LiveEnemies(), 1);
  EXPECT_FALSE(registry.IsSpawning);
  // The steps add up to 0.9 + 0.3 + 3.8 = 5.0 seconds, with the object still there; 0.4 more and
  // it must be gone.
  driver.Seconds(3.8f);
  EXPECT_TRUE(object);
  driver.Seconds(0.4f);
  EXPECT_FALSE(object);
}

TEST_F(SpawnPoints, ABossEntryMakesABossThatHoldsBackTheNext) {
  Player({20, 0, 0});
  Blind(10);
  quest.difficulty = Difficulty::HARD;
  quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::ROTTEN, true)};  // a template without the flag
  registry.Init();
  // The boss clock has to run past HARD's wait after Init, or the first draw would not choose the
  // boss entry.
  Advance(100);
  EnemySpawnPoint& point = Point({0, 0, 0}, 1.0f);
  point.Init();
  driver.Seconds(1.5f);
  ASSERT_EQ(registry.LiveEnemies(), 1);
  // The flag on the live zombie must come from the queue entry, since the template does not carry
  // it.
  EXPECT_TRUE(registry.EnemiesList.front()->IsBoss);
  EXPECT_EQ(registry.GetActiveBosses(), 1);
}

}  // namespace
}  // namespace mission_testing
