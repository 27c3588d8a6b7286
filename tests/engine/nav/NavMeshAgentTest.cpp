/*
 * Runs navigation agents in a simulated scene and checks how they plan, steer, follow and report.
 * The fixture builds a floor and a wall from box colliders, and the mesh comes from those
 * colliders, so most tests place an agent, set a destination and let the driver run. Two positions
 * matter throughout: the body's transform and the agent's own simulated position, which may lead,
 * follow or ignore each other depending on the settings. The scene test stands apart from the
 * fixture, because it loads its own registered scenes and compares the meshes they yield.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::testing {
namespace {

// The position is the centre and the size the full extent: a floor at y -0.5 with height 1 has its
// top at y = 0. No Rigidbody is added, which is what lets the box count as static for the bake.
BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size) {
  GameObject& object = GameObject::Create(name);
  object.transform().SetPosition(position);
  BoxCollider& box = object.AddComponent<BoxCollider>();
  box.SetSize(size);
  return box;
}

// A 20 x 20 floor split by a wall along z from -5 to 5 at x = 0, built from colliders.
struct Agents : ::testing::Test {
  // Declared ahead of the boxes, since members are constructed in declaration order and the boxes
  // are created in the running engine.
  TestDriver driver;
  BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  // Covers x -0.5 to 0.5 and z -5 to 5. The floor reaches z ±10, so a gap of 5 remains at each
  // end.
  BoxCollider& wall = Box("Wall", {0, 1, 0}, {1, 2, 10});

  NavMeshAgent& MakeAgent(const Vector3& at) {
    GameObject& object = GameObject::Create("Zombie");
    object.transform().SetPosition(at);
    return object.AddComponent<NavMeshAgent>();
  }
};

TEST_F(Agents, AnAgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  NavMeshAgent& agent = MakeAgent({-5, 0, 0});
  agent.SetStoppingDistance(1.0f);
  ASSERT_TRUE(agent.isOnNavMesh()) << "the mesh is baked from the colliders on first use";
  const Vector3 target{5, 0, 0};
  ASSERT_TRUE(agent.SetDestination(target));
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
  // Past a wall end at (0, 5) each half of the way is sqrt(25 + 25) = 7.07, so the whole is at
  // least 14.14 before the agent radius adds more.
  EXPECT_GT(agent.remainingDistance(), 14.0f) << "the way round, not the straight 10";

  Transform& body = agent.transform();
  // Cleared by the predicate below, which looks at the body while the walk goes on; a check after
  // arrival would miss a shortcut through the wall.
  bool crossedClear = true;
  ASSERT_TRUE(driver.RunUntil(
      [&] {
        const Vector3 p = body.position();
        if (std::abs(p.x) < 1.0f && std::abs(p.z) < 5.0f) crossedClear = false;
        // Both conditions are needed: the agent can be within the stopping distance while it is
        // still braking, and the distances checked below are meant for a body at rest.
        return agent.remainingDistance() <= agent.stoppingDistance() && Magnitude(agent.velocity()) < 0.01f;
      },
      20.0f));
  EXPECT_TRUE(crossedClear) << "never through the wall";
  EXPECT_LE(Distance(body.position(), target), 1.05f);
  EXPECT_GE(Distance(body.position(), target), 0.9f) << "it stopped at the stopping distance, not on the target";
  EXPECT_EQ(agent.desiredVelocity(), Vec3::Zero);
  EXPECT_TRUE(agent.hasPath()) << "arriving keeps the path";
  // For an upright body the two parts of the unit forward vector add up to between 1 and 1.41; a
  // body tipped to face up or down would come near 0.
  EXPECT_GT(std::abs(body.forward().x) + std::abs(body.forward().z), 0.5f);
}

// The zombie set-up: no acceleration, so the agent only tells the way; something else moves
// the body and the agent follows it.
TEST_F(Agents, DesiredVelocityLeadsToTheNextCornerWithoutMovingTheAgent) {
  NavMeshAgent& agent = MakeAgent({-5, 0, -8});
  agent.SetAcceleration(0.0f);
  agent.SetSpeed(2.0f);
  agent.SetStoppingDistance(2.5f);
  ASSERT_TRUE(agent.SetDestination({5, 0, -8}));
  // Read before any frame has run, so the path and the velocity must be there as soon as
  // SetDestination returns.
  const Vector3 desired = agent.desiredVelocity();
  EXPECT_NEAR(Magnitude(desired), 2.0f, 1e-3f) << "at full speed, whatever the acceleration";
  // At z = -8 the straight way passes 3 m clear of the wall's end at z = -5, so the direction is
  // plain +x and the velocity is (2, 0, 0).
  EXPECT_NEAR(desired.x, 2.0f, 1e-2f);
  EXPECT_EQ(desired.y, 0.0f);

  driver.Seconds(0.5f);
  // Half a second at speed 2 would have brought a moving body to x = -4.
  EXPECT_NEAR(agent.transform().position().x, -5.0f, 1e-4f) << "the agent did not move the body";
  EXPECT_EQ(agent.velocity(), Vec3::Zero);

  // The body walks by itself (root motion); the agent keeps up with it.
  agent.transform().SetPosition({1, 0, -8});
  // No frame runs between the move and this read, so the agent has to pick up the transform when
  // it is asked. From x = 1 to the target at 5 leaves 4.
  EXPECT_NEAR(agent.nextPosition().x, 1.0f, 0.05f);
  EXPECT_NEAR(agent.remainingDistance(), 4.0f, 0.1f);
  EXPECT_NEAR(agent.desiredVelocity().x, 2.0f, 1e-2f);
  // Two metres remain, less than the stopping distance of 2.5. Setting that distance to 0 brings
  // the velocity back without a new destination.
  agent.transform().SetPosition({3, 0, -8});
  EXPECT_EQ(agent.desiredVelocity(), Vec3::Zero) << "inside the stopping distance";
  agent.SetStoppingDistance(0.0f);
  EXPECT_NEAR(agent.desiredVelocity().x, 2.0f, 1e-2f);
  agent.SetIsStopped(true);
  EXPECT_EQ(agent.desiredVelocity(), Vec3::Zero);
  agent.SetIsStopped(false);
  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.desiredVelocity(), Vec3::Zero);
  // Without a path the remaining distance is 0, the same as on arrival, so code that waits for
  // arrival must look at hasPath too.
  EXPECT_EQ(agent.remainingDistance(), 0.0f);

  // A body moved far (a networked correction) is followed too, and the path planned again.
  ASSERT_TRUE(agent.SetDestination({5, 0, -8}));
  agent.transform().SetPosition({-5, 0, 8});
  EXPECT_NEAR(agent.nextPosition().z, 8.0f, 0.05f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.destination().x, 5.0f, 0.05f);
}

// With both updates off the agent's simulated position runs ahead while the transform stays
// behind, and SetNextPosition moves only the former.
TEST_F(Agents, WithoutUpdatePositionOnlyTheAgentMoves) {
  NavMeshAgent& agent = MakeAgent({-5, 0, -8});
  agent.SetUpdatePosition(false);
  agent.SetUpdateRotation(false);
  ASSERT_TRUE(agent.SetDestination({5, 0, -8}));
  driver.Seconds(1.0f);
  EXPECT_NEAR(agent.transform().position().x, -5.0f, 1e-4f);
  EXPECT_GT(agent.nextPosition().x, -3.5f);
  agent.SetNextPosition({0, 0, -8});
  EXPECT_NEAR(agent.nextPosition().x, 0.0f, 0.05f);
  EXPECT_NEAR(agent.transform().position().x, -5.0f, 1e-4f);
}

TEST_F(Agents, WarpAndAgentsOffTheMesh) {
  LogCapture& logs = driver.logs();
  NavMeshAgent& agent = MakeAgent({-5, 0, -8});
  ASSERT_TRUE(agent.SetDestination({5, 0, -8}));
  // The point lies 0.7 above the floor; Warp puts the body on the mesh below it and drops the path
  // that was set before.
  ASSERT_TRUE(agent.Warp({6, 0.7f, 6}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_NEAR(agent.transform().position().x, 6.0f, 0.05f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.2f) << "on the mesh";
  // The floor ends at 10, so (60, 60) has no mesh anywhere near. The call returns false and logs a
  // message.
  EXPECT_FALSE(agent.Warp({60, 0, 60}));
  EXPECT_TRUE(logs.Contains("Warp found no navigation mesh"));

  NavMeshAgent& lost = MakeAgent({60, 0, 60});
  EXPECT_FALSE(lost.isOnNavMesh());
  EXPECT_FALSE(lost.SetDestination({0, 0, -8}));
  EXPECT_FALSE(lost.SetDestination({0, 0, -8}));
  EXPECT_EQ(logs.Count("SetDestination needs the agent on a navigation mesh"), 1) << "said once, not every frame";
  // Moving the transform is enough to recover: after one frame the agent is on the mesh, with no
  // Warp or new component.
  lost.transform().SetPosition({-8, 0, -8});
  driver.Frames(1);
  EXPECT_TRUE(lost.isOnNavMesh()) << "placed once it comes near the mesh";
}

TEST_F(Agents, OnlyStaticCollidersAreBaked) {
  Rigidbody& crate = Box("Crate", {-5, 0.5f, 0}, {2, 1, 2}).gameObject().AddComponent<Rigidbody>();
  // Kinematic, so the crate stays where it was put instead of being moved by gravity. Its top is
  // at y = 1, which would be the sampled height if it were baked.
  crate.SetIsKinematic(true);
  BoxCollider& zone = Box("Zone", {5, 0.5f, 0}, {2, 1, 2});
  zone.SetIsTrigger(true);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-5, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.2f) << "the floor under a body, not the body's top";
  ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.2f) << "through a trigger";

  crate.GetComponent<BoxCollider>()->SetNavigationStatic(true);
  ASSERT_TRUE(NavMesh::Bake());
  // The crate now covers x -6 to -4 and z -1 to 1. From its centre the floor is at least 1 m away
  // sideways and the top 1 m up, both beyond the reach of 0.5.
  EXPECT_FALSE(NavMesh::SamplePosition({-5, 0, 0}, hit, 0.5f, NavMesh::AllAreas)) << "marked static: baked in";
  NavMeshPath path;
  EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, -8}, {8, 0, 8}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST(NavMeshScenes, AMeshIsBakedWhenASceneLoadsAndKeptByItsName) {
  // A function-local static runs the registration once per process, even when the test is
  // repeated.
  static const bool registered = [] {
    SceneManager::RegisterScene("NavTestYard", [](Scene&) { Box("Ground", {0, -0.5f, 0}, {10, 1, 10}); });
    SceneManager::RegisterScene("NavTestHall", [](Scene&) { Box("Ground", {0, -0.5f, 0}, {30, 1, 6}); });
    return true;
  }();
  ASSERT_TRUE(registered);
  TestDriver driver;
  NavWorld& nav = *NavWorld::Current();
  ASSERT_TRUE(driver.LoadScene("NavTestYard"));
  // Holding the shared pointer keeps this mesh alive, so its address cannot be reused and the
  // comparisons below really tell two meshes apart.
  const std::shared_ptr<NavMeshData> yard = nav.mesh();
  ASSERT_TRUE(yard);
  NavMeshHit hit;
  // The yard ends at x = 5, 7 m short of this point; the hall reaches x = 15 and contains it.
  EXPECT_FALSE(NavMesh::SamplePosition({12, 0, 0}, hit, 1.0f, NavMesh::AllAreas));

  ASSERT_TRUE(driver.LoadScene("NavTestHall"));
  EXPECT_NE(nav.mesh(), yard);
  EXPECT_TRUE(NavMesh::SamplePosition({12, 0, 0}, hit, 1.0f, NavMesh::AllAreas));

  ASSERT_TRUE(driver.LoadScene("NavTestYard"));
  EXPECT_EQ(nav.mesh(), yard) << "taken from the cache, not baked again";
  NavMesh::ClearCache();
  EXPECT_NE(nav.mesh(), yard);
  EXPECT_TRUE(nav.mesh());
}

}  // namespace
}  // namespace engine::testing
