#pragma once

#include "engine/Math.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

// Queries on the current engine's navigation mesh. The mesh is baked from the static box and
// mesh colliders of the loaded scenes the first time it is needed after a scene loads, and
// kept by the names of the scenes it came from, so a scene loaded again reuses it.
class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // Corners from the mesh point nearest source to the one nearest target; a partial path ends
  // as close to the target as the mesh allows. False when either end is off the mesh.
  static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
  // The nearest point of the mesh within maxDistance.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
  // True when a mesh edge lies between source and target (hit: where it stops).
  static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);

  // The mesh surface's height straight under or over position, within `below` under it and
  // `above` over it; false where the mesh has no polygon in that span.
  static bool GroundHeight(const Vector3& position, float below, float above, float& height,
                           int areaMask = AllAreas);

  // Bakes the loaded scenes now, replacing what was kept under their names.
  static bool Bake();
  static bool HasMesh();
  // Forgets every kept mesh; the next use bakes again.
  static void ClearCache();
  static const NavMeshBuildSettings& settings();
  static void SetSettings(const NavMeshBuildSettings& settings);  // applies from the next bake
};

}  // namespace engine
