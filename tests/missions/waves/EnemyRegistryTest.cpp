/*
 * Exercises the enemy registry on its own: filling its spawn queue from the quest, timing bosses,
 * tracking live zombies, limiting kill quests and rolling cash loot. Tests change the fixture's
 * quest and then call Init or GenerateSpawnQueue, because the queue holds copies of the quest's
 * entries. Boss timing is checked by moving the clock with Advance and then drawing from the
 * queue, while destruction and spawning are given real frames through the driver.
 */
#include "tests/missions/MissionFixture.h"

#include "engine/Log.h"
#include "missions/zombies/AIZombie.h"
#include "missions/waves/EnemySpawnPoint.h"

#include <gtest/gtest.h>

namespace mission_testing {
namespace {

// The MissionFixture base is built before these members, so its setup has run by the time
// Current() is asked for the registry.
struct Registry : MissionFixture {
  engine::LogCapture logs;
  EnemyRegistry& registry = EnemyRegistry::Current();

  // The zombie is only created here; a test must still pass it to AddEnemy. The object's name is
  // built before the id is moved from, so that order must stay.
  AIZombie& Zombie(std::string id, bool boss = false) {
    engine::GameObject& object = engine::GameObject::Create("Z" + id);
    AIZombie& zombie = object.AddComponent<AIZombie>();
    zombie.ID = std::move(id);
    zombie.IsBoss = boss;
    return zombie;
  }

  // How many of n draws are bosses.
  int Bosses(int n) {
    // Counting is not free of effects: a draw that decides on a boss restarts the boss clock. An
    // empty draw counts as no boss.
    int bosses = 0;
    for (int i = 0; i < n; ++i) {
      const auto action = registry.GetNextEnemyFromQueue();
      if (action && action->IsBoss) ++bosses;
    }
    return bosses;
  }
};

TEST_F(Registry, QueueCopiesTheQuestWithTheHeadshotBoostAndPause) {
  registry.Init();
  ASSERT_EQ(registry.SpawnQueue.size(), 2u);
  for (const SpawnAction& a : registry.SpawnQueue) {
    EXPECT_FLOAT_EQ(a.HeadshotBoost, 2.5f);
    EXPECT_FLOAT_EQ(a.PauseFor, 2.0f);
  }
  // Entries already queued keep their old boost, so the queue is generated again before the new
  // value can show.
  TitleKeys::CachedHeadshotBoost = 0.5f;
  registry.GenerateSpawnQueue();
  EXPECT_FLOAT_EQ(registry.SpawnQueue.front().HeadshotBoost, 3.0f) << "a boost below 1 means 3";

  quest.Enemies.reset();
  registry.GenerateSpawnQueue();
  EXPECT_TRUE(logs.Contains("GenerateSpawnQueue: CurrentQuest or enemiesl list is null!"));
}

// Between the two times a boss may or may not come, so the test probes just the ends. For HARD
// that means none at 22 seconds and a certain one at 31.
struct BossCase {
  Difficulty difficulty;
  double notYet;  // seconds after the last decision at which no boss may come yet
  double due;     // and at which one comes whatever r is
};

TEST_F(Registry, BossesComeAtTheirIntervalsOnTheGameClock) {
  const BossCase cases[] = {
      {Difficulty::HARD, 22, 31}, {Difficulty::MEDIUM, 32, 41}, {Difficulty::EASY, 62, 71}, {Difficulty::INSANE, 60, 61}};
  for (const BossCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.difficulty));
    quest.difficulty = c.difficulty;
    registry.Init();
    Advance(c.notYet);
    EXPECT_EQ(Bosses(20), 0);
    // Adds the remainder, 31 - 22 = 9 seconds for HARD. It is enough only because the twenty draws
    // before it, which gave no boss, left the clock running.
    Advance(c.due - c.notYet);
    EXPECT_EQ(Bosses(1), 1);
    EXPECT_EQ(Bosses(20), 0) << "the clock restarted with the decision";
  }
  quest.difficulty = Difficulty::TUTORIAL;
  registry.Init();
  Advance(1000);
  EXPECT_EQ(Bosses(20), 0) << "never in the tutorial";
}

TEST_F(Registry, NoSecondBossWhileOneLivesAndNoBossEntryGivesAnOrdinaryOne) {
  quest.difficulty = Difficulty::HARD;
  registry.Init();
  AIZombie& boss = Zombie("b", true);
  registry.AddEnemy(boss);
  // Far past the 31 seconds at which HARD is sure to give a boss, so the living one is what holds
  // the next back.
  Advance(100);
  EXPECT_EQ(Bosses(20), 0);
  // No time passes between the removal and the next draw: the wait was already over, and the
  // refused draws did not use it up.
  registry.RemoveEnemy(boss);
  EXPECT_EQ(Bosses(1), 1);

  quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::ROTTEN, false)};
  registry.Init();
  Advance(100);
  const auto action = registry.GetNextEnemyFromQueue();
  ASSERT_TRUE(action);
  EXPECT_FALSE(action->IsBoss);
  EXPECT_EQ(Bosses(20), 0) << "the boss clock restarted although no boss was found";
}

TEST_F(Registry, TheBossClockStandsStillWhilePaused) {
  quest.difficulty = Difficulty::HARD;
  registry.Init();
  Advance(10);
  registry.SetPaused(true);
  Advance(600);
  EXPECT_EQ(Bosses(5), 0) << "nothing during the pause";
  registry.SetPaused(false);
  EXPECT_EQ(Bosses(20), 0) << "ten seconds of play, not 610";
  // 10 seconds before the pause plus 21 after it make the 31 at which a HARD boss is certain.
  Advance(21);
  EXPECT_EQ(Bosses(1), 1);
}

TEST_F(Registry, IdsAreUniqueAndDuplicatesAreRefused) {
  registry.Init();
  AIZombie& a = Zombie("same");
  AIZombie& b = Zombie("same");
  registry.AddEnemy(a);
  registry.AddEnemy(b);
  EXPECT_EQ(registry.LiveEnemies(), 1);
  EXPECT_TRUE(logs.Contains("Enemy ID already exists"));
  const std::string id = registry.GetUniqueID();
  EXPECT_TRUE(registry.IsIDUnique(id));
  EXPECT_NE(id, "same");
  // RemoveEnemy is not called: after one frame the registry must leave the destroyed zombie out of
  // its count by itself.
  engine::Destroy(a.gameObject());
  driver.Frames(1);
  EXPECT_EQ(registry.LiveEnemies(), 0) << "a destroyed zombie is not counted";
}

TEST_F(Registry, KillQuestsStopSpawningOnceTheLiveOnesCoverTheRest) {
  registry.Init();
  quest.killAmount = true;
  quest.ToKill = 10;
  quest.Killed = 4;
  // 10 - 4 = 6 kills are still needed, so five living zombies are too few and the sixth is the
  // first to make enough.
  for (int i = 0; i < 5; ++i) registry.AddEnemy(Zombie(std::to_string(i)));
  EXPECT_FALSE(registry.IsEnoughEnemiesAlready());
  registry.AddEnemy(Zombie("6"));
  EXPECT_TRUE(registry.IsEnoughEnemiesAlready());
  quest.killAmount = false;
  EXPECT_FALSE(registry.IsEnoughEnemiesAlready());
}

TEST_F(Registry, CashLootStaysInItsDifficultysRange) {
  const struct {
    Difficulty d;
    int lo, hi;
  } ranges[] = {{Difficulty::EASY, 50, 100},    {Difficulty::MEDIUM, 100, 200}, {Difficulty::HARD, 200, 300},
                {Difficulty::INSANE, 100, 200}, {Difficulty::TUTORIAL, 30, 50}};
  for (const auto& r : ranges) {
    quest.difficulty = r.d;
    // The start values lie outside the loot ranges, so the first roll replaces both. The checks
    // below want both ends reached exactly, which makes the ranges inclusive; hence the 2000
    // rolls.
    int lo = 1 << 30, hi = 0;
    for (int i = 0; i < 2000; ++i) {
      const int loot = registry.GetCashLoot();
      lo = std::min(lo, loot);
      hi = std::max(hi, loot);
    }
    EXPECT_EQ(lo, r.lo);
    EXPECT_EQ(hi, r.hi);
  }
  // A value that matches no difficulty has no range, and the loot falls back to 30 with a log
  // entry.
  quest.difficulty = static_cast<Difficulty>(42);
  EXPECT_EQ(registry.GetCashLoot(), 30);
  EXPECT_TRUE(logs.Contains("GetCashLoot: loot is 0. Setting to 30, this shouldnt happen"));
}

TEST_F(Registry, AKindWithoutATemplateIsSkippedAndSpawningGoesOn) {
  Floor();
  Player({30, 0, 0});
  quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::SKELETON, false)};
  registry.Init();
  engine::GameObject& object = engine::GameObject::Create("Point");
  EnemySpawnPoint& point = object.AddComponent<EnemySpawnPoint>();
  point.SpawnFromCached();
  driver.Frames(3);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "GetZombiePrefabFromResources: ret is nul - enemy type: SKELETON"));
  EXPECT_FALSE(registry.IsSpawning) << "the next point may spawn";
  EXPECT_EQ(registry.LiveEnemies(), 0);

  quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::ROTTEN, false)};
  // The queue still holds the SKELETON copy until it is rebuilt from the changed quest.
  registry.GenerateSpawnQueue();
  point.SpawnFromCached();
  driver.Frames(3);
  EXPECT_EQ(registry.LiveEnemies(), 1) << "the next draw spawns";
}

}  // namespace
}  // namespace mission_testing
