#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

// The dead player's free-look camera: it keeps behind and above its target each late frame,
// and turns its listening on and off with the view.
class SpectateCameraRig : public engine::Component {
 public:
  engine::Vector3 offset{0.0f, 2.5f, -4.0f};
  bool audioListener = false;

  void SetTarget(engine::GameObject* target) { target_ = target; }
  engine::GameObject* Target() const { return target_.Get(); }
  // Whether the followed object still exists (a player who left takes his object with him).
  bool HasTarget() const { return static_cast<bool>(target_); }

  void LateUpdate() override;

 private:
  engine::Ref<engine::GameObject> target_;
};
