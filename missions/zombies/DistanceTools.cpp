/*
 * Answers stateless questions about distance, angle and visibility for world positions and
 * transforms. The transform overloads of the distance tests pass their positions to the vector
 * versions, so a change to a limit there affects both. The view tests come in two kinds, one by
 * projection onto a camera's screen and one by the angle and an optional ray from a transform.
 */
#include "missions/zombies/DistanceTools.h"

#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "ui/UICamera.h"
#include "ui/WorldCamera.h"

#include <cmath>
#include <limits>

using engine::Transform;
using engine::Vector3;

Vector3 DistanceTools::GetTargetDifference(const Transform& start, const Transform& end) {
  return end.position() - start.position();
}

void DistanceTools::GetTargetDifference(const Transform& start, const Transform& end, Vector3& out) {
  out = GetTargetDifference(start, end);
}

bool DistanceTools::Between(int number, int lower, int upper, bool inclusive) {
  // The flag governs both ends: 5 in the range 5 to 10 passes when inclusive and fails otherwise.
  return inclusive ? lower <= number && number <= upper : lower < number && number < upper;
}

bool DistanceTools::Between(float number, float lower, float upper, bool inclusive) {
  return inclusive ? lower <= number && number <= upper : lower < number && number < upper;
}

bool DistanceTools::IsWithinDistance(const Vector3& start, const Vector3& end, float distance) {
  // Comparing squares saves the root. Points 3 apart with a limit of 3 give 9 <= 9 and pass.
  return engine::SqrMagnitude(end - start) <= distance * distance;
}

bool DistanceTools::IsWithinDistance(const Transform& start, const Transform& end, float distance) {
  return IsWithinDistance(start.position(), end.position(), distance);
}

bool DistanceTools::IsWithinDistance(const Vector3& start, const Vector3& end, float distance, float& squared) {
  // Written before the test, so the caller gets the value even when the answer is false.
  squared = engine::SqrMagnitude(end - start);
  return squared < distance * distance;
}

bool DistanceTools::IsWithinDistance(const Transform& start, const Transform& end, float distance, float& squared) {
  return IsWithinDistance(start.position(), end.position(), distance, squared);
}

bool DistanceTools::IsBetweenDistance(const Transform& start, const Transform& end, float lower, float upper) {
  const float d = engine::Magnitude(GetTargetDifference(start, end));
  return lower <= d && d <= upper;
}

Transform* DistanceTools::GetClosestTransform(const Transform& start, std::span<Transform* const> list, float& squared) {
  squared = std::numeric_limits<float>::infinity();
  Transform* closest = nullptr;
  for (Transform* t : list) {
    // Null entries are skipped, so a list of nothing else gives the same result as an empty one.
    // If start itself is in the list, it wins with distance 0.
    if (!t) continue;
    const float d = engine::SqrMagnitude(t->position() - start.position());
    if (d < squared) {
      squared = d;
      closest = t;
    }
  }
  return closest;
}

bool DistanceTools::CheckView(const ui::WorldCamera& camera, const Transform& target) {
  const ui::ScreenPoint p = camera.Project(target.position());
  const engine::Vector2 screen = ui::UICamera::screenSize();
  // Guards the divisions below while the screen has no size.
  if (screen.x <= 0 || screen.y <= 0) return false;
  const float x = p.position.x / screen.x;
  const float y = p.position.y / screen.y;
  // Points exactly on the screen's edge do not count. The depth tests are needed because a point
  // behind the camera can still project to coordinates inside the screen.
  return x > 0 && x < 1 && y > 0 && y < 1 && p.depth > 0 && p.inFront;
}

bool DistanceTools::IsWithinView(const Transform& start, const Transform& end, float distance, float fieldOfView,
                                 bool useRay) {
  const Vector3 toEnd = end.position() - start.position();
  // The field of view is the full cone, so 90 allows less than 45 degrees to either side. The
  // distance is used as the ray's length and has no part in this test.
  if (engine::Angle(start.forward(), toEnd) >= fieldOfView * 0.5f) return false;
  if (!useRay) return true;
  engine::RaycastHit hit;
  // The ray starts above the origin of start, which keeps it off the floor at the feet, and aims
  // at the origin of end.
  if (!engine::Physics::Raycast(start.position() + start.up(), end.position() - (start.position() + start.up()), hit,
                                distance))
    return false;
  // The first collider hit must sit on end itself; one on a child object counts as an obstacle.
  if (!hit.collider || &hit.collider->transform() != &end) return false;
  Helpers::DebugLog("Transform " + end.gameObject().name() + " is within view");
  return true;
}

bool DistanceTools::IsTransformLookingAtPos(const Vector3& point, const Transform& transform, float maxAngle) {
  const Vector3 local = transform.InverseTransformPoint(point);
  // Uses x and z alone, so height is ignored: a local point (1, 5, 1) gives 45 degrees. fabs
  // treats left and right alike.
  const float angle = std::fabs(std::atan2(local.x, local.z)) * engine::Mathf::Rad2Deg;
  return angle <= maxAngle;
}
