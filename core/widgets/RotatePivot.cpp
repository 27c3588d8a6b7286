/*
 * Scales the turn by frame time, keeping speed independent of frame rate.
 */
#include "core/widgets/RotatePivot.h"

#include "engine/Time.h"
#include "engine/Transform.h"

void RotatePivot::LateUpdate() {
  transform().Rotate(engine::Vec3::Forward, rotationSpeed * engine::Time::deltaTime(), engine::Transform::Space::Self);
}
