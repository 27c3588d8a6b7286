#pragma once

#include "core/player/PlayerStats.h"
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "missions/GameManager.h"
#include "missions/LevelManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/objects/ItemSpawnPoint.h"
#include "missions/quests/QuestManager.h"
#include "missions/waves/EnemySpawnPoint.h"
#include "player/manager/PlayerSpawnPoint.h"
#include "tests/player/PlayerScene.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mission_test {

inline constexpr std::string_view MAP = "MissionTestMap";

// A small map with its level manager: a floor, one solo player spawn point under NormalSpawn,
// two enemy spawn points beyond the spawning range (so nothing spawns on its own) and three
// item spawn points.
inline void BuildMissionTestMap(engine::Scene& /*scene*/) {
  engine::GameObject& floor = engine::GameObject::Create("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
  floor.SetTag("Stone");

  engine::GameObject& level = engine::GameObject::Create("LevelManager");
  engine::GameObject& normal = engine::GameObject::Create("NormalSpawn", &level.transform());
  engine::GameObject& spawn = engine::GameObject::Create("PlayerSpawn", &normal.transform());
  spawn.transform().SetPosition({0, 0.5f, 0});
  spawn.AddComponent<PlayerSpawnPoint>();
  spawn.SetActive(false);
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& point = engine::GameObject::Create("EnemySpawn" + std::to_string(i));
    point.transform().SetPosition({150.0f + 10.0f * static_cast<float>(i), 0, 150});
    point.AddComponent<EnemySpawnPoint>();
  }
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& point = engine::GameObject::Create("ItemSpawn" + std::to_string(i));
    point.transform().SetPosition({-20.0f + 10.0f * static_cast<float>(i), -3, -20});
    point.AddComponent<ItemSpawnPoint>();
  }
  LevelManager& manager = level.AddComponent<LevelManager>();
  manager.NormalSpawn = normal;
}

// The gameplay scene over the test map, with a stored quest list, a current quest and the
// front end's hooks recorded.
class MissionScene : public player_test::PlayerScene {
 protected:
  static constexpr int START_CASH = 500;
  static constexpr int START_GOLD = 5;

  std::vector<std::string> events;
  std::optional<float> resultsAt;
  int resultsShown = 0;
  int exits = 0;
  int saveFailures = 0;

  static QuestInfo Quest(const std::string& id, QuestType type, int amount) {
    QuestInfo quest(id, type, Difficulty::EASY, "", ::Reward(100, 200, 2), "MISSION 3", "", "Hospital_1");
    quest.SetTask();
    if (auto* kill = dynamic_cast<KillAmountTask*>(quest.GetTask())) kill->ToKill = amount;
    if (auto* collect = dynamic_cast<CollectTask*>(quest.GetTask())) {
      collect->Amount = amount;
      collect->ToCollect = CollectTask::ThingToCollect::AMMO_BOX;
    }
    if (auto* survive = dynamic_cast<SurviveTimeTask*>(quest.GetTask())) survive->SurviveTimeSeconds = amount;
    SpawnAction enemy(1, ZombieType::MECHANIC, 1.5f, 0, 100, 10, 0);
    quest.Enemies = {enemy};
    return quest;
  }

  // Stores the quest with a second one and makes it the current quest, then starts the map.
  void StartMission(const QuestInfo& quest) {
    engine::SceneManager::RegisterScene(std::string(MAP), BuildMissionTestMap);
    storedQuests = {quest, Quest("main_9", QuestType::KILL_AMOUNT, 4)};
    beforeStart = [this] {
      QuestManager::SaveQuests(storedQuests);
      SaveManager::SetString(SaveManager::SaveSettings::CURRENT_QUEST_ID, storedQuests[0].QuestID);
    };
    TitleData::Set("inventory_new", *EncryptedList::Serialize(inventory));
    StartOnMap();
  }

  // The keys the push will send, in no particular order.
  static std::set<std::string> QueuedKeys() {
    const std::vector<std::string> keys = SaveManager::ModifiedKeys();
    return {keys.begin(), keys.end()};
  }

  static std::vector<std::string> StoredQuestIds() {
    std::vector<std::string> ids;
    for (const QuestInfo& q : QuestManager::GetAllQuests()) ids.push_back(q.QuestID);
    return ids;
  }

  static std::uint64_t Stat(std::string_view stat) {
    const PlayerStats stats(SaveManager::GetString(SaveManager::SaveSettings::TOTAL_PLAYER_STATS, ""));
    return stats.GetStatInt(GameType::LOCAL, stat);
  }

  bool RunUntilSaved() {
    return driver().RunUntil([this] { return game->SaveFinished() && resultsShown > 0; }, 600.0f);
  }

  std::vector<QuestInfo> storedQuests;
  std::function<void()> beforeStart;

 private:
  void StartOnMap() {
    driver_.reset();
    engine::EngineOptions options = engine::TestDriver::DeterministicOptions();
    options.randomSeed = 7;
    driver_ = std::make_unique<engine::TestDriver>(options);
    Layers::Register();
    Tags::Register();
    if (beforeStart) beforeStart();
    // Only what the mission itself changes is looked at.
    while (SaveManager::TakeModifiedKey()) {
    }
    ASSERT_TRUE(driver_->LoadScene(MAP));
    ASSERT_TRUE(driver_->RunUntil([] {
      PlayerManager* m = PlayerManager::Instance();
      GameManager* g = GameManager::Instance();
      return m && m->wasInit && g && g->wasInit;
    }, 3.0f));
    // After the load: the gameplay scene's own popups fill these hooks as they wake.
    MissionMenuHooks& menu = MissionMenuHooks::Current();
    menu.showMissionResults = [this] {
      ++resultsShown;
      resultsAt = engine::Time::time();
      events.push_back("results");
    };
    menu.exitToMainMenu = [this] { ++exits; };
    menu.showSaveFailed = [this] { ++saveFailures; };
    manager = PlayerManager::Instance();
    body = manager->fpsPlayer.Get();
    network = NetworkManager::Instance();
    game = GameManager::Instance();
  }

 public:
  engine::TestDriver& driver() { return *driver_; }

 protected:
  void TearDown() override {
    driver_.reset();
    PlayerScene::TearDown();
  }

 private:
  std::unique_ptr<engine::TestDriver> driver_;
};

}  // namespace mission_test
