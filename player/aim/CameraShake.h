#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// A free-standing noise shake of its object: two slow, wide noise sources and two fast, small
// ones move the object around the place it had when it was created.
class CameraShake : public engine::Component {
 public:
  struct Noise {
    engine::Vector2 seed{0.0f};
    float speed = 1.0f;
    // Advances the seed by speed x dt and answers a value in [-1, 1].
    float Read(float dt);
  };

  engine::Vector3 initPos{0.0f};
  float bigRadius = 3.0f;
  float bigSpeed = 0.5f;
  float smallRadius = 0.5f;
  float smallSpeed = 2.0f;
  Noise noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;

  void Awake() override;
  void Update() override;
};
