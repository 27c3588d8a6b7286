/*
 * Builds the enemy lists of missions and the single spawns of network games from the cached title
 * tables. Each generator gathers pointers to the eligible table entries, copies a random one and
 * adjusts the copy. GenerateSpawnAction and GenerateNetworkSpawnAction scale by the factors
 * GetValueForLevel finds for the level, while a network boss scales by player count instead. A
 * missing enemy table gives an empty result and not an error, so callers must be ready for that.
 */
#include "missions/waves/SpawnManager.h"

#include "backend/TitleKeys.h"
#include "core/Extension.h"
#include "core/Helpers.h"
#include "core/ThreadSafeRandom.h"
#include "engine/Log.h"
#include "missions/zombies/ZombieTypeName.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>

namespace {

// Rejected draws count too, so occurrence limits that rule out every candidate cannot keep the
// generator looping.
constexpr int kMaxDraws = 500;

// Only these four values differ between tutorial entries; a change to the remaining arguments
// affects both lists below.
SpawnAction Tutorial(int count, ZombieType type, float speed, float health) {
  return SpawnAction(count, type, speed, 0.0f, health, 1.0f, 10.0f);
}

// The standard distribution leaves out its upper end, so the bound is moved to the next float to
// make hi itself possible.
float UniformReal(float lo, float hi) {
  std::uniform_real_distribution<float> draw(lo, std::nextafter(hi, hi + 1.0f));
  return draw(ThreadSafeRandom::ThisThreadsRandom());
}

int CountOfType(const std::vector<SpawnAction>& list, ZombieType type) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const SpawnAction& a) { return a.Type == type; }));
}

bool HasExcluded(const SpawnAction& a) { return a.ExcludedScenes.has_value(); }

bool Excludes(const SpawnAction& a, std::string_view scene) {
  if (!a.ExcludedScenes) return false;
  return std::find(a.ExcludedScenes->begin(), a.ExcludedScenes->end(), scene) != a.ExcludedScenes->end();
}

}  // namespace

const std::vector<SpawnAction> SpawnManager::ACTION_TUTORIAL{
    Tutorial(1, ZombieType::MECHANIC, 0.4f, 10),
    Tutorial(1, ZombieType::MECHANIC, 0.51f, 10),
    Tutorial(1, ZombieType::MECHANIC, 0.45f, 10),
    Tutorial(2, ZombieType::BURN_VICTIM, 0.5f, 10),
};

const std::vector<SpawnAction> SpawnManager::ACTION_TUTORIAL_2{
    Tutorial(1, ZombieType::GORVASH, 0.7f, 80),
    Tutorial(2, ZombieType::GORVASH, 0.65f, 80),
    Tutorial(3, ZombieType::MECHANIC, 0.65f, 40),
};

// Adds 0.5 to 1.0, so 0.4 becomes 0.9 to 1.4. The absolute value keeps the result from being
// negative when the input is.
float SpawnManager::RandomizeMoveSpeed(float speed) { return std::fabs(speed + UniformReal(0.5f, 1.0f)); }

// Both ends of a row's level range belong to it. The loop does not stop at a match, so where rows
// overlap the last one wins; a level outside all rows, or a missing table, keeps the defaults of
// LevelScale.
SpawnManager::LevelScale SpawnManager::GetValueForLevel(int levelFactor) {
  LevelScale scale;
  if (!TitleKeys::CachedAIMultiData) return scale;
  for (const AILevelData& row : *TitleKeys::CachedAIMultiData)
    if (row.LowerLvl <= levelFactor && levelFactor <= row.UpperLvl) {
      scale.hp = row.MultiplyHPFactor;
      scale.dmg = row.MultiplyDmgFactor;
      scale.speed = row.MultiplyMoveSpeedFactor;
    }
  return scale;
}

// Compares the entries of this kind generated so far with the entry's limit for the difficulty. A
// difficulty without a limit never blocks the entry.
bool SpawnManager::ExceedsMaxOccurrenece(const std::vector<SpawnAction>& generated, const SpawnAction& entry,
                                         Difficulty difficulty) {
  const auto it = entry.MaxOccurenceDifficulty.find(difficulty);
  if (it == entry.MaxOccurenceDifficulty.end()) return false;
  if (CountOfType(generated, entry.Type) > it->second) {
    engine::Log::Warning("Enemy exceeded occurence: " + std::string(ZombieTypeName(entry.Type)));
    return true;
  }
  return false;
}

// Uses the entry's overall limit, whatever the difficulty.
bool SpawnManager::ExceedsMaxOccurrenece(const std::vector<SpawnAction>& generated, const SpawnAction& entry) {
  return ExceedsTotalOccurrenece(generated, entry, entry.MaxOccurrence);
}

bool SpawnManager::ExceedsTotalOccurrenece(const std::vector<SpawnAction>& generated, const SpawnAction& entry,
                                           int limit) {
  return CountOfType(generated, entry.Type) > limit;
}

// Returns a shuffled list for the difficulty, or an empty one if a table, the difficulty's number
// range or the candidates are missing. It can be shorter than planned when the occurrence limits
// reject many draws.
std::vector<SpawnAction> SpawnManager::GenerateSpawnAction(Difficulty difficulty, std::string_view mapScene,
                                                           int levelFactor) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<SpawnAction> generated;
  if (!TitleKeys::EnemyNumbers || !TitleKeys::CachedSpawnEnemies) return generated;
  const auto range = TitleKeys::EnemyNumbers->find(difficulty);
  if (range == TitleKeys::EnemyNumbers->end()) return generated;
  const int wanted = Helpers::RandomRange(range->second.Min, range->second.Max);

  const std::vector<SpawnAction>& table = *TitleKeys::CachedSpawnEnemies;
  std::vector<const SpawnAction*> candidates;
  // Outside the tutorial the two passes split the table: this one takes entries without a scene
  // list, the next takes those whose list does not name this scene.
  for (const SpawnAction& a : table)
    if (difficulty == Difficulty::TUTORIAL ? !a.IsBoss : !HasExcluded(a)) candidates.push_back(&a);
  for (const SpawnAction& a : table)
    if (HasExcluded(a) && !Excludes(a, mapScene)) candidates.push_back(&a);
  if (candidates.empty()) return generated;
  Helpers::DebugLog("GenerateSpawn: " + std::to_string(wanted + 1) + " entries from " +
                    std::to_string(candidates.size()) + " candidates");

  const LevelScale scale = GetValueForLevel(levelFactor);
  // The size test lets one more entry in than the drawn number: with wanted at 4 the loop goes on
  // until there are 5.
  for (int draw = 0; draw < kMaxDraws && static_cast<int>(generated.size()) <= wanted; ++draw) {
    const int pick = Helpers::RandomRange(0, static_cast<int>(candidates.size()) - 1);
    // The candidates point into the cached table, so the changes below must be made on a copy;
    // otherwise they would pile up from one mission to the next.
    SpawnAction copy = SpawnAction::CopyOf(*candidates[pick]);
    if (ExceedsMaxOccurrenece(generated, copy, difficulty)) continue;
    if (!copy.IsBoss && difficulty != Difficulty::TUTORIAL) copy.MoveSpeed = RandomizeMoveSpeed(copy.MoveSpeed);
    if (difficulty == Difficulty::EASY) {
      copy.Health *= 0.5f;
      copy.Damage *= 0.5f;
    } else if (difficulty == Difficulty::TUTORIAL) {
      copy.Health /= 3.0f;
      copy.Damage /= 3.0f;
    }
    // Level factors multiply what the difficulty left: on EASY, 100 health is halved to 50, and a
    // factor of 1.2 makes it 60.
    copy.Health *= static_cast<float>(scale.hp);
    copy.Damage *= static_cast<float>(scale.dmg);
    if (copy.IsBoss) {
      // Bosses take only 3 percent of the level's speed bonus: a bonus of 0.5 adds 0.015.
      copy.MoveSpeed += scale.speed * 0.03f;
      engine::Log::Warning("Boss add speed new speed clamped: " + std::to_string(copy.MoveSpeed));
    } else {
      copy.MoveSpeed += scale.speed;
    }
    generated.push_back(std::move(copy));
  }
  Extension::Shuffle(generated);
  Helpers::DebugLogTime(started, "GenerateSpawn");
  return generated;
}

// Draws one normal enemy for a network game, leaving bosses to the next method. Without the level
// table it logs an error and still returns an enemy, scaled by the defaults.
std::optional<SpawnAction> SpawnManager::GenerateNetworkSpawnAction(int levelFactor) {
  const auto started = std::chrono::steady_clock::now();
  if (!TitleKeys::CachedSpawnEnemies) return std::nullopt;
  std::vector<const SpawnAction*> candidates;
  for (const SpawnAction& a : *TitleKeys::CachedSpawnEnemies)
    if (!a.IsBoss) candidates.push_back(&a);
  if (!TitleKeys::CachedAIMultiData) engine::Log::Error("GetValueForLevel: fatal error: ai_dmg is null! ");
  if (candidates.empty()) return std::nullopt;
  const LevelScale scale = GetValueForLevel(levelFactor);
  SpawnAction copy = SpawnAction::CopyOf(*candidates[Helpers::RandomRange(0, static_cast<int>(candidates.size()) - 1)]);
  copy.Health *= static_cast<float>(scale.hp);
  copy.Damage *= static_cast<float>(scale.dmg);
  copy.MoveSpeed += scale.speed;
  Helpers::DebugLogTime(started, "GenerateNetworkSpawnAction");
  return copy;
}

// An empty result is an ordinary outcome here: it also means that the chance roll failed or that
// the drawn boss is barred from the scene. No second boss is tried.
std::optional<SpawnAction> SpawnManager::GenerateNetworkSpawnBossAction(int numberOfPlayers, std::string_view scene) {
  if (!TitleKeys::CachedSpawnEnemies) return std::nullopt;
  std::vector<const SpawnAction*> bosses;
  for (const SpawnAction& a : *TitleKeys::CachedSpawnEnemies)
    if (a.IsBoss) bosses.push_back(&a);
  if (bosses.empty()) return std::nullopt;
  SpawnAction copy = SpawnAction::CopyOf(*bosses[Helpers::RandomRange(0, static_cast<int>(bosses.size()) - 1)]);
  const int roll = Helpers::RandomRange(0, 100);
  // With a chance of 30, rolls from 0 to 30 pass and 31 or more fail.
  if (copy.ChanceToSpawn < roll) return std::nullopt;
  // Whole-number division: 4 or 5 players double the health, 6 triple it, and 3 leave it
  // unchanged.
  if (numberOfPlayers > 2) copy.Health *= static_cast<float>(numberOfPlayers / 2);
  if (Excludes(copy, scene)) return std::nullopt;
  return copy;
}
