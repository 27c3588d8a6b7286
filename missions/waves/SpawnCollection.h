/*
 * Plain holders for spawn data: a group of enemy entries with its difficulty, and a named set of
 * weights per difficulty.
 */
#pragma once

#include "backend/SpawnAction.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// A group of enemy entries for one difficulty.
class SpawnCollection {
 public:
  // Without a difficulty argument, here and in the next constructor, the group keeps TUTORIAL.
  explicit SpawnCollection(const SpawnAction& action) : Actions(std::vector<SpawnAction>{action}) {}
  explicit SpawnCollection(std::vector<SpawnAction> actions) : Actions(std::move(actions)) {}
  SpawnCollection(std::vector<SpawnAction> actions, ::Difficulty difficulty)
      : Actions(std::move(actions)), Difficulty(difficulty) {}

  // Adds up enemies, not entries: two entries for 1 and 3 enemies give 4. An absent list gives 0.
  int GetEnemiesCount() const {
    if (!Actions) return 0;
    int total = 0;
    for (const SpawnAction& a : *Actions) total += a.NumberOfEnemies;
    return total;
  }

  std::optional<std::vector<SpawnAction>> Actions;
  ::Difficulty Difficulty = ::Difficulty::TUTORIAL;
};

// Per-difficulty weights of a named scenario.
class SpawnScenario {
 public:
  SpawnScenario(std::string id, std::map<::Difficulty, double> scenario)
      : ID(std::move(id)), Scenario(std::move(scenario)) {}
  std::string ID;
  std::map<::Difficulty, double> Scenario;
};
