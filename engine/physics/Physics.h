#pragma once

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class Collider;

// Queries and settings of the current engine's physics world. Queries see the world as of the
// last step, plus everything enabled, disabled, reshaped or moved through a Rigidbody since;
// transforms moved directly are picked up at the first query of each frame, or at once after
// SyncTransforms(). Directions need not be normalised. Rays and sweeps ignore colliders they
// start inside, and rays pass through the back of mesh triangles.
class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = 1e30f;

  // The closest hit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider on the ray, once each at its nearest hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A ray from start to end.
  static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Sweeps; the hit's distance is how far the shape travelled.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // point1 and point2 are the centres of the capsule's end spheres.
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider overlapping the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The layer-collision matrix: colliders on two ignoring layers pass through each other and
  // raise no events. Queries are not affected (they use their layer masks).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The matrix every physics world starts from (a setting of the game, made once at start-up);
  // also applied to the current world.
  static void IgnoreLayerCollisionByDefault(int layer1, int layer2, bool ignore = true);

  static Vector3 gravity();  // (0, -9.81, 0) by default
  static void SetGravity(const Vector3& gravity);
  // Whether queries with UseGlobal report triggers (true by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Applies every transform change made since the last step to the physics world now.
  static void SyncTransforms();
};

}  // namespace engine
