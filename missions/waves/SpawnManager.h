#pragma once

#include "backend/SpawnAction.h"

#include <optional>
#include <string_view>
#include <vector>

// Draws the enemy entries of missions and matches from the cached title tables "aidat",
// "diff_to_enemy" and "ai_multi_dmg" (TitleKeys).
class SpawnManager {
 public:
  SpawnManager() = delete;

  using EnemyRange = ::EnemyRange;

  static const std::vector<SpawnAction> ACTION_TUTORIAL;
  static const std::vector<SpawnAction> ACTION_TUTORIAL_2;

  // A mission's enemy list for the difficulty on the map, scaled for the player's level.
  static std::vector<SpawnAction> GenerateSpawnAction(Difficulty difficulty, std::string_view mapScene, int levelFactor);
  // One ordinary zombie of a match; none when the table holds none.
  static std::optional<SpawnAction> GenerateNetworkSpawnAction(int levelFactor);
  // One boss of a match, or none when the roll or the scene says no.
  static std::optional<SpawnAction> GenerateNetworkSpawnBossAction(int numberOfPlayers, std::string_view scene);

  // Whether one more entry of the kind would break its limit for the difficulty.
  static bool ExceedsMaxOccurrenece(const std::vector<SpawnAction>& generated, const SpawnAction& entry,
                                    Difficulty difficulty);
  // The same against the entry's general limit.
  static bool ExceedsMaxOccurrenece(const std::vector<SpawnAction>& generated, const SpawnAction& entry);
  static bool ExceedsTotalOccurrenece(const std::vector<SpawnAction>& generated, const SpawnAction& entry, int limit);

  static float RandomizeMoveSpeed(float speed);

  // Level scaling of the last matching "ai_multi_dmg" row: health and damage factors and the
  // added speed (1, 1, 1.0 without one).
  struct LevelScale {
    int hp = 1;
    int dmg = 1;
    float speed = 1.0f;
  };
  static LevelScale GetValueForLevel(int levelFactor);
};
