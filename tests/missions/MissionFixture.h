/*
 * Provides the shared base for mission tests: it points the process-wide mission hooks, game clock
 * and title values at its own fields. Mission code reads its state through those hooks and reports
 * back through them, so a test sets a field, runs the driver and then reads the tallies. The
 * destructor detaches the clock, whose source reads a field of the fixture.
 */
#pragma once

#include "backend/SpawnAction.h"
#include "backend/TitleKeys.h"
#include "content/MissionTemplates.h"
#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/ThreadSafeRandom.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/MissionHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mission_testing {

// A solo mission without the mission controller: a floor, a player body that records the damage
// it takes, a quest, the game clock under the test's hand, and the enemy tables.
struct MissionFixture : ::testing::Test {
  engine::TestDriver driver;
  MissionHooks::Quest quest;
  // A fixed start, so that no result depends on the real time.
  engine::DateTime clock = engine::DateTime(engine::DateTime::MinValue().Ticks() + 638'000'000'000'000'000);
  bool paused = false;
  bool ended = false;
  bool playerDead = false;
  float playerDamage = 0;
  int playerHits = 0;
  std::vector<MissionHooks::Score> scores;
  int killed = 0;
  int questSteps = 0;
  int cash = 0;
  engine::GameObject* player = nullptr;

  MissionFixture() {
    // Both generators get a fixed seed, which makes random choices repeat from run to run.
    Helpers::SeedRandom(7);
    ThreadSafeRandom::ThisThreadsRandom().seed(7);
    Layers::Register();
    Tags::Register();
    RegisterMissionTemplates();
    SpawnAction::RegisterJson();
    GameClock::SetSource([this] { return clock; });
    TitleKeys::ResetForTests();
    TitleKeys::CachedMaxEnemies = 9;
    TitleKeys::CachedHeadshotBoost = 2.5f;
    TitleKeys::CachedBarrelHP = 200;
    quest.difficulty = Difficulty::MEDIUM;
    quest.Enemies = std::vector<SpawnAction>{Entry(ZombieType::MECHANIC, false), Entry(ZombieType::GORVASH, true)};

    // The hooks read the fields when they are called, so a test can change paused or playerDead
    // halfway through.
    MissionHooks& hooks = MissionHooks::Current();
    hooks.isPaused = [this] { return paused; };
    hooks.isGameEnded = [this] { return ended; };
    hooks.isPlayerDead = [this] { return playerDead; };
    hooks.currentQuest = [this] { return &quest; };
    // Null until Player has been called.
    hooks.playerTransform = [this] { return player ? &player->transform() : nullptr; };
    // Damage is only added up: hits of 10 and 5 leave playerDamage at 15 and playerHits at 2, and
    // playerDead stays as the test set it.
    hooks.applyPlayerDamage = [this](engine::GameObject&, float amount) {
      playerDamage += amount;
      ++playerHits;
    };
    hooks.bookScore = [this](MissionHooks::Score s) { scores.push_back(s); };
    hooks.addKilledZombie = [this] { ++killed; };
    hooks.triggerQuestTask = [this] { ++questSteps; };
    hooks.addCash = [this](int amount) { cash += amount; };
  }
  ~MissionFixture() override {
    GameClock::SetSource({});
    TitleKeys::ResetForTests();
  }

  static SpawnAction Entry(ZombieType type, bool boss, float health = 100, float damage = 10, float speed = 1.5f) {
    SpawnAction a(1, type, speed, 0, health, damage, 0);
    a.IsBoss = boss;
    return a;
  }

  engine::BoxCollider& Box(const std::string& name, const engine::Vector3& at, const engine::Vector3& size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(at);
    engine::BoxCollider& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    return box;
  }

  // One unit thick and centred at -0.5, so its upper face lies at y = 0.
  void Floor(float size = 80) { Box("Floor", {0, -0.5f, 0}, {size, 1, size}); }

  // Later calls make hooks.playerTransform follow the newest body.
  engine::GameObject& Player(const engine::Vector3& at) {
    player = &engine::GameObject::Create("Player");
    player->transform().SetPosition(at);
    player->SetLayer(Layers::PLAYER_LAYER);
    return *player;
  }

  // Moves the game clock only; no engine frames run.
  void Advance(double seconds) { clock = clock.AddSeconds(seconds); }
};

}  // namespace mission_testing
