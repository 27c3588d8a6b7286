/*
 * Checks how title data tables become spawn lists. Tests fill the static TitleKeys tables with
 * enemy rows, level multipliers and count ranges, then call SpawnManager and compare counts, kinds
 * and scaled values. Because draws are random, the tests seed the generators, pin ranges to one
 * number or repeat a run, and assert bounds where a value may vary. The last test loads the
 * content files instead of hand-made rows.
 */
#include "backend/TitleKeys.h"
#include "core/Helpers.h"
#include "core/ThreadSafeRandom.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "missions/waves/SpawnManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Leaving out the excluded scenes gives a row without a map restriction, which differs from
// passing an empty list only in that the optional is unset.
SpawnAction Row(ZombieType type, bool boss, float health, float damage, float speed,
                std::optional<std::vector<std::string>> excluded = std::nullopt) {
  SpawnAction a(1, type, speed, 0, health, damage, 0);
  a.IsBoss = boss;
  a.ExcludedScenes = std::move(excluded);
  return a;
}

// TitleKeys is static and outlives a test, so it is reset on both sides to keep rows from leaking
// into the next one. Two separate random sources are in use, and both get a fixed seed so that
// runs repeat.
struct Tables : ::testing::Test {
  engine::LogCapture logs;
  Tables() {
    TitleKeys::ResetForTests();
    Helpers::SeedRandom(3);
    ThreadSafeRandom::ThisThreadsRandom().seed(3);
  }
  ~Tables() override { TitleKeys::ResetForTests(); }
  void Range(Difficulty d, int lo, int hi) {
    // The map is created only on first use; calling emplace again would throw away ranges set
    // earlier. Difficulties not given here stay without a range.
    if (!TitleKeys::EnemyNumbers) TitleKeys::EnemyNumbers.emplace();
    (*TitleKeys::EnemyNumbers)[d] = {lo, hi};
  }
};

int Count(const std::vector<SpawnAction>& list, ZombieType type) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const SpawnAction& a) { return a.Type == type; }));
}

// One row per difficulty, map and level: how many entries come out, what they may hold and how
// they are scaled.
struct WaveCase {
  const char* name;
  Difficulty difficulty;
  const char* map;
  int level;
  int expectedCount;
  bool bossAllowed;
  float health;  // of the MECHANIC row (100 health, 10 damage, speed 1) after scaling
  float damage;
  // Bounds, not one value, because a random amount is added. For MEDIUM at level 1 the speed is 1
  // + 0.2 plus 0.5 to 1.0, hence 1.7 to 2.2.
  float speedLo, speedHi;
};

TEST_F(Tables, GeneratedListsFollowTheirDifficultyMapAndLevel) {
  // The easy row, traced: level 7 doubles health and triples damage, then EASY halves both, so 100
  // becomes 200 and then 100, and 10 becomes 30 and then 15.
  const WaveCase cases[] = {
      // N + 1 entries; EASY halves; level 7 falls in the second row (hp 2, dmg 3, +0.4 speed).
      {"easy, level 7", Difficulty::EASY, "Hospital_1", 7, 5, true, 100, 15, 1.9f, 2.4f},
      {"medium, level 1", Difficulty::MEDIUM, "Hospital_1", 1, 5, true, 100, 10, 1.7f, 2.2f},
      {"hard, level 30 (no row)", Difficulty::HARD, "Hospital_1", 30, 5, true, 100, 10, 2.5f, 3.0f},
      // The tutorial draws no boss, divides by three and adds no random speed.
      {"tutorial", Difficulty::TUTORIAL, "Motel_1", 1, 5, false, 100.0f / 3, 10.0f / 3, 1.2f, 1.2f},
      // The boss row excludes Motel_1: outside the tutorial it never appears there.
      {"insane on the excluded map", Difficulty::INSANE, "Motel_1", 1, 5, false, 100, 10, 1.7f, 2.2f},
  };
  TitleKeys::CachedSpawnEnemies = std::vector<SpawnAction>{
      Row(ZombieType::MECHANIC, false, 100, 10, 1),
      Row(ZombieType::GORVASH, true, 900, 30, 0.4f, std::vector<std::string>{"Motel_1"}),
  };
  TitleKeys::CachedAIMultiData = std::vector<AILevelData>{{1, 5, 1, 1, 0.2f}, {6, 10, 2, 3, 0.4f}};
  // Equal ends pin N to 4, so each list must hold 4 + 1 = 5 entries, whatever the seed.
  for (const Difficulty d : {Difficulty::EASY, Difficulty::MEDIUM, Difficulty::HARD, Difficulty::INSANE, Difficulty::TUTORIAL})
    Range(d, 4, 4);
  for (const WaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One list could lack a boss by luck, so the ban is checked over twenty. Where a boss is
    // allowed, none is demanded.
    for (int run = 0; run < 20; ++run) {
      const std::vector<SpawnAction> list = SpawnManager::GenerateSpawnAction(c.difficulty, c.map, c.level);
      ASSERT_EQ(static_cast<int>(list.size()), c.expectedCount);
      if (!c.bossAllowed) {
        EXPECT_EQ(Count(list, ZombieType::GORVASH), 0);
      }
      for (const SpawnAction& a : list) {
        // The expected numbers belong to the MECHANIC row alone; a boss that was drawn has other
        // base values.
        if (a.Type != ZombieType::MECHANIC) continue;
        EXPECT_NEAR(a.Health, c.health, 1e-3f);
        EXPECT_NEAR(a.Damage, c.damage, 1e-3f);
        EXPECT_GE(a.MoveSpeed, c.speedLo - 1e-4f);
        EXPECT_LE(a.MoveSpeed, c.speedHi + 1e-4f);
      }
    }
  }
}

TEST_F(Tables, OccurrenceLimitsLetOneMoreInAndTheDrawsStopAt500) {
  SpawnAction limited = Row(ZombieType::ROTTEN, false, 50, 5, 1);
  limited.MaxOccurenceDifficulty[Difficulty::EASY] = 1;
  TitleKeys::CachedSpawnEnemies = std::vector<SpawnAction>{limited};
  // A range of 5 would ask for six entries, so the list ends up short only because of the
  // occurrence limit.
  Range(Difficulty::EASY, 5, 5);
  const std::vector<SpawnAction> list = SpawnManager::GenerateSpawnAction(Difficulty::EASY, "Hospital_1", 1);
  EXPECT_EQ(list.size(), 2u) << "limit 1 admits two, then every draw is refused until the 500th";
  EXPECT_TRUE(logs.Contains("Enemy exceeded occurence: ROTTEN"));
}

TEST_F(Tables, MissingTablesGiveNothing) {
  EXPECT_TRUE(SpawnManager::GenerateSpawnAction(Difficulty::HARD, "Hospital_1", 1).empty());
  TitleKeys::CachedSpawnEnemies = std::vector<SpawnAction>{Row(ZombieType::ROTTEN, false, 50, 5, 1)};
  // Rows now exist, but the only range is for EASY while HARD is requested, and that too must give
  // an empty list.
  Range(Difficulty::EASY, 1, 1);
  EXPECT_TRUE(SpawnManager::GenerateSpawnAction(Difficulty::HARD, "Hospital_1", 1).empty())
      << "no range for the difficulty";
  // The table holds just an ordinary row, so the boss draw has nothing to pick and returns an
  // empty optional.
  EXPECT_FALSE(SpawnManager::GenerateNetworkSpawnBossAction(2, "Hospital_1")) << "no boss rows";
}

TEST_F(Tables, MatchEntriesScaleByLevelAndBossesByPlayers) {
  SpawnAction boss = Row(ZombieType::TRUNMOR, true, 1000, 40, 0.3f, std::vector<std::string>{"Motel_1"});
  // Full chance, so that the boss draws below do not depend on luck.
  boss.ChanceToSpawn = 100;
  TitleKeys::CachedSpawnEnemies = std::vector<SpawnAction>{Row(ZombieType::DOCTOR, false, 100, 10, 1), boss};
  TitleKeys::CachedAIMultiData = std::vector<AILevelData>{{1, 5, 2, 3, 0.5f}};
  // Level 3 lies in the 1 to 5 row: 100 * 2 = 200 health, 10 * 3 = 30 damage and 1 + 0.5 = 1.5
  // speed. The speed is compared exactly, as no random part is added here.
  const auto ordinary = SpawnManager::GenerateNetworkSpawnAction(3);
  ASSERT_TRUE(ordinary);
  EXPECT_EQ(ordinary->Type, ZombieType::DOCTOR);
  EXPECT_FLOAT_EQ(ordinary->Health, 200);
  EXPECT_FLOAT_EQ(ordinary->Damage, 30);
  EXPECT_FLOAT_EQ(ordinary->MoveSpeed, 1.5f);

  // The expected factors match half the players, rounded down: 2 and 3 players give 1, 5 give 2
  // and 8 give 4, on a base health of 1000.
  const std::map<int, float> healthByPlayers{{2, 1000}, {3, 1000}, {5, 2000}, {8, 4000}};
  for (const auto& [players, health] : healthByPlayers) {
    const auto b = SpawnManager::GenerateNetworkSpawnBossAction(players, "Hospital_1");
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->Health, health) << players << " players";
  }
  // The boss row excludes this map, so even full chance yields nothing.
  EXPECT_FALSE(SpawnManager::GenerateNetworkSpawnBossAction(4, "Motel_1"));
}

TEST(WaveTables, ShippedTablesListOnlyKindsWithATemplateAndGenerateForEveryDifficulty) {
  // The shipped title data, as the login parses it.
  std::map<std::string, std::string> data;
  for (const char* key : {"aidat", "diff_to_enemy", "ai_multi_dmg"}) {
    const std::string path = engine::Resources::ContentRoot() + "/data/title/" + key + ".json";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::string text;
    char buffer[4096];
    // Reads in blocks of up to 4096 bytes and appends just the n bytes received; a read of 0 ends
    // the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    data[key] = text;
  }
  SpawnAction::RegisterJson();
  // This test does not use the Tables fixture, so it clears the static tables itself before
  // parsing and again at the end.
  TitleKeys::ResetForTests();
  TitleKeys::Parse(data);
  ASSERT_TRUE(TitleKeys::CachedSpawnEnemies);
  for (const SpawnAction& a : *TitleKeys::CachedSpawnEnemies) {
    // These are the two kinds whose prefab lookup the registry and spawn point tests expect to
    // fail; listing one would lead to attempts that place no zombie.
    EXPECT_TRUE(a.Type != ZombieType::SKELETON && a.Type != ZombieType::PARASITE) << "every listed kind has a template";
  }
  for (const Difficulty d : {Difficulty::EASY, Difficulty::MEDIUM, Difficulty::HARD, Difficulty::INSANE, Difficulty::TUTORIAL})
    EXPECT_FALSE(SpawnManager::GenerateSpawnAction(d, "Hospital_1", 5).empty());
  TitleKeys::ResetForTests();
}

}  // namespace
