#pragma once

#include "engine/Component.h"

namespace engine {
class Rigidbody;
}

// Pushes rigid bodies apart with an explosion force (a debugging aid).
class ExplodeRigidbody : public engine::Component {
 public:
  float power = 15000;
  float radius = 15;
  bool exploded = false;
  bool exp = false;

  void Explode(engine::Rigidbody& body);
  void Expldoe2();
  void OnEnable() override;
};
