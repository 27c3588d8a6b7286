#pragma once

#include "engine/Math.h"

#include <vector>

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A path over the navigation mesh: its corners from the start to the (reachable) end.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  float Length() const;
};

// A point found on the navigation mesh.
struct NavMeshHit {
  Vector3 position{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  bool hit = false;
};

// How a navigation mesh is baked. Lengths are in world units, the slope in degrees.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;  // highest step an agent walks up
  float agentSlope = 45.0f;
  float cellSize = 0.5f / 3.0f;  // horizontal sampling; a third of the radius keeps corners true
  float cellHeight = 0.1f;
  int tileSize = 64;  // cells per tile side
  float minRegionSize = 8.0f;     // cells per side below which a lone island is dropped
  float mergeRegionSize = 20.0f;  // cells per side below which a region is merged into a neighbour
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;  // cells
};

// World-space triangles to bake from; front faces run clockwise seen from above, so upward
// faces are walkable.
struct NavMeshSource {
  std::vector<Vector3> vertices;
  std::vector<int> indices;

  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
  // A box of full size `size` around `center`, turned by `rotation`.
  void AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& size);
  bool empty() const { return indices.empty(); }
};

}  // namespace engine
