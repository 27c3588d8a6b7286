#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

// A test prop that imitates a weapon's shot sound and muzzle particles in a loop.
class ShootTest : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particleMuzzle;
  engine::Ref<engine::AudioSource> audioSource;
  float fireRate = 0.097f;
  bool fireWeapon = false;
  bool useFireSound = false;  // kept for content; nothing reads it

  void Start() override;
  engine::Routine Fire();
  const engine::MessageTable* Messages() const override;
};
