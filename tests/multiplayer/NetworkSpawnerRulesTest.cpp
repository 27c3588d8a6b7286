/*
 * Checks the spawner's two limits, on zombies and on bosses, by static calls alone, so neither a
 * scene nor a connection is needed.
 */
#include "multiplayer/match/NetworkSpawner.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkSpawnerRules, TheZombieLimitIsThePlayersPlusTheTitleValueUpToTen) {
  struct Case {
    int players, title, limit;
  };
  // 5 players and a title value of 6 make 11 and are cut to 10; a title value of 0 leaves the
  // player count.
  for (const Case c : {Case{3, 6, 9}, Case{5, 6, 10}, Case{1, 12, 10}, Case{2, 0, 2}}) {
    EXPECT_EQ(NetworkSpawner::MaxEnemies(c.players, c.title), c.limit) << c.players << " + " << c.title;
  }
}

TEST(NetworkSpawnerRules, AMatchHasAtMostTheTitlesNumberOfBosses) {
  EXPECT_EQ(NetworkSpawner::BossLimit(0), 3);
  EXPECT_EQ(NetworkSpawner::BossLimit(-1), 3);
  EXPECT_EQ(NetworkSpawner::BossLimit(2), 2);
  struct Case {
    int spawned, secondsLeft, active;
    bool interval, tried;
  };
  const int limit = NetworkSpawner::BossLimit(3);
  // The bounds are strict: 2 of 3 spawned may try but 3 may not, and 31 seconds left pass where 30
  // fail.
  for (const Case c : {Case{2, 60, 0, true, true}, Case{3, 60, 0, true, false}, Case{4, 60, 0, true, false},
                       Case{0, 31, 0, true, true}, Case{0, 30, 0, true, false}, Case{0, 60, 1, true, false},
                       Case{0, 60, 0, false, false}}) {
    EXPECT_EQ(NetworkSpawner::CanTryBoss(c.spawned, limit, c.secondsLeft, c.active, c.interval), c.tried)
        << c.spawned << " spawned, " << c.secondsLeft << " s left, " << c.active << " active";
  }
}

}  // namespace
