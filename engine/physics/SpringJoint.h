#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Pulls the anchors together with a damped spring once their distance leaves
// [minDistance, maxDistance]; inside that range it applies no force.
class SpringJoint final : public Joint {
 public:
  float spring() const { return spring_; }
  void SetSpring(float value) { spring_ = value; }
  float damper() const { return damper_; }
  void SetDamper(float value) { damper_ = value; }
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float value) { minDistance_ = value; }
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float value) { maxDistance_ = value; }
  // Stretch below this is ignored, so a resting spring does not jitter.
  float tolerance() const { return tolerance_; }
  void SetTolerance(float value) { tolerance_ = value; }

 private:
  void BeforeStep(float dt) override;

  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
  float tolerance_ = 0.025f;
};

}  // namespace engine
