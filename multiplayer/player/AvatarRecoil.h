#pragma once

#include "engine/Component.h"

// The kick of the avatar's upper body on each shot.
class AvatarRecoil : public engine::Component {
 public:
  void Fire(float magnitude);

  int kicks() const { return kicks_; }
  float lastMagnitude() const { return lastMagnitude_; }

 private:
  int kicks_ = 0;
  float lastMagnitude_ = 0.0f;
};
