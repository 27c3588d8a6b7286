#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string_view>

namespace engine {
class ParticleSystem;
}

// The glow of a menu button.
class UIMapButtonParticle : public engine::Component {
 public:
  // The like button, which goes once its reward was given.
  static constexpr std::string_view LIKE_BUTTON = "btnFBLike";
  static constexpr float START_SIZE = 0.61f;
  static constexpr float SIMULATION_SPEED = 2.5f;

  engine::Ref<engine::ParticleSystem> particle;
  bool AutoEnableEffect = false;

  // The first particle system below the button, inactive ones included.
  void InitParticle();
  // Shows (and plays) or hides the glow.
  void SetParticleEffect(bool enabled);

  void Start() override;
};
