#pragma once

#include "engine/Component.h"

// Sets the playback speed of the effects on its object and its active descendants as it is
// enabled.
class ParticleEffectSettings : public engine::Component {
 public:
  float PlayBackSpeed = 1.7f;

  void OnEnable() override;
};
