#pragma once

#include "engine/Math.h"

#include <string>

namespace engine {

enum class ParticleRecordKind { Play, Stop, Pause, Clear };

// One call on a particle system with the settings and pose it had, as headless runs keep them.
struct ParticleRecord {
  ParticleRecordKind kind = ParticleRecordKind::Play;
  std::string object;
  Vector3 position{0.0f, 0.0f, 0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float simulationSpeed = 1.0f;
  Color startColor;
  float startSize = 1.0f;
  bool emission = true;
  float time = 0.0f;  // scaled engine time
  int frame = 0;
};

}  // namespace engine
