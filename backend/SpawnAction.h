#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records of the enemy tables in title data. The backend client parses them once at login
// (TitleKeys); the wave generator draws from them.

enum class Difficulty { EASY = 0, MEDIUM = 1, HARD = 2, INSANE = 3, TUTORIAL = 4 };

enum class ZombieType {
  WOMAN_VEXINE = 0,
  DOCTOR = 1,
  BURN_VICTIM = 2,
  GORVASH = 3,
  MECHANIC = 4,
  SKELETON = 5,
  PARASITE = 6,
  TRUNMOR = 7,
  ROTTEN = 8,
  MUTANT = 9,
};

std::string_view DifficultyName(Difficulty difficulty);
// A member name ("HARD") or its number ("2").
std::optional<Difficulty> ParseDifficulty(std::string_view text);

// One enemy entry.
class SpawnAction {
 public:
  SpawnAction() = default;
  // Plain copies keep every field: entries travel by value through lists and queues.
  SpawnAction(const SpawnAction& other) = default;
  SpawnAction(SpawnAction&& other) = default;
  SpawnAction& operator=(const SpawnAction& other) = default;
  SpawnAction& operator=(SpawnAction&& other) = default;
  // A fresh entry from a table row: every field but HeadshotBoost, which stays 0.
  static SpawnAction CopyOf(const SpawnAction& other);
  SpawnAction(int count, ZombieType type, float speed, float pause, float health, float damage, float headshotBoost);

  int NumberOfEnemies = 0;
  ZombieType Type = ZombieType::WOMAN_VEXINE;
  float MoveSpeed = 0;
  float PauseFor = 0;
  float Health = 0;
  float Damage = 0;
  float HeadshotBoost = 0;
  bool IsBoss = false;
  int MaxOccurrence = 0;
  int ChanceToSpawn = 0;
  std::optional<std::vector<std::string>> ExcludedScenes;
  std::map<Difficulty, int> MaxOccurenceDifficulty;

  // The records' type names in the save store's JSON (this one, EnemyRange and AILevelData),
  // registered once.
  static void RegisterJson();
};

// The inclusive range of the drawn entry count for one difficulty.
struct EnemyRange {
  int Min = 0;
  int Max = 0;
};

// One row of enemy scaling by player level.
struct AILevelData {
  int LowerLvl = 0;
  int UpperLvl = 0;
  int MultiplyHPFactor = 1;
  int MultiplyDmgFactor = 1;
  float MultiplyMoveSpeedFactor = 0;
};
