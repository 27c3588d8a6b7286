#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with a cone of swing and a twist range, for ragdoll limbs. `axis` is the twist
// axis and `swingAxis` the first swing axis, both in this object's local frame; limits are in
// degrees. The solver's twist range is symmetric: it spans the larger of the two twist
// limits. With projection on, a limb pulled further than projectionDistance from its anchor
// is put back after the step.
class CharacterJoint final : public Joint {
 public:
  Vector3 axis() const { return axis_; }
  void SetAxis(const Vector3& axis);
  Vector3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vector3& axis);
  float lowTwistLimit() const { return lowTwist_; }
  void SetLowTwistLimit(float degrees);
  float highTwistLimit() const { return highTwist_; }
  void SetHighTwistLimit(float degrees);
  float swing1Limit() const { return swing1_; }
  void SetSwing1Limit(float degrees);
  float swing2Limit() const { return swing2_; }
  void SetSwing2Limit(float degrees);

  bool enableProjection() const { return enableProjection_; }
  void SetEnableProjection(bool value) { enableProjection_ = value; }
  float projectionDistance() const { return projectionDistance_; }
  void SetProjectionDistance(float value) { projectionDistance_ = value; }

 private:
  std::unique_ptr<btTypedConstraint> CreateConstraint() override;
  void AfterStep() override;

  Vector3 axis_{1.0f, 0.0f, 0.0f};
  Vector3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwist_ = -20.0f;
  float highTwist_ = 70.0f;
  float swing1_ = 40.0f;
  float swing2_ = 40.0f;
  bool enableProjection_ = false;
  float projectionDistance_ = 0.1f;
};

}  // namespace engine
