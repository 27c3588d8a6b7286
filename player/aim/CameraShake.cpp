/*
 * Moves its object by smooth noise added to a rest position. Awake stores that position and gives
 * each noise source random starting coordinates; Update then sets the position afresh from it, so
 * the offsets do not add up over time.
 */
#include "player/aim/CameraShake.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

float CameraShake::Noise::Read(float dt) {
  seed.x += speed * dt;
  seed.y += speed * dt;
  return 2.0f * engine::Mathf::PerlinNoise(seed.x, seed.y) - 1.0f;
}

void CameraShake::Awake() {
  initPos = transform().position();
  const auto make = [](float speed) {
    Noise n;
    n.seed = {engine::Random::value(), engine::Random::value()};
    n.speed = speed;
    return n;
  };
  noiseBigX = make(bigSpeed);
  noiseBigY = make(bigSpeed);
  noiseSmallX = make(smallSpeed);
  noiseSmallY = make(smallSpeed);
}

void CameraShake::Update() {
  const float dt = engine::Time::deltaTime();
  // At the default radii each axis stays within 3 + 0.5 = 3.5 of initPos, and z keeps its stored
  // value.
  transform().SetPosition(initPos + engine::Vector3(noiseBigX.Read(dt) * bigRadius + noiseSmallX.Read(dt) * smallRadius,
                                                    noiseBigY.Read(dt) * bigRadius + noiseSmallY.Read(dt) * smallRadius,
                                                    0.0f));
}
