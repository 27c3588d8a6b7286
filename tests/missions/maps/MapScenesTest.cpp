#include "content/Content.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/save/SaveManager.h"
#include "engine/Camera.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "frontend/UILoadingPanel.h"
#include "missions/LevelManager.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/objects/ItemSpawnPoint.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/waves/EnemySpawnPoint.h"
#include "player/manager/PlayerSpawnPoint.h"
#include "ui/UITexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Heights of the player's camera above the ground: crouched and standing.
constexpr float kEyeHeights[] = {1.2f, 1.9f};
// How far a marker may stand from the walkable surface it belongs to.
constexpr float kSampleDistance = 2.0f;
// How close a path must end to the point it was asked for.
constexpr float kArrival = 0.6f;
// Markers stand at most this far above the surface they mark.
constexpr float kMarkerLift = 0.6f;

class MapSceneTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    SaveManager::ResetForTests();
    RegisterContent();
    driver_ = std::make_unique<engine::TestDriver>(engine::TestDriver::DeterministicOptions());
    Layers::Register();
    Tags::Register();
    BeforeLoad();
    ASSERT_TRUE(driver_->LoadScene(GetParam()));
    if (const LevelManager* level = engine::FindObjectOfType<LevelManager>()) loadingPicture = level->loadingUI;
    driver_->Frames(1);
    for (auto* p : engine::FindObjectsOfType<PlayerSpawnPoint>()) players.push_back(p);
    for (auto* e : engine::FindObjectsOfType<EnemySpawnPoint>()) enemies.push_back(e);
    for (auto* i : engine::FindObjectsOfType<ItemSpawnPoint>()) items.push_back(i);
  }

  void TearDown() override {
    driver_.reset();
    UILoadingPanel::LoadingGameType = GameType::LOCAL;
    SaveManager::ResetForTests();
  }

  virtual void BeforeLoad() {}

  // The point of the navigation mesh under a marker.
  static engine::Vector3 OnMesh(const engine::Vector3& marker) {
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(marker, hit, kSampleDistance, engine::NavMesh::AllAreas))
        << "no walkable surface under (" << marker.x << ", " << marker.y << ", " << marker.z << ")";
    return hit.position;
  }

  static void ExpectPath(const std::string& from, const engine::Vector3& source, const std::string& to,
                         const engine::Vector3& target) {
    const engine::Vector3 start = OnMesh(source);
    const engine::Vector3 end = OnMesh(target);
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(start, end, engine::NavMesh::AllAreas, path)) << from << " -> " << to;
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << from << " -> " << to;
    ASSERT_FALSE(path.corners.empty()) << from << " -> " << to;
    EXPECT_LT(engine::Distance(path.corners.back(), end), kArrival) << from << " -> " << to;
    // The walkable point must be the surface right under the marker, not a floor beside a deck.
    EXPECT_LT(engine::Distance(engine::Vector3{end.x, 0, end.z}, engine::Vector3{target.x, 0, target.z}), kArrival) << to;
    EXPECT_LT(std::abs(target.y - end.y), kMarkerLift) << to;
  }

  std::vector<PlayerSpawnPoint*> players;
  std::vector<EnemySpawnPoint*> enemies;
  std::vector<ItemSpawnPoint*> items;
  engine::Ref<engine::GameObject> loadingPicture;

  engine::TestDriver& driver() { return *driver_; }

 private:
  engine::CultureScope english_{engine::Culture::EnUS()};
  std::unique_ptr<engine::TestDriver> driver_;
};

TEST_P(MapSceneTest, HoldsItsLevelManagerMarkersAndBarrels) {
  EXPECT_EQ(engine::FindObjectsOfType<LevelManager>().size(), 1u);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), GetParam());
  // The maps the quests draw from and the tutorials have a picture; the loading picture shows it.
  if (const auto picture = LevelManager::GetIconName(GetParam())) {
    EXPECT_TRUE(engine::Resources::HasTexture(*picture));
    const engine::GameObject* loading = loadingPicture.Get();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->GetComponent<ui::UITexture>(), nullptr);
    EXPECT_EQ(loading->GetComponent<ui::UITexture>()->mainTexture(), *picture);
  }
  EXPECT_GE(players.size(), 1u);
  EXPECT_GE(enemies.size(), 3u);
  EXPECT_GE(items.size(), 5u);
  EXPECT_GE(engine::FindObjectsOfType<ExplodingObject>().size(), 2u);
}

// A solo start stands every player spawn point on its own, kept across the gameplay scene's
// load; the gameplay scene then takes away the map's camera and its loading picture.
TEST_P(MapSceneTest, SoloStartStandsTheSpawnPointsAloneAndTheGameTakesOverTheScreen) {
  LevelManager* level = engine::FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->NormalSpawn);
  ASSERT_NE(level->SpectateCamera(), nullptr);
  EXPECT_FALSE(level->SpectateCamera()->enabled());
  EXPECT_EQ(LevelManager::LastLoadedScene(), GetParam());
  for (const PlayerSpawnPoint* p : players) {
    EXPECT_EQ(p->transform().parent(), nullptr) << p->gameObject().name();
    EXPECT_TRUE(p->gameObject().activeInHierarchy()) << p->gameObject().name();
  }
  ASSERT_TRUE(level->GameLoad());
  ASSERT_TRUE(driver().RunUntil([&] { return level->GameLoad()->isDone(); }, 5.0f));
  driver().Frames(2);
  EXPECT_FALSE(level->sceneCam);
  EXPECT_FALSE(level->loadingUI);
  EXPECT_EQ(engine::GameObject::Find("LoadingUI"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("SceneCamera"), nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<PlayerSpawnPoint>().size(), players.size()) << "the spawn points outlive the load";
}

// A marker or barrel inside a wall, a building or a deck would hide a supply, trap a zombie
// or drop the player into geometry.
TEST_P(MapSceneTest, MarkersAndBarrelsStandInTheOpen) {
  const auto expectClear = [](const std::string& what, const engine::Vector3& at, float radius) {
    for (const engine::Collider* c : engine::Physics::OverlapSphere(at, radius))
      EXPECT_FALSE(c->navigationStatic()) << what << " overlaps " << c->gameObject().name();
  };
  for (const EnemySpawnPoint* e : enemies) expectClear(e->gameObject().name(), e->transform().position(), 0.5f);
  // Supplies and barrels stand on their surface: the test looks just above it.
  for (const ItemSpawnPoint* i : items)
    expectClear(i->gameObject().name(), i->transform().position() + engine::Vector3{0, 0.35f, 0}, 0.25f);
  for (const PlayerSpawnPoint* p : players)
    for (const float dx : {0.0f, p->SpawnRangeX})
      for (const float dz : {0.0f, p->SpawnRangeZ})
        expectClear(p->gameObject().name(), p->transform().position() + engine::Vector3{dx, 1.0f, dz}, 0.5f);
  for (const ExplodingObject* b : engine::FindObjectsOfType<ExplodingObject>())
    expectClear("barrel at x " + std::to_string(b->transform().position().x), b->transform().position() + engine::Vector3{0, 0.3f, 0}, 0.5f);
}

TEST_P(MapSceneTest, ZombiesReachThePlayerAndTheSupplies) {
  ASSERT_TRUE(engine::NavMesh::Bake());
  for (const EnemySpawnPoint* e : enemies) {
    const std::string from = e->gameObject().name();
    for (const PlayerSpawnPoint* p : players) {
      ExpectPath(from, e->transform().position(), p->gameObject().name(), p->transform().position());
      const engine::Vector3 far = p->transform().position() + engine::Vector3{p->SpawnRangeX, 0, p->SpawnRangeZ};
      ExpectPath(from, e->transform().position(), p->gameObject().name() + " far corner", far);
    }
    for (const ItemSpawnPoint* i : items)
      ExpectPath(from, e->transform().position(), i->gameObject().name(), i->transform().position());
  }
}

TEST_P(MapSceneTest, EnemySpawnPointsAreHiddenFromEveryPlayerSpawn) {
  const int mask = EnemyRegistry::Current().EnemyLinecastMask;
  for (const EnemySpawnPoint* e : enemies) {
    const engine::Vector3 from = e->transform().position() + e->transform().up();
    for (const PlayerSpawnPoint* p : players) {
      const engine::Vector3 base = p->transform().position();
      for (const float dx : {0.0f, p->SpawnRangeX / 2, p->SpawnRangeX})
        for (const float dz : {0.0f, p->SpawnRangeZ / 2, p->SpawnRangeZ})
          for (const float eye : kEyeHeights) {
            const engine::Vector3 camera = base + engine::Vector3{dx, eye + 1.0f, dz};
            EXPECT_TRUE(engine::Physics::Linecast(from, camera, mask, engine::QueryTriggerInteraction::Ignore))
                << e->gameObject().name() << " is in sight of " << p->gameObject().name() << " at +(" << dx << ", "
                << dz << ") eye " << eye;
          }
    }
  }
}

// A map loaded for an online match, as the matchmaking loads it: the match places its players
// itself, so the solo spawn points stay as the map built them.
class NetworkMapLoadTest : public MapSceneTest {
 protected:
  void BeforeLoad() override {
    UILoadingPanel::FillMissionHooks();
    UILoadingPanel::LoadingGameType = GameType::NETWORK;
  }
};

TEST_P(NetworkMapLoadTest, LeavesTheSoloSpawnPointsUnderNormalSpawn) {
  LevelManager* level = engine::FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->NormalSpawn);
  ASSERT_FALSE(players.empty());
  for (const PlayerSpawnPoint* p : players)
    EXPECT_EQ(p->transform().parent(), &level->NormalSpawn->transform()) << p->gameObject().name();
  EXPECT_EQ(level->NormalSpawn->scene().name, GetParam()) << "not kept across the gameplay scene's load";
}

INSTANTIATE_TEST_SUITE_P(Maps, NetworkMapLoadTest,
                         ::testing::Values("Hospital_1", "Hangars_1", "Motel_1", "Trailer_Park_1", "City_1_Day",
                                           "Bunker_1", "Military_1"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Maps, MapSceneTest,
                         ::testing::Values("Hospital_1", "Hangars_1", "Motel_1", "Trailer_Park_1", "Tutorial", "Tutorial_2",
                                           "City_1_Day", "Bunker_1", "Military_1"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
