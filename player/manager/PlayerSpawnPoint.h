#pragma once

#include "engine/Component.h"

// Where the local player may appear in a map scene. The offsets are added along world x and z.
class PlayerSpawnPoint : public engine::Component {
 public:
  float SpawnRangeX = 2.0f;
  float SpawnRangeZ = 4.0f;
  // The point's first child is an editor camera to remove when the point is created.
  bool destroyCam = false;

  void Awake() override;
};
