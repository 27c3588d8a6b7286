#pragma once

#include "engine/Component.h"

// Marks the tutorial's tap area in the scene; it has no behaviour of its own.
class UITutorialTap : public engine::Component {
 public:
  void Start() override {}
};
