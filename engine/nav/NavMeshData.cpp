/*
 * Bakes collider triangles into a tiled Detour mesh with Recast and answers nearest-point, height,
 * path and ray questions on it. Build checks the triangles, fixes the tile grid, runs one
 * TileBuilder over it cell by cell and sets up the query last. Most lookups first go through
 * FindNearest, which turns a world position into a polygon reference that Detour can start from.
 * They all share one query object and one filter, so even the const methods change state and must
 * not overlap.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {

namespace {

// Bounds the polygon corridor, the corner list and the stack arrays that hold them. A longer
// corridor is cut here and reported as partial.
constexpr int kMaxPathPolygons = 512;
// Nodes one path search may open; when they run out, Detour settles for the best path found so
// far.
constexpr int kQueryNodes = 4096;
constexpr int kGroundPolygons = 16;
// Half width of the column in world units.
constexpr float kGroundColumn = 1e-3f;

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Smallest number of bits that can index v items: 5 gives 3, 8 gives 3, and 0 or 1 gives 0.
int CeilLog2(unsigned int v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// Detour and Recast take points as float[3], so this relies on x, y and z lying next to each other
// in Vector3.
const float* Ptr(const Vector3& v) { return &v.x; }

// One tile of the mesh: the triangles near it rasterised into voxels, walkable surfaces eroded
// by the agent radius, split into regions, traced and turned into polygons.
struct TileBuilder {
  // The references point at Build's locals, so a builder must not outlive that call.
  const NavMeshBuildSettings& s;
  const std::vector<float>& verts;
  const std::vector<int>& tris;
  const std::vector<float>& triBounds;  // minx, minz, maxx, maxz per triangle
  // Bounds of the whole mesh, not of one tile; Build fills them in after construction.
  float bmin[3];
  float bmax[3];
  // False turns off Recast's logging and timers.
  rcContext context{false};

  // Returns the Detour tile data (owned by the caller, dtAlloc'd) or nullptr for an empty tile.
  unsigned char* Build(int tx, int ty, int& size) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // nimbler than the real one. The defaults give 20 cells of height, 4 of climb and 3 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings give the side of a square, while Recast wants its area in cells: 8 becomes 64
    // and 20 becomes 400.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Each tile is built with a margin of its neighbours' geometry, so that erosion and regions
    // come out right up to its edge and adjoining tiles meet. A radius of 3 gives a border of 6,
    // and 64 cells become a field of 76.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float tileWorld = cfg.tileSize * cfg.cs;
    // The tile's own square, widened by the border on all four sides; the height range is the
    // whole mesh's.
    cfg.bmin[0] = bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    std::vector<int> nearTris;
    const int triangleCount = static_cast<int>(tris.size() / 3);
    for (int i = 0; i < triangleCount; ++i) {
      // Compares x and z only, against the widened bounds, so triangles that merely reach into the
      // border are kept too.
      const float* b = &triBounds[static_cast<std::size_t>(i) * 4];
      if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2]) continue;
      nearTris.insert(nearTris.end(), tris.begin() + i * 3, tris.begin() + i * 3 + 3);
    }
    // A null result means the tile is skipped, not that the bake fails.
    if (nearTris.empty()) return nullptr;
    const int nt = static_cast<int>(nearTris.size() / 3);
    // The kept triangles still index the full vertex list, so the count passed on is that of all
    // vertices.
    const int nv = static_cast<int>(verts.size() / 3);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return nullptr;
    // Zero is Recast's unwalkable area; the next call raises it for triangles that face up and are
    // no steeper than the slope limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts.data(), nv, nearTris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&context, verts.data(), nv, nearTris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
      return nullptr;
    // The filters work on the solid spans and must run before the compact field is built, which
    // takes over walkable spans only. The first lets agents step over low obstacles, the second
    // drops ledges, the third drops places without headroom.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
      return nullptr;
    // The compact field replaces the voxels, so their memory is released before the later stages
    // allocate.
    solid.reset();
    // Shrinks the walkable area by the agent radius, which lets paths treat the agent as a point.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *chf)) return nullptr;
    // The region split below reads these distances, so they have to be computed first.
    if (!rcBuildDistanceField(&context, *chf)) return nullptr;
    if (!rcBuildRegions(&context, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
      return nullptr;
    if (contours->nconts == 0) return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *poly)) return nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
      return nullptr;
    // Detour refuses a tile with this many vertices, since its polygons store 16-bit vertex
    // indices.
    if (poly->npolys == 0 || poly->nverts >= 0xffff) return nullptr;

    // Every walkable polygon is area 0, flag bit 0, so that area masks select it.
    for (int i = 0; i < poly->npolys; ++i) {
      if (poly->areas[i] == RC_WALKABLE_AREA) poly->areas[i] = 0;
      poly->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, and the polygon vertices are counted
    // from them, so cfg's wider bounds would shift the tile.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    return data;
  }
};

}  // namespace

// The query points into the mesh, so it goes first. Both calls accept null, which covers a Build
// that gave up halfway.
NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// Any early return after the object exists releases the partly built mesh through the shared
// pointer.
std::shared_ptr<NavMeshData> NavMeshData::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
  if (source.empty()) {
    Log::Warning("NavMesh: nothing to bake");
    return nullptr;
  }
  std::vector<float> verts;
  verts.reserve(source.vertices.size() * 3);
  for (const Vector3& v : source.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const std::vector<int>& tris = source.indices;
  // The loops below and Recast index the vertices unchecked, so one bad index rejects the whole
  // source.
  for (const int i : tris)
    if (i < 0 || static_cast<std::size_t>(i) >= source.vertices.size()) {
      Log::Warning("NavMesh: a triangle index lies outside the vertex list; nothing baked");
      return nullptr;
    }

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), static_cast<int>(source.vertices.size()), bmin, bmax);
  // Room above the highest face for an agent to stand on it.
  bmax[1] += settings.agentHeight;
  std::vector<float> bounds;
  bounds.reserve(tris.size() / 3 * 4);
  // One or two leftover indices that form no triangle are ignored here and in the tile builder.
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector3& a = source.vertices[static_cast<std::size_t>(tris[i])];
    const Vector3& b = source.vertices[static_cast<std::size_t>(tris[i + 1])];
    const Vector3& c = source.vertices[static_cast<std::size_t>(tris[i + 2])];
    bounds.insert(bounds.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
                                 std::max({a.z, b.z, c.z})});
  }

  NavMeshBuildSettings tileSettings = settings;
  // The stored settings keep the raised value, so settings() reports the tile size really used.
  tileSettings.tileSize = std::max(8, settings.tileSize);
  const int tileSize = tileSettings.tileSize;
  int gridWidth = 0, gridHeight = 0;
  rcCalcGridSize(bmin, bmax, settings.cellSize, &gridWidth, &gridHeight);
  // Rounds up so that a partial tile still covers the far edge: 130 cells at 64 per tile need 3
  // tiles.
  const int tilesX = (gridWidth + tileSize - 1) / tileSize;
  const int tilesY = (gridHeight + tileSize - 1) / tileSize;
  // Poly references are 32 bits: tile and polygon indices share 22 of them, the salt the rest.
  const int tileBits = CeilLog2(static_cast<unsigned int>(tilesX * tilesY));
  // Past 14 bits, that is 16384 tiles, fewer than 8 bits would be left to number the polygons of a
  // tile.
  if (tileBits > 14) {
    Log::Warning("NavMesh: the area is too large for its cell size (" + std::to_string(tilesX * tilesY) + " tiles)");
    return nullptr;
  }
  // A grid of 3 by 2 tiles takes 3 bits, which leaves 19 for polygons.
  const int polyBits = 22 - tileBits;

  // The constructor is private, so make_shared cannot reach it.
  auto data = std::shared_ptr<NavMeshData>(new NavMeshData());
  data->settings_ = tileSettings;
  data->mesh_ = dtAllocNavMesh();
  data->query_ = dtAllocNavMeshQuery();
  data->filter_ = std::make_unique<dtQueryFilter>();
  dtNavMeshParams params{};
  // Origin and tile size must match the ones TileBuilder computes with, or positions would be
  // looked up in the wrong tile.
  rcVcopy(params.orig, bmin);
  params.tileWidth = tileSize * settings.cellSize;
  params.tileHeight = tileSize * settings.cellSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (!data->mesh_ || !data->query_ || dtStatusFailed(data->mesh_->init(&params))) {
    Log::Warning("NavMesh: could not set up the mesh");
    return nullptr;
  }
  TileBuilder run{tileSettings, verts, tris, bounds, {}, {}};
  rcVcopy(run.bmin, bmin);
  rcVcopy(run.bmax, bmax);
  for (int y = 0; y < tilesY; ++y)
    for (int x = 0; x < tilesX; ++x) {
      int size = 0;
      unsigned char* tile = run.Build(x, y, size);
      if (!tile) continue;
      // With this flag the mesh owns the tile memory once addTile succeeds; after a failure it is
      // still ours to free.
      const dtStatus added = data->mesh_->addTile(tile, size, DT_TILE_FREE_DATA, 0, nullptr);
      if (dtStatusFailed(added)) {
        dtFree(tile);
        continue;
      }
      ++data->tiles_;
      data->polygons_ += data->mesh_->getTileAt(x, y, 0)->header->polyCount;
    }
  if (data->tiles_ == 0) {
    Log::Warning("NavMesh: no walkable surface in " + std::to_string(tris.size() / 3) + " triangles");
    return nullptr;
  }
  // The query keeps a pointer to the mesh, which is why one object owns both.
  if (dtStatusFailed(data->query_->init(data->mesh_, kQueryNodes))) {
    Log::Warning("NavMesh: could not set up the query");
    return nullptr;
  }
  return data;
}

// With the default agent this is 2 units sideways and 4 up and down.
Vector3 NavMeshData::QueryExtents() const {
  return {settings_.agentRadius * 4.0f, settings_.agentHeight * 2.0f, settings_.agentRadius * 4.0f};
}

// Rewrites the one shared filter, so a reference from an earlier call takes on the new mask. Only
// the low 16 bits count: -1 admits everything, while a mask without bit 0 matches no polygon baked
// here.
const dtQueryFilter& NavMeshData::Filter(int areaMask) const {
  filter_->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter_->setExcludeFlags(0);
  return *filter_;
}

bool NavMeshData::FindNearest(const Vector3& position, const Vector3& extents, unsigned int& polygon, Vector3& nearest,
                              int areaMask) const {
  dtPolyRef ref = 0;
  float point[3];
  // Detour reports success with a zero reference when the box holds no polygon, so both are
  // checked. The outputs stay untouched on failure.
  if (dtStatusFailed(query_->findNearestPoly(Ptr(position), Ptr(extents), &Filter(areaMask), &ref, point)) || !ref)
    return false;
  polygon = ref;
  nearest = {point[0], point[1], point[2]};
  return true;
}

bool NavMeshData::GroundHeight(const Vector3& position, float below, float above, float& height,
                               int areaMask) const {
  // Written as negated comparisons so that NaN is turned away as well.
  if (!(below >= 0.0f) || !(above >= 0.0f)) return false;
  // A thin column over the span: the polygons it meets are the ones under or over the point.
  const float half = (below + above) * 0.5f;
  // The box spans exactly the asked range: at height 10 with 1 below and 0.5 above, the centre is
  // 9.75 and the half height 0.75, covering 9 to 10.5.
  const Vector3 centre(position.x, position.y - below + half, position.z);
  const Vector3 extents(kGroundColumn, half, kGroundColumn);
  dtPolyRef polys[kGroundPolygons];
  int count = 0;
  const dtQueryFilter& filter = Filter(areaMask);
  if (dtStatusFailed(query_->queryPolygons(Ptr(centre), Ptr(extents), &filter, polys, &count, kGroundPolygons)))
    return false;
  // Of layered floors, the one nearest the point.
  bool found = false;
  float best = 0.0f;
  for (int i = 0; i < count; ++i) {
    float h = 0.0f;
    // The search goes by bounds, so it can return a polygon whose outline does not contain the
    // point; that one has no height here.
    if (dtStatusFailed(query_->getPolyHeight(polys[i], Ptr(position), &h))) continue;
    // Recast lifts its detail surface one cell over the voxel tops it samples.
    h -= settings_.cellHeight;
    // Overlapping bounds do not prove that the surface itself lies in the span.
    if (h < position.y - below || h > position.y + above) continue;
    if (!found || std::abs(h - position.y) < std::abs(best - position.y)) best = h;
    found = true;
  }
  if (found) height = best;
  return found;
}

// Snaps both ends to the mesh, finds the corridor of polygons between them, then pulls a straight
// line through it to get the corners. Clearing first means that false always leaves an empty,
// invalid path.
bool NavMeshData::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const {
  path.ClearCorners();
  const Vector3 extents = QueryExtents();
  unsigned int startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!FindNearest(source, extents, startRef, start, areaMask) || !FindNearest(target, extents, endRef, end, areaMask))
    return false;
  const dtQueryFilter& filter = Filter(areaMask);
  dtPolyRef polys[kMaxPathPolygons];
  int count = 0;
  query_->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter, polys, &count, kMaxPathPolygons);
  if (count == 0) return false;
  // Another last polygon means that the end could not be reached or the corridor was cut short.
  const bool complete = polys[count - 1] == endRef;
  if (!complete) {
    // The path then ends at the point of its last polygon closest to the wanted end.
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys[count - 1], Ptr(end), closest, nullptr))) return false;
    end = {closest[0], closest[1], closest[2]};
  }
  float straight[kMaxPathPolygons * 3];
  int corners = 0;
  query_->findStraightPath(Ptr(start), Ptr(end), polys, count, straight, nullptr, nullptr, &corners, kMaxPathPolygons);
  if (corners == 0) return false;
  path.corners.reserve(static_cast<std::size_t>(corners));
  for (int i = 0; i < corners; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return true;
}

bool NavMeshData::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = NavMeshHit{};
  // Rejects zero, negative and NaN distances.
  if (!(maxDistance > 0.0f)) return false;
  unsigned int ref = 0;
  Vector3 nearest;
  if (!FindNearest(source, Vector3(maxDistance), ref, nearest, areaMask)) return false;
  const float distance = Distance(source, nearest);
  // The search box reaches farther at its corners than the distance allows: with a limit of 1, a
  // point offset by 0.9 in x and z is about 1.27 away.
  if (distance > maxDistance) return false;
  hit.position = nearest;
  // Straight up even on a slope; the surface normal is not computed.
  hit.normal = Vec3::Up;
  hit.distance = distance;
  hit.hit = true;
  return true;
}

bool NavMeshData::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) const {
  hit = NavMeshHit{};
  unsigned int startRef = 0;
  Vector3 start;
  if (!FindNearest(source, QueryExtents(), startRef, start, areaMask)) {
    hit.position = source;
    hit.hit = true;
    return true;  // no mesh under the start: blocked at once
  }
  float t = 0.0f;
  float normal[3] = {0, 0, 0};
  dtPolyRef visited[kMaxPathPolygons];
  int visitedCount = 0;
  query_->raycast(startRef, Ptr(start), Ptr(target), &Filter(areaMask), &t, normal, visited, &visitedCount,
                  kMaxPathPolygons);
  // Detour reports the largest float when the ray meets no edge before the target.
  if (t >= 1.0f || t == std::numeric_limits<float>::max()) {
    // The target is returned as given, not snapped to the mesh, while the distance runs from the
    // snapped start.
    hit.position = target;
    hit.distance = Distance(start, target);
    return false;
  }
  // The factor t is the fraction of the way: from x 0 to x 10, 0.3 stops at x 3. Height is
  // interpolated along the same line and does not follow the surface.
  hit.position = start + (target - start) * t;
  hit.normal = {normal[0], normal[1], normal[2]};
  hit.distance = Distance(start, hit.position);
  hit.hit = true;
  return true;
}

}  // namespace engine
