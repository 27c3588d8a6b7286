#pragma once

#include "backend/SpawnAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Where zombies enter a map. In a solo mission each point spawns on its own timer while the
// player is neither too close nor too far and cannot see it; a once-only point spawns one zombie
// shortly after the start and removes itself.
class EnemySpawnPoint : public engine::Component {
 public:
  static constexpr float MIN_PLAYER_DISTANCE = 5.0f;
  static constexpr float MAX_PLAYER_DISTANCE = 60.0f;

  float Delay = 5.0f;
  bool SpawnOnceOnStart = false;
  engine::Ref<engine::Transform> overrideWaypoint;
  bool isReadyToSpawn = false;
  engine::Ref<engine::Transform> myTransf;
  bool spawn = false;
  bool checkDistance = false;
  bool isViewObstructed = false;
  engine::Ref<engine::GameObject> zombieTransf;
  std::string enemyPrefabName;

  void Init();
  bool IsReadyToSpawn() const { return isReadyToSpawn; }
  void SpawnFromCached();
  void ContinueSpawn(engine::GameObject& zombie, const SpawnAction& action);
  // The drawn kind could not be made: the point lets the others spawn again.
  void SpawnFailed();
  void KillSelf();
  static int GetNumberOfEnemies();

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine SpawnLoop();
  engine::Routine FinishedSpawning();
  bool loaderPending_ = false;
};
