/*
 * Gives quest tests a repeatable starting point by setting the global state that quest generation
 * reads, and clears most of it again afterwards. Quests made in a test pull their enemies from the
 * source installed here, their rewards from the two title data tables and their random choices
 * from the fixed seed.
 */
#pragma once

#include "backend/SpawnAction.h"
#include "backend/Upgrade.h"
#include "core/Helpers.h"
#include "core/TitleData.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/Culture.h"
#include "missions/quests/QuestInfo.h"
#include "missions/quests/QuestManager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// An empty save store, the packaged string table, reward tables of known bounds, a seeded random
// source and a wave generator that draws a fixed list and records what it was asked.
class QuestFixture : public ::testing::Test {
 protected:
  struct Draw {
    Difficulty difficulty;
    std::string map;
    int levelFactor;
  };
  std::vector<Draw> draws;
  // Read on each draw, so a test may change it before generating; a kill quest asks for as many
  // kills as there are entries.
  int enemiesPerQuest = 4;

  QuestFixture() {
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    LocMan::RegisterResource();
    Upgrade::IsUpgradingQuests = false;
    TitleData::Clear();
    SetRewardTables(Bounds{100, 200, 150, 400}, Bounds{100, 200, 150, 400});
    Helpers::SeedRandom(17);
    QuestManager::SetSpawnActionSource([this](Difficulty d, std::string_view map, int factor) {
      draws.push_back({d, std::string(map), factor});
      std::vector<SpawnAction> enemies;
      for (int i = 0; i < enemiesPerQuest; ++i) enemies.emplace_back(1, ZombieType::DOCTOR, 1.5f, 0.5f, 100, 10, 0);
      return enemies;
    });
  }
  ~QuestFixture() override {
    // The installed source captures this fixture, so it must be removed before the fixture is
    // gone.
    QuestManager::SetSpawnActionSource({});
    Upgrade::IsUpgradingQuests = false;
    TitleData::Clear();
    SaveManager::ResetForTests();
  }

  struct Bounds {
    int xpLow, cashLow, xpHigh, cashHigh;
  };
  // The same bounds for every difficulty.
  static void SetRewardTables(Bounds lower, Bounds upper) {
    // Only the low pair of the first argument and the high pair of the second are used.
    // Bounds{100, 200, 150, 400} passed twice means 100 to 150 XP and 200 to 400 cash.
    TitleData::Set("quest_rewards_lower", Table(lower.xpLow, lower.cashLow));
    TitleData::Set("quest_rewards_upper", Table(upper.xpHigh, upper.cashHigh));
  }
  // Gold is 7 in each row so that a test can tell that quest rewards leave it out.
  static std::string Table(int xp, int cash) {
    std::string text = "{\"$type\":\"Dictionary[[String],[Reward, Ashfang]]\"";
    for (const char* d : {"EASY", "MEDIUM", "HARD", "INSANE", "TUTORIAL"})
      text += std::string(",\"") + d + "\":{\"$type\":\"Reward, Ashfang\",\"XP\":" + std::to_string(xp) +
              ",\"Cash\":" + std::to_string(cash) + ",\"Gold\":7}";
    return text + "}";
  }

  static std::string StoredQuests() { return SaveManager::GetString(SaveManager::SaveSettings::QUESTS, ""); }
};
