#pragma once

#include "engine/Math.h"
#include "engine/nav/NavMeshTypes.h"

#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// A baked navigation mesh and the query object that searches it (main thread only). Agents
// and the NavMesh calls share one; it stays alive while anything holds it.
class NavMeshData {
 public:
  // Tiles of Recast polygons over the walkable upper faces of the triangles; nullptr, with a
  // warning, when nothing walkable comes out.
  static std::shared_ptr<NavMeshData> Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});

  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const NavMeshBuildSettings& settings() const { return settings_; }
  int tileCount() const { return tiles_; }
  int polygonCount() const { return polygons_; }

  // The nearest point of the mesh within the box of half size `extents` around `position`.
  bool FindNearest(const Vector3& position, const Vector3& extents, unsigned int& polygon, Vector3& nearest,
                   int areaMask = -1) const;
  bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const;
  // The nearest point within maxDistance of the source.
  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
  // Walks the mesh from source toward target; true when an edge stops it first (hit holds
  // where), false when target is reached (hit holds target).
  bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) const;

  // The height of the mesh surface straight under or over position, within `below` under it and
  // `above` over it: the polygon's own surface there, not its bounds. False where no polygon
  // lies in that span.
  bool GroundHeight(const Vector3& position, float below, float above, float& height, int areaMask = -1) const;

  // Half size of the box searched around agents and path ends.
  Vector3 QueryExtents() const;
  dtNavMesh& mesh() const { return *mesh_; }
  dtNavMeshQuery& query() const { return *query_; }
  const dtQueryFilter& Filter(int areaMask) const;

 private:
  NavMeshData() = default;
  struct Deleters;
  NavMeshBuildSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  int tiles_ = 0;
  int polygons_ = 0;
};

}  // namespace engine
