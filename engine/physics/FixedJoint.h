#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds the two bodies in the pose they had relative to each other when it was connected.
class FixedJoint final : public Joint {
 private:
  std::unique_ptr<btTypedConstraint> CreateConstraint() override;
};

}  // namespace engine
