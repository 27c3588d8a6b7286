/*
 * Checks ray, line, sweep and overlap queries against one small scene that the fixture builds
 * afresh for each test. Tests aim along +x from a shared eye point, where objects stand at known
 * distances, and compare the collider, distance, point and normal that come back. Layer masks and
 * the trigger choice decide which objects count, so expected results depend on positions, layers
 * and trigger flags together. Later tests move, resize, disable or destroy objects and query
 * again; a moved transform is followed by SyncTransforms or a frame before the next query.
 */
#include "engine/LayerMask.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Carries no behaviour; it gives the head a component that a test can look up by type through the
// collider it hit.
class Marker : public Component {};

// A mask holds one bit per layer, so 1 << kWallLayer selects the wall alone. Neither value may be
// 0, where the floor and the zone live, or 2, which the default mask leaves out.
constexpr int kWallLayer = 10;
constexpr int kBodyPartLayer = 25;

// Along +x from the origin at head height: an object on "Ignore Raycast" (x 1..2), a trigger
// zone (2.5..3.5), a wall (4.5..5.5) and a trigger body part on a kinematic body (7.7..8.3),
// all over a floor whose top is y = 0.
struct PhysicsQueries : ::testing::Test {
  // Members are initialised in declaration order, so the driver exists before the first object is
  // created. The order of the colliders matters too: the overlap test expects the wall before the
  // zone.
  TestDriver driver;
  BoxCollider& floor = MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
  BoxCollider& wall = MakeBox("Wall", {5, 2, 0}, {1, 4, 10}, kWallLayer);
  BoxCollider& zone = MakeBox("Zone", {3, 2, 0}, {1, 4, 10});
  // A solid box, not a trigger; its layer alone keeps it out of queries with the default mask.
  BoxCollider& ghost = MakeBox("Ghost", {1.5f, 2, 0}, {1, 4, 10}, 2);
  SphereCollider& head = MakeSphere("Head", {8, 1.5f, 0}, 0.3f, kBodyPartLayer);
  // At y = 1.5 a ray along +x runs level with the head's centre and within the 0..4 height of the
  // boxes, so it enters the head at 8 - 0.3 = 7.7.
  const Vector3 eye{0, 1.5f, 0};

  PhysicsQueries() {
    TagManager::Add("Stone");
    TagManager::Add("Flesh");
    floor.gameObject().SetTag("Stone");
    zone.SetIsTrigger(true);
    head.SetIsTrigger(true);
    head.gameObject().SetTag("Flesh");
    // Kinematic keeps the head in its place when a test runs frames, and hits on it get a body to
    // report.
    head.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    head.gameObject().AddComponent<Marker>();
  }
};

// The cases send the same ray and vary just the mask and the trigger choice, so a different first
// hit comes from those two. The last part repeats the ray after the global trigger setting is
// switched off.
TEST_F(PhysicsQueries, ClosestRayFollowsMaskAndTriggerChoice) {
  struct Case {
    const char* what;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {"triggers are hit by default", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Zone", 2.5f},
      {"without triggers the wall stops it", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Wall", 4.5f},
      {"every layer includes Ignore Raycast", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "Ghost", 1.0f},
      {"masked to body parts", 1 << kBodyPartLayer, QueryTriggerInteraction::Collide, "Head", 7.7f},
      {"a trigger-only target without triggers", 1 << kBodyPartLayer, QueryTriggerInteraction::Ignore, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Raycast(eye, Vec3::Right, hit, 100.0f, c.mask, c.triggers);
    // ASSERT leaves the test on a mismatch, so the lines below do not read a collider from a ray
    // that found nothing.
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_TRUE(Near(hit.point, eye + Vec3::Right * c.distance));
    // Holds for the sphere as well as the boxes because the ray is aimed at its centre, where the
    // surface faces straight back along -x.
    EXPECT_TRUE(Near(hit.normal, Vec3::Left));
  }
  // Queries left at UseGlobal now skip triggers: the zone at 2.5 drops out and the wall at 4.5
  // comes first.
  Physics::SetQueriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(eye, Vec3::Right, hit));
  EXPECT_EQ(hit.collider->name(), "Wall") << "UseGlobal follows queriesHitTriggers";
  EXPECT_FALSE(Physics::Raycast(eye, Vec3::Right, 4.0f, Physics::DefaultRaycastLayers)) << "too short to reach it";
}

TEST_F(PhysicsQueries, HitCarriesTheObjectsNameTagLayerAndComponents) {
  RaycastHit down;
  // At z = -8 the ray passes clear of the wall, zone and ghost, which reach only to z = -5, and
  // meets nothing before the floor's top.
  ASSERT_TRUE(Physics::Raycast({0, 3, -8}, Vec3::Down, down));
  EXPECT_EQ(down.collider->name(), "Floor");
  EXPECT_EQ(down.collider->tag(), "Stone");
  EXPECT_NEAR(down.distance, 3.0f, 1e-3f);
  EXPECT_TRUE(Near(down.normal, Vec3::Up));
  EXPECT_FALSE(down.rigidbody);
  // With no body on the hit, transform() gives the collider's own; a hit on a body gives the
  // body's transform instead, as the Zombie test shows.
  EXPECT_EQ(down.transform(), &floor.transform());

  RaycastHit part;
  ASSERT_TRUE(Physics::Raycast(eye, Vec3::Right, part, 100.0f, 1 << kBodyPartLayer));
  EXPECT_EQ(part.collider->gameObject().layer(), kBodyPartLayer);
  EXPECT_TRUE(part.collider->CompareTag("Flesh"));
  EXPECT_NE(part.collider->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(part.rigidbody.Get(), head.GetComponent<Rigidbody>());

  // The hit outlives what it refers to, so its references must turn empty, and the head must
  // vanish from queries at once, without a frame in between.
  DestroyImmediate(head.gameObject());
  EXPECT_FALSE(part.collider) << "a kept hit reads empty once its collider is gone";
  EXPECT_EQ(part.transform(), nullptr);
  EXPECT_FALSE(Physics::Raycast(eye, Vec3::Right, 100.0f, 1 << kBodyPartLayer));
}

TEST_F(PhysicsQueries, RaycastAllIsSortedAndReportsEachColliderOnce) {
  // The entries lie at 1.0, 2.5, 4.5 and 7.7. The wall was created before the zone and the ghost,
  // so creation order would give a different list from the one expected here.
  const std::vector<RaycastHit> hits = Physics::RaycastAll(eye, Vec3::Right, 20.0f, Physics::AllLayers);
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) names.push_back(h.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Ghost", "Zone", "Wall", "Head"}));
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  EXPECT_NEAR(hits[2].distance, 4.5f, 1e-3f) << "the wall's entry, not its far side";

  // Only the wall passes both filters: the ghost is out by layer, the zone and the head by being
  // triggers.
  const auto solid = Physics::RaycastAll(eye, Vec3::Right, 20.0f, Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].collider->name(), "Wall");
  // Nothing stands on the -x side, and the floor lies parallel to the ray, 1.5 below it.
  EXPECT_TRUE(Physics::RaycastAll(eye, Vec3::Left, 20.0f).empty());
}

TEST_F(PhysicsQueries, LinecastStopsAtItsEnd) {
  const auto solid = QueryTriggerInteraction::Ignore;
  // This segment ends at x = 4, short of the wall's face at 4.5; the next ends at 5, inside the
  // wall, and so crosses the face.
  EXPECT_FALSE(Physics::Linecast(eye, eye + Vec3::Right * 4.0f, Physics::DefaultRaycastLayers, solid));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast(eye, eye + Vec3::Right * 5.0f, hit, Physics::DefaultRaycastLayers, solid));
  EXPECT_EQ(hit.collider->name(), "Wall");
  // Distance is in world units from the start, not a fraction of the segment, which would be 0.9.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_TRUE(Physics::Linecast(eye, eye + Vec3::Right * 5.0f, 1 << kWallLayer));
  EXPECT_FALSE(Physics::Linecast(eye, eye + Vec3::Right * 5.0f, 1 << 3));
}

TEST_F(PhysicsQueries, QueriesIgnoreCollidersTheyStartIn) {
  RaycastHit hit;
  // The origin is inside the wall. The wall is skipped entirely, its far face at 5.5 included, so
  // the first hit is the head.
  ASSERT_TRUE(Physics::Raycast({5, 1.5f, 0}, Vec3::Right, hit, 100.0f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->name(), "Head");
  // Sweeps follow the same rule: at x = 4.8 the sphere spans 4.3 to 5.3 and already overlaps the
  // wall.
  ASSERT_TRUE(Physics::SphereCast({4.8f, 1.5f, 0}, 0.5f, Vec3::Right, hit, 100.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->name(), "Head");
}

TEST_F(PhysicsQueries, SweepsReportHowFarTheShapeTravelled) {
  const auto solid = QueryTriggerInteraction::Ignore;
  RaycastHit hit;
  // The sphere's centre stops one radius before the face, at 4.5 - 0.5 = 4.0, while the hit point
  // lies on the face itself at 4.5.
  ASSERT_TRUE(Physics::SphereCast(eye, 0.5f, Vec3::Right, hit, 100.0f, Physics::DefaultRaycastLayers, solid));
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-2f);
  EXPECT_TRUE(Near(hit.normal, Vec3::Left, 1e-2f));
  // The limit bounds the travel of the centre, and 3.9 is 0.1 less than contact needs.
  EXPECT_FALSE(Physics::SphereCast(eye, 0.5f, Vec3::Right, hit, 3.9f, Physics::DefaultRaycastLayers, solid));

  // The walker's forward probe: a capsule between two sphere centres, moved along +x.
  ASSERT_TRUE(Physics::CapsuleCast({0, 0.6f, 0}, {0, 1.6f, 0}, 0.5f, Vec3::Right, hit, 100.0f,
                                   Physics::DefaultRaycastLayers, solid));
  // The lower sphere reaches down to 0.6 - 0.5 = 0.1, so the capsule clears the floor and meets
  // the wall first.
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
  // The ground probe: straight down until the lower sphere meets the floor.
  ASSERT_TRUE(Physics::CapsuleCast({0, 1.0f, -8}, {0, 2.0f, -8}, 0.5f, Vec3::Down, hit, 2.0f));
  EXPECT_EQ(hit.collider->name(), "Floor");
  // The lower centre starts at y = 1.0 and its sphere's bottom at 0.5, which leaves half a unit to
  // travel.
  EXPECT_NEAR(hit.distance, 0.5f, 1e-2f);
  EXPECT_TRUE(Near(hit.normal, Vec3::Up, 1e-2f));
  EXPECT_FALSE(Physics::CapsuleCast({0, 1.0f, -8}, {0, 2.0f, -8}, 0.5f, Vec3::Down, 0.4f));
}

TEST_F(PhysicsQueries, OverlapSphereFindsTouchedCollidersInCreationOrder) {
  auto names = [](const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->name());
    return out;
  };
  using Names = std::vector<std::string>;
  // The sphere spans x 3 to 5, so it reaches into the zone, which ends at 3.5, and the wall, which
  // starts at 4.5. Its bottom at y = 0.5 stays off the floor.
  EXPECT_EQ(names(Physics::OverlapSphere({4, 1.5f, 0}, 1.0f)), (Names{"Wall", "Zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere({4, 1.5f, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
            (Names{"Wall"}));
  EXPECT_EQ(names(Physics::OverlapSphere({4, 1.5f, 0}, 1.0f, 1 << kWallLayer)), (Names{"Wall"}));
  // Radius 0.4 covers x 3.6 to 4.4, which fits in the gap between zone and wall.
  EXPECT_EQ(names(Physics::OverlapSphere({4, 1.5f, 0}, 0.4f)), (Names{}));
  // Shifts bind tighter than |, so the mask holds both bits. The floor, which this larger sphere
  // does touch, is left out by layer.
  EXPECT_EQ(names(Physics::OverlapSphere({8, 1.5f, 0}, 3.5f, 1 << kBodyPartLayer | 1 << kWallLayer)),
            (Names{"Wall", "Head"}));

  // Beside a box's edge the sphere's bounds meet the box's while the sphere itself does not.
  MakeBox("Corner", {20, 1, 20}, {1, 1, 1});
  Physics::SyncTransforms();
  // The box's nearest upright edge is at x = z = 19.5, so 0.6 away on both axes and sqrt(0.72),
  // about 0.85, in a straight line. That lies between the two radii, while bounds of 18.9 + 0.75 =
  // 19.65 already cross the box's.
  EXPECT_EQ(names(Physics::OverlapSphere({18.9f, 1, 18.9f}, 0.75f)), (Names{}));
  EXPECT_EQ(names(Physics::OverlapSphere({18.9f, 1, 18.9f}, 0.9f)), (Names{"Corner"}));
}

TEST_F(PhysicsQueries, QueriesFollowChangesMadeAtRunTime) {
  const auto solid = QueryTriggerInteraction::Ignore;
  RaycastHit hit;
  // SyncTransforms carries this move to the queries; the next move relies on a frame instead. The
  // near face is the centre minus half the width: 10 - 0.5 = 9.5.
  wall.transform().SetPosition({10, 2, 0});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(eye, Vec3::Right, hit, 100.0f, Physics::DefaultRaycastLayers, solid));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << "a static collider moved by its transform";

  wall.transform().SetPosition({6, 2, 0});
  driver.Frames(1);
  ASSERT_TRUE(Physics::Raycast(eye, Vec3::Right, hit, 100.0f, Physics::DefaultRaycastLayers, solid));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f) << "picked up at the next frame without asking";

  // No sync or frame follows, so the new size has to count for the very next query. Around x = 6 a
  // width of 3 puts the near face at 4.5.
  wall.SetSize({3, 4, 10});
  ASSERT_TRUE(Physics::Raycast(eye, Vec3::Right, hit, 100.0f, Physics::DefaultRaycastLayers, solid));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "a resized box";

  // Each switch from here takes away the one solid collider that the mask allows on the ray's
  // path, and is undone before the next, so that a miss has a single cause.
  wall.gameObject().SetLayer(2);
  EXPECT_FALSE(Physics::Raycast(eye, Vec3::Right, 100.0f, Physics::DefaultRaycastLayers, solid)) << "layer changed";
  wall.gameObject().SetLayer(kWallLayer);
  wall.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(eye, Vec3::Right, 100.0f, Physics::DefaultRaycastLayers, solid)) << "disabled";
  wall.SetEnabled(true);
  wall.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(eye, Vec3::Right, 100.0f, Physics::DefaultRaycastLayers, solid)) << "inactive";
  wall.gameObject().SetActive(true);
  EXPECT_TRUE(Physics::Raycast(eye, Vec3::Right, 100.0f, Physics::DefaultRaycastLayers, solid));
  // Now solid, the zone passes the Ignore filter and stands at 2.5, in front of the wall.
  zone.SetIsTrigger(false);
  ASSERT_TRUE(Physics::Raycast(eye, Vec3::Right, hit, 100.0f, Physics::DefaultRaycastLayers, solid));
  EXPECT_EQ(hit.collider->name(), "Zone") << "no longer a trigger";
}

// The arm has a collider but no body of its own, so it counts as part of its parent's body. A hit
// names the collider that was struck, while rigidbody and transform() name the body.
TEST_F(PhysicsQueries, CollidersBelowABodyReportTheirOwnColliderAndTheBody) {
  GameObject& body = GameObject::Create("Zombie");
  body.transform().SetPosition({0, 1, 10});
  body.AddComponent<BoxCollider>().SetSize({1, 2, 1});
  Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
  rigidbody.SetIsKinematic(true);
  GameObject& arm = GameObject::Create("Arm", &body.transform());
  // Relative to a parent at (0, 1, 10) this is (2, 1.5, 10) in the world. The sphere's top is then
  // at 1.75, which is 3.25 below a ray started at y = 5.
  arm.transform().SetLocalPosition({2, 0.5f, 0});
  arm.AddComponent<SphereCollider>().SetRadius(0.25f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 5, 10}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider->name(), "Arm");
  EXPECT_EQ(hit.rigidbody.Get(), &rigidbody);
  EXPECT_EQ(hit.transform(), &body.transform());
  EXPECT_NEAR(hit.distance, 3.25f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 5, 10}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider->name(), "Zombie");

  // Without the body, both colliders stand on their own.
  DestroyImmediate(rigidbody);
  // The arm must stay visible to queries as soon as the body is gone, with no frame in between.
  ASSERT_TRUE(Physics::Raycast({2, 5, 10}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider->name(), "Arm");
  EXPECT_FALSE(hit.rigidbody);
}

TEST_F(PhysicsQueries, MeshFacesStopRaysFromTheFrontOnly) {
  // A 2 x 2 square at y = 3 whose corners run clockwise seen from above.
  auto mesh = std::make_shared<TriangleMesh>(
      std::vector<Vector3>{{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, std::vector<int>{0, 1, 2, 0, 2, 3});
  GameObject& roof = GameObject::Create("Roof");
  roof.transform().SetPosition({0, 3, -8});
  // A layer of its own lets the mask 1 << 5 leave out the floor beneath.
  roof.SetLayer(5);
  roof.AddComponent<MeshCollider>().SetSharedMesh(mesh);

  RaycastHit hit;
  // Local x = 0.5, z = 0 falls inside the second triangle, away from the diagonal both triangles
  // share, so the result does not hang on an edge.
  ASSERT_TRUE(Physics::Raycast({0.5f, 6, -8}, Vec3::Down, hit, 100.0f, 1 << 5));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_TRUE(Near(hit.normal, Vec3::Up));
  EXPECT_FALSE(Physics::Raycast({0.5f, 1, -8}, Vec3::Up, 100.0f, 1 << 5)) << "the back face lets rays through";
  // The half width grows from 1 to 3, so the ray at x = 2.5, which would have passed beside the
  // square before, now meets it.
  roof.transform().SetLocalScale({3, 1, 3});
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({2.5f, 6, -8}, Vec3::Down, 100.0f, 1 << 5)) << "scaled with its object";
}

// A plain TEST with no fixture and no driver: queries have to answer with a miss or an empty list
// when no engine has been set up.
TEST(PhysicsQueriesWithoutEngine, AnswerNothing) {
  EXPECT_FALSE(Physics::Raycast(Vec3::Zero, Vec3::Forward));
  EXPECT_TRUE(Physics::RaycastAll(Vec3::Zero, Vec3::Forward).empty());
  EXPECT_TRUE(Physics::OverlapSphere(Vec3::Zero, 1.0f).empty());
}

}  // namespace
}  // namespace engine::testing
