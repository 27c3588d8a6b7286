#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}

// Turns the avatar's upper body and head toward its aim point, within what a body can turn
// from its hips, in proportion to `weight`. The spine and head are bones under the avatar's
// model; each keeps the pose it was built in as its rest and turns from there.
class AvatarAim : public engine::Component {
 public:
  static constexpr float kMostYaw = 60.0f;    // degrees left or right of the body's forward
  static constexpr float kMostPitch = 50.0f;  // degrees up or down

  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> spine;
  engine::Ref<engine::Transform> head;
  float weight = 1.0f;

  // Where the weapon points after the last update.
  engine::Vector3 aimedAt() const { return aimedAt_; }
  // The spine's turn from its rest, in the frame of the spine's parent.
  engine::Quaternion SpineTurn() const { return spineTurn_; }

  void LateUpdate() override;

 private:
  struct Bone {
    engine::Quaternion rest{1, 0, 0, 0};
    bool kept = false;
  };

  // Turns `bone` so that its forward points at `point`, clamped; returns the turn applied.
  engine::Quaternion Turn(engine::Transform& bone, Bone& state, const engine::Vector3& point) const;

  engine::Vector3 aimedAt_{0.0f};
  engine::Quaternion spineTurn_{1, 0, 0, 0};
  Bone spineRest_, headRest_;
};
