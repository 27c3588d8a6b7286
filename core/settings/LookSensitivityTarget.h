#pragma once

#include "engine/Component.h"

// Base of the look component: the settings set its base sensitivity from the aim slider.
class LookSensitivityTarget : public engine::Component {
 public:
  virtual void SetLookSensitivity(float sensitivity) = 0;
};
