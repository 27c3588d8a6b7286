#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}

// Points the avatar's weapon at its aim point. The pose is not solved here: what counts for the
// other players is the point the avatar aims at.
class AvatarAim : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float weight = 1.0f;

  // Where the weapon points after the last update.
  engine::Vector3 aimedAt() const { return aimedAt_; }

  void LateUpdate() override;

 private:
  engine::Vector3 aimedAt_{0.0f};
};
