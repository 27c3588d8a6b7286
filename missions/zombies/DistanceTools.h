#pragma once

#include "engine/Math.h"

#include <span>

namespace engine {
class Transform;
}
namespace ui {
class WorldCamera;
}

// Geometry tests between transforms, on world positions. Distances compare squares.
class DistanceTools {
 public:
  DistanceTools() = delete;

  static engine::Vector3 GetTargetDifference(const engine::Transform& start, const engine::Transform& end);
  static void GetTargetDifference(const engine::Transform& start, const engine::Transform& end, engine::Vector3& out);
  static bool Between(int number, int lower, int upper, bool inclusive);
  static bool Between(float number, float lower, float upper, bool inclusive);
  // The limit itself counts.
  static bool IsWithinDistance(const engine::Transform& start, const engine::Transform& end, float distance);
  static bool IsWithinDistance(const engine::Vector3& start, const engine::Vector3& end, float distance);
  // Strictly inside; the squared distance is written out.
  static bool IsWithinDistance(const engine::Transform& start, const engine::Transform& end, float distance,
                               float& squared);
  static bool IsWithinDistance(const engine::Vector3& start, const engine::Vector3& end, float distance, float& squared);
  static bool IsBetweenDistance(const engine::Transform& start, const engine::Transform& end, float lower, float upper);
  // The nearest of the list (the first on ties); nullptr and infinity for an empty list.
  static engine::Transform* GetClosestTransform(const engine::Transform& start,
                                                std::span<engine::Transform* const> list, float& squared);
  static bool CheckView(const ui::WorldCamera& camera, const engine::Transform& target);
  static bool IsWithinView(const engine::Transform& start, const engine::Transform& end, float distance,
                           float fieldOfView, bool useRay);
  static bool IsTransformLookingAtPos(const engine::Vector3& point, const engine::Transform& transform, float maxAngle);
};
