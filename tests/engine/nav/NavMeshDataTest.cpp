/*
 * Builds navigation meshes straight from boxes and triangles, without a scene or agents, and
 * checks the queries on them. The fixture builds one level anew for each of its tests, and the
 * paths, nearest points, rays and ground heights are compared with values worked out from the box
 * sizes. Tolerances allow for a mesh that only approximates the geometry and stays an agent radius
 * away from walls. The last tests build their own sources, for a slope and for input that must be
 * refused.
 */
#include "engine/Log.h"
#include "engine/nav/NavMeshData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::testing {
namespace {

// A 20 x 20 floor (top at y = 0) split by a wall along z from -5 to 5 at x = 0, and a raised
// platform in one corner that no slope reaches.
NavMeshSource Level(bool wall = true) {
  NavMeshSource source;
  source.AddBox({0, -0.5f, 0}, Quaternion(1, 0, 0, 0), {20, 1, 20});
  if (wall) source.AddBox({0, 1, 0}, Quaternion(1, 0, 0, 0), {1, 2, 10});
  // Covers x and z from 6.5 to 9.5 and y from 2 to 3, so the walkable top is 3 m above the floor.
  source.AddBox({8, 2.5f, 8}, Quaternion(1, 0, 0, 0), {3, 1, 3});
  return source;
}

struct NavMeshes : ::testing::Test {
  std::shared_ptr<NavMeshData> mesh = NavMeshData::Build(Level());
};

TEST_F(NavMeshes, APathGoesAroundTheWall) {
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->tileCount(), 1) << "a 20 m floor spans several tiles";
  NavMeshPath path;
  // The third argument is an area mask; -1 has every bit set and so allows every area.
  ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, -1, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, at least one turn at a wall end, and target. Without the wall the path is just its two
  // ends.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5.0f, 0.1f);
  EXPECT_NEAR(path.corners.back().x, 5.0f, 0.1f);
  // Around an end of the wall, keeping the agent radius clear of it.
  for (const Vector3& corner : path.corners) {
    if (std::abs(corner.x) < 1.0f) {
      EXPECT_GT(std::abs(corner.z), 5.2f);
    }
  }
  // Two legs of sqrt(50) = 7.07 past the wall's end make 14.14; less the tolerance of 0.5 that
  // asks for more than 13.64.
  EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 25.0f) - 0.5f);

  NavMeshPath open;
  const auto flat = NavMeshData::Build(Level(false));
  ASSERT_TRUE(flat->CalculatePath({-5, 0, 0}, {5, 0, 0}, -1, open));
  EXPECT_EQ(open.corners.size(), 2u);
  EXPECT_NEAR(open.Length(), 10.0f, 0.1f);
}

TEST_F(NavMeshes, AnUnreachableTargetGivesAPartialPathEndingNearIt) {
  NavMeshPath path;
  // The call returns true for a partial path as well, so only the status tells whether the target
  // can be reached.
  ASSERT_TRUE(mesh->CalculatePath({-5, 0, -5}, {8, 3, 8}, -1, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(path.corners.back().y, 0.0f, 0.2f) << "it stays on the floor";
  EXPECT_LT(Distance(path.corners.back(), {8, 0, 8}), 3.0f);
  // The same path object is passed again on purpose: a failed query must clear the earlier
  // corners, not leave them to be followed.
  EXPECT_FALSE(mesh->CalculatePath({-5, 0, -5}, {50, 0, 50}, -1, path)) << "a target far off the mesh";
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshes, SamplePositionFindsTheNearestPointWithinReach) {
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({-5, 1, -5}, hit, 2.0f, -1));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
  EXPECT_NEAR(hit.distance, 1.0f, 0.2f);
  EXPECT_TRUE(hit.hit);
  // One metre above the platform's top at 3 but four above the floor, so with a reach of 2 only
  // the platform can answer.
  ASSERT_TRUE(mesh->SamplePosition({8, 4, 8}, hit, 2.0f, -1));
  EXPECT_NEAR(hit.position.y, 3.0f, 0.2f) << "the platform top";
  EXPECT_FALSE(mesh->SamplePosition({-5, 5, -5}, hit, 2.0f, -1)) << "too far above";
  EXPECT_FALSE(hit.hit);
  EXPECT_FALSE(mesh->SamplePosition({-5, 0, -5}, hit, 2.0f, 0)) << "no area allowed";
}

TEST_F(NavMeshes, RaycastStopsAtTheWallsEdge) {
  NavMeshHit hit;
  // True means the ray was blocked. The wall's side is at x = -0.5 and the mesh ends about half a
  // metre before it, hence -1.
  ASSERT_TRUE(mesh->Raycast({-5, 0, 0}, {5, 0, 0}, hit, -1));
  EXPECT_NEAR(hit.position.x, -1.0f, 0.25f) << "the wall's side plus the agent radius";
  EXPECT_NEAR(std::abs(hit.normal.x), 1.0f, 0.1f);
  EXPECT_FALSE(mesh->Raycast({-5, 0, -8}, {5, 0, -8}, hit, -1)) << "clear below the wall";
  // A clear ray returns false but still fills in the hit, with the end point as its position.
  EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
}

TEST_F(NavMeshes, GroundHeightIsTheSurfaceWithinTheSpanAroundThePoint) {
  ASSERT_TRUE(mesh);
  float height = -1.0f;
  // The span runs 0.4 down and 0.1 up from the point. From y = 0.2 the floor is 0.2 below and
  // found; from -0.05 it is 0.05 above and found too.
  ASSERT_TRUE(mesh->GroundHeight({-5, 0.2f, -5}, 0.4f, 0.1f, height));
  EXPECT_NEAR(height, 0.0f, 0.02f);
  ASSERT_TRUE(mesh->GroundHeight({-5, -0.05f, -5}, 0.4f, 0.1f, height)) << "a little under the surface";
  EXPECT_NEAR(height, 0.0f, 0.02f);
  ASSERT_TRUE(mesh->GroundHeight({8, 3.2f, 8}, 0.4f, 0.1f, height)) << "on the platform";
  EXPECT_NEAR(height, 3.0f, 0.1f);
  // Each row breaks one condition: from 0.5 the floor is 0.5 down, past 0.4; from -0.2 it is 0.2
  // up, past 0.1; the last two have no mesh at that x and z.
  const struct {
    Vector3 at;
    const char* why;
  } misses[] = {
      {{-5, 0.5f, -5}, "the floor lies further down than the span"},
      {{-5, -0.2f, -5}, "the floor lies further up than the span"},
      {{0.7f, 0, 0}, "beside the wall, where the agent radius keeps the mesh away"},
      {{50, 0, 50}, "off the mesh"},
  };
  for (const auto& miss : misses) EXPECT_FALSE(mesh->GroundHeight(miss.at, 0.4f, 0.1f, height)) << miss.why;
}

TEST(NavMeshGround, OnASlopeTheHeightIsTheSurfaceThereNotThePolygonsTop) {
  NavMeshSource source;
  const float degrees = 15.0f;
  source.AddBox({0, 0, 0}, AngleAxis(degrees, {0, 0, 1}), {10, 0.5f, 10});
  const auto slope = NavMeshData::Build(source);
  ASSERT_TRUE(slope);
  const float tilt = degrees * Mathf::Deg2Rad;
  for (const float x : {-2.0f, 0.0f, 2.0f}) {
    // Half the thickness, measured vertically, is 0.25 / cos 15° = 0.259, and the tilt adds 0.268
    // per metre of x. At x = 2 that gives 0.795, at x = -2 it gives -0.277, so one height for the
    // whole slope would fail.
    const float surface = 0.25f / std::cos(tilt) + x * std::tan(tilt);
    float height = 0.0f;
    ASSERT_TRUE(slope->GroundHeight({x, surface + 0.05f, 0}, 0.4f, 0.1f, height)) << "at x " << x;
    EXPECT_NEAR(height, surface, 0.12f) << "at x " << x;
  }
}

TEST(NavMeshBuild, RefusesInputWithoutWalkableFloor) {
  LogCapture logs;
  EXPECT_EQ(NavMeshData::Build({}), nullptr);
  NavMeshSource broken;
  broken.vertices = {{0, 0, 0}, {1, 0, 0}};
  // Index 2 points past the two vertices 0 and 1.
  broken.indices = {0, 1, 2};
  EXPECT_EQ(NavMeshData::Build(broken), nullptr);
  NavMeshSource wall;
  wall.AddTriangle({0, 0, 0}, {0, 3, 0}, {0, 0, 3});
  EXPECT_EQ(NavMeshData::Build(wall), nullptr) << "a vertical face is not walkable";
  // One message for each of the three refused builds.
  EXPECT_EQ(logs.Count("NavMesh:"), 3);
}

}  // namespace
}  // namespace engine::testing
