#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}
class AvatarAim;

// The avatar's reach: its hands hold the weapon where the upper body points it. The right hand
// keeps its place on the turned spine; the left one holds the weapon `foregrip` ahead of it
// along the aim, no farther from its shoulder than an arm reaches. The hands are bones under the
// avatar's model, beside the spine; their built positions are their rest.
class AvatarIK : public engine::Component {
 public:
  engine::Ref<AvatarAim> aim;
  engine::Ref<engine::Transform> spine;
  engine::Ref<engine::Transform> rightHand;
  engine::Ref<engine::Transform> leftHand;
  float foregrip = 0.3f;
  float armLength = 0.65f;
  engine::Vector3 leftShoulder{-0.2f, 0.3f, 0.0f};  // from the spine, at rest

  void LateUpdate() override;

 private:
  struct Rest {
    engine::Vector3 offset{0.0f};  // from the spine, in the parent's frame
    engine::Quaternion rotation{1, 0, 0, 0};
  };

  bool kept_ = false;
  Rest right_, left_;
};
