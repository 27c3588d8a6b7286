/*
 * Runs bodies under a driver whose frame is one 0.02 s physics step, and checks how forces,
 * materials, constraints and run-time changes show in their motion. Tests build objects over a
 * shared floor, set up a body, advance by frames or seconds, then read the result from the body or
 * its transform. Some checks read velocity straight after a call, with no step between, and so pin
 * down what takes effect at once. Trials repeated within a test destroy their object first, so
 * that the next one starts in an empty spot.
 */
#include "engine/TestDriver.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::testing {
namespace {

// Ties the frame length to the physics step, so that Frames(1) means one step and Seconds(1.0f)
// means 50, and expected values can be worked out by hand.
EngineOptions OneStepPerFrame() {
  EngineOptions options = TestDriver::DeterministicOptions();
  options.fixedFrameDelta = 0.02f;
  return options;
}

// The player's drive: each fixed step an instant velocity change toward a target velocity,
// at most 5 per axis, and the friction of its capsule picked by whether it is moving.
class Walker : public Component {
 public:
  Vector3 target{0.0f};
  // The combine modes let the capsule's material decide whatever the ground has: friction 0 stays
  // 0 under Minimum, and friction 1 cannot drop below 1 under Maximum.
  std::shared_ptr<PhysicMaterial> moving = PhysicMaterial::Make("zero", 0.0f, 0.0f, PhysicMaterialCombine::Minimum);
  std::shared_ptr<PhysicMaterial> still = PhysicMaterial::Make("high", 1.0f, 0.0f, PhysicMaterialCombine::Maximum);

  // Turns the gap between target and current velocity into an instant change. From rest a target
  // of 4.25 is reached in one step, while a gap of 12 would take three (5, 5, 2). The object must
  // carry a Rigidbody and a CapsuleCollider.
  void FixedUpdate() override {
    Rigidbody& body = *GetComponent<Rigidbody>();
    // Chosen by the wanted velocity, not the present one, so high friction is already on while the
    // body comes to a stop.
    GetComponent<CapsuleCollider>()->SetMaterial(target == Vec3::Zero ? still : moving);
    Vector3 change = target - body.velocity();
    change.x = std::clamp(change.x, -5.0f, 5.0f);
    change.z = std::clamp(change.z, -5.0f, 5.0f);
    // Leaves vertical speed to gravity and contacts; without this line a target with y = 0 would
    // cancel a fall at each step.
    change.y = 0.0f;
    body.AddForce(change, ForceMode::VelocityChange);
  }
};

struct Bodies : ::testing::Test {
  TestDriver driver{OneStepPerFrame()};
  // Its top is at y = 0 and it reaches 30 units each way, which leaves room for the slope at z =
  // 20.
  BoxCollider& floor = MakeBox("Floor", {0, -0.5f, 0}, {60, 1, 60});
};

TEST_F(Bodies, AFrozenCapsuleRestsUprightAndFollowsVelocityChanges) {
  CapsuleCollider& capsule = MakeStandingCapsule("Player", {0, 0.05f, 0}, 2.0f, 0.5f);
  Rigidbody& body = capsule.gameObject().AddComponent<Rigidbody>();
  // Without this, contacts could tip the capsule over. Turning it through its transform, as done
  // further down, still works.
  body.SetFreezeRotation(true);
  Walker& walker = capsule.gameObject().AddComponent<Walker>();

  driver.Seconds(1.0f);
  EXPECT_NEAR(body.position().y, 0.0f, 0.02f) << "feet on the floor";
  EXPECT_LT(Magnitude(body.velocity()), 0.05f);
  EXPECT_TRUE(Near(capsule.transform().up(), Vec3::Up));

  // Below the limit of 5, so full speed is there after one step. A second of it covers about 4.25,
  // and the check for 3.8 leaves some slack.
  walker.target = {4.25f, 0, 0};
  driver.Seconds(1.0f);
  EXPECT_NEAR(body.velocity().x, 4.25f, 0.05f) << "no friction while moving";
  EXPECT_GT(capsule.transform().position().x, 3.8f);
  EXPECT_NEAR(capsule.transform().position().y, 0.0f, 0.02f);
  EXPECT_TRUE(Near(capsule.transform().up(), Vec3::Up)) << "rotation frozen: it does not topple";

  // Turning the object (as the walker does with the view) turns the body with it.
  capsule.transform().SetEulerAngles({0, 90, 0});
  // The gap is now -4.25 on x, again small enough to close in one step.
  walker.target = Vec3::Zero;
  driver.Seconds(0.5f);
  EXPECT_LT(Magnitude(body.velocity()), 0.05f);
  EXPECT_TRUE(Near(capsule.transform().forward(), Vec3::Right));
  const float stoppedAt = capsule.transform().position().x;
  driver.Seconds(0.5f);
  EXPECT_NEAR(capsule.transform().position().x, stoppedAt, 0.01f);

  // A lower capsule (the dead player's posture) still stands on the floor.
  capsule.SetHeight(1.2f);
  // Has to follow the new height: half of 1.2 keeps the lowest point at the feet, while the old
  // centre of 1.0 would leave it 0.4 above them.
  capsule.SetCenter({0, 0.6f, 0});
  driver.Seconds(0.5f);
  RaycastHit top;
  // Starts 3 above the feet, clear of the 1.2 high capsule, because a ray that starts inside a
  // collider ignores it.
  ASSERT_TRUE(Physics::Raycast(capsule.transform().position() + Vec3::Up * 3.0f, Vec3::Down, top));
  EXPECT_NEAR(top.point.y, 1.2f, 0.03f);
}

TEST_F(Bodies, FrictionMaterialsDecideWhetherItSlidesDownASlope) {
  BoxCollider& ramp = MakeBox("Ramp", {0, 2, 20}, {10, 1, 10});
  ramp.transform().SetEulerAngles({0, 0, 20});
  // Not added to any object; it just supplies the two materials that the walking test uses.
  const Walker materials;
  auto slide = [&](const std::shared_ptr<PhysicMaterial>& material) {
    CapsuleCollider& capsule = MakeStandingCapsule("Player", {0, 3.5f, 20}, 2.0f, 0.5f);
    capsule.SetMaterial(material);
    capsule.gameObject().AddComponent<Rigidbody>().SetFreezeRotation(true);
    // The feet start at 3.5, nearly a metre above the ramp's top there (2 + 0.5 / cos 20 degrees,
    // about 2.53). This wait lets the capsule land, so that the drop is not measured as sliding.
    driver.Seconds(0.5f);
    const Vector3 from = capsule.transform().position();
    driver.Seconds(1.0f);
    const float moved = Distance(capsule.transform().position(), from);
    // Clears the ramp for the next call, which starts from the same point.
    DestroyImmediate(capsule.gameObject());
    return moved;
  };
  // A body holds on a slope while friction is at least the slope's tangent; for 20 degrees that is
  // about 0.36, well under 1.
  EXPECT_LT(slide(materials.still), 0.05f) << "high friction holds it";
  EXPECT_GT(slide(materials.moving), 0.5f) << "zero friction lets it slide";
}

TEST_F(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step from rest, mass 2, push 10
  };
  // Force uses mass and time: 10 / 2 * 0.02 = 0.1. Acceleration leaves out mass: 10 * 0.02 = 0.2.
  // Impulse leaves out time: 10 / 2 = 5. VelocityChange leaves out both.
  const Case cases[] = {{ForceMode::Force, 0.1f},
                        {ForceMode::Acceleration, 0.2f},
                        {ForceMode::Impulse, 5.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    SphereCollider& ball = MakeSphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
    body.SetMass(2.0f);
    // Gravity would add downward speed and spoil the check on y.
    body.SetUseGravity(false);
    body.AddForce({10, 0, 0}, c.mode);
    driver.Frames(1);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
    DestroyImmediate(ball.gameObject());
  }
}

TEST_F(Bodies, TorquesAxesLimitsAndDamping) {
  SphereCollider& ball = MakeSphere("Ball", {0, 10, 0}, 0.5f);
  Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  // Damping would take some of the spin that is compared with 50 after a step.
  body.SetAngularDrag(0.0f);

  // The limit applies as the value is set: 100 reads back as 7 before any step has run.
  body.SetAngularVelocity({100, 0, 0});
  EXPECT_NEAR(Magnitude(body.angularVelocity()), 7.0f, 1e-4f) << "the default limit";
  // Has to come before the torque below, or its 50 would be cut to 7.
  body.SetMaxAngularVelocity(100.0f);
  body.SetAngularVelocity({0, 0, 0});
  // A turn about the object's own right axis; the object faces +x, so that axis is world -z.
  ball.transform().SetEulerAngles({0, 90, 0});
  // The object's new rotation counts here without a step in between. VelocityChange also leaves
  // out inertia, so 50 about the local axis becomes a spin of exactly 50.
  body.AddRelativeTorque({50, 0, 0}, ForceMode::VelocityChange);
  EXPECT_TRUE(Near(body.angularVelocity(), {0, 0, -50}));
  driver.Frames(1);
  EXPECT_NEAR(Magnitude(body.angularVelocity()), 50.0f, 1e-2f) << "kept below the raised limit";

  body.SetAngularVelocity(Vec3::Zero);
  body.SetVelocity({10, 0, 0});
  // The step scales velocity by 1 - 10 * 0.02 = 0.8, so 10 becomes 8.
  body.SetDrag(10.0f);
  driver.Frames(1);
  EXPECT_NEAR(body.velocity().x, 8.0f, 1e-3f) << "drag 10 takes a fifth per 0.02 s step";
  body.SetDrag(0.0f);

  // Off-centre pushes turn the body; frozen axes neither move nor turn it.
  body.SetVelocity(Vec3::Zero);
  // The offset (0.5, 0, 0) crossed with the push (0, 0, 1) gives (0, -0.5, 0), a turn about the y
  // axis.
  body.AddForceAtPosition({0, 0, 1}, body.worldCenterOfMass() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
  EXPECT_GT(Magnitude(body.angularVelocity()), 0.1f);
  // Freezing also clears spin the body already has, and does so before the next step.
  body.SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
  EXPECT_TRUE(Near(body.angularVelocity(), Vec3::Zero));
  body.AddForce({0, 0, 5}, ForceMode::VelocityChange);
  body.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  // Neither the new push nor any z speed from the off-centre one may survive this step.
  driver.Frames(1);
  EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f);
  EXPECT_TRUE(Near(body.angularVelocity(), Vec3::Zero));
}

TEST_F(Bodies, ExplosionsFallOffWithDistanceAndCanLift) {
  // Sets off an explosion of strength 10 centred at (0, 10, 0) beside a fresh ball and returns the
  // velocity it gains, read without a step.
  auto push = [&](const Vector3& at, float radius, float upwards) {
    SphereCollider& ball = MakeSphere("Ball", at, 0.25f);
    Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.AddExplosionForce(10.0f, {0, 10, 0}, radius, upwards, ForceMode::VelocityChange);
    // Copied out first, because the body goes away with its object on the next line.
    const Vector3 v = body.velocity();
    DestroyImmediate(ball.gameObject());
    return v;
  };
  // The scale is 1 - distance / radius, here 1 - 5 / 10. Distance runs to the ball's centre;
  // measured to its surface, 4.75 away, the push would be 5.25.
  EXPECT_TRUE(Near(push({0, 10, 5}, 10.0f, 0.0f), {0, 0, 5})) << "half way out: half the push";
  EXPECT_TRUE(Near(push({0, 10, 11}, 10.0f, 0.0f), Vec3::Zero)) << "outside the radius";
  EXPECT_TRUE(Near(push({0, 10, 20}, 0.0f, 0.0f), {0, 0, 10})) << "radius 0: no falloff";
  // The lift bends the direction but not the strength: falloff still uses the real distance of 5,
  // so the length stays 5.
  const Vector3 lifted = push({0, 10, 5}, 10.0f, 5.0f);
  EXPECT_GT(lifted.y, 0.0f);
  EXPECT_NEAR(Magnitude(lifted), 5.0f, 1e-3f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
  BoxCollider& crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& crateBody = crate.gameObject().AddComponent<Rigidbody>();
  BoxCollider& pusher = MakeBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  Rigidbody& pusherBody = pusher.gameObject().AddComponent<Rigidbody>();
  pusherBody.SetIsKinematic(true);
  driver.Seconds(0.2f);
  // Fifty moves of 0.08 take the pusher from x = -3 to 1. Its front face ends at 1.5, so a crate
  // of half width 0.5 that was pushed ahead has its centre around 2.0 or beyond.
  for (int i = 0; i < 50; ++i) {
    pusher.transform().Translate({0.08f, 0, 0}, Transform::Space::World);
    driver.Frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-3f) << "nothing moves a kinematic body";
  EXPECT_GT(crate.transform().position().x, 1.4f) << "the crate was pushed ahead";
  EXPECT_FALSE(crateBody.isKinematic());

  // Checked after a frame: the step takes the body there and the transform must show it.
  pusherBody.MovePosition({-5, 0.5f, 0});
  driver.Frames(1);
  EXPECT_TRUE(Near(pusher.transform().position(), {-5, 0.5f, 0}));
}

TEST_F(Bodies, BodiesCanBeSwitchedAndRemovedAtRunTime) {
  BoxCollider& crate = MakeBox("Crate", {0, 5, 0}, {1, 1, 1});
  Rigidbody& body = crate.gameObject().AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  driver.Seconds(0.5f);
  EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-4f) << "kinematic: held";
  body.SetIsKinematic(false);
  driver.Seconds(0.3f);
  EXPECT_LT(crate.transform().position().y, 4.8f) << "dynamic: falls";
  body.SetUseGravity(false);
  // Switching gravity off does not remove the speed already gained, so the fall has to be stopped
  // separately.
  body.SetVelocity(Vec3::Zero);
  const float heldAt = crate.transform().position().y;
  driver.Seconds(0.3f);
  EXPECT_NEAR(crate.transform().position().y, heldAt, 1e-3f) << "no gravity";

  // Back on, so that staying still afterwards is due to the missing body and not to gravity being
  // off.
  body.SetUseGravity(true);
  DestroyImmediate(body);
  driver.Seconds(0.3f);
  EXPECT_NEAR(crate.transform().position().y, heldAt, 1e-4f) << "without its body the box is static";
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down)) << "and still there for rays";

  // Taken before the collider is destroyed, since crate cannot be used to reach the object after
  // that.
  GameObject& object = crate.gameObject();
  Rigidbody& again = object.AddComponent<Rigidbody>();
  // A start speed of 1 adds about a metre to the fall in the second that follows.
  again.SetVelocity({0, -1, 0});
  DestroyImmediate(crate);
  driver.Seconds(1.0f);
  EXPECT_LT(object.transform().position().y, -0.5f) << "a body without a collider falls through the floor";

  // Falling asleep and waking must both read back at once, with no step in between.
  again.Sleep();
  EXPECT_TRUE(again.IsSleeping());
  again.AddForce({0, 1, 0}, ForceMode::Impulse);
  EXPECT_FALSE(again.IsSleeping()) << "a push wakes it";
}

// A body without a solid collider keeps out of the broadphase; gaining one, losing it, turning a
// trigger solid (a ragdoll's parts) and changing layer move it in and out and keep it simulated.
TEST_F(Bodies, ABodyFindsTheFloorOnceItGainsAColliderAndLosesItAgain) {
  GameObject& object = GameObject::Create("Falling");
  object.transform().SetPosition({0, 3, 0});
  Rigidbody& body = object.AddComponent<Rigidbody>();
  object.SetLayer(3);
  driver.Seconds(0.2f);
  EXPECT_LT(object.transform().position().y, 3.0f) << "simulated while it has no collider";
  // The floor is on layer 0, so this mask leaves it out and a hit could only be the falling
  // object.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::Down, 20.0f, 1 << 3)) << "and no ray finds it";

  SphereCollider& part = object.AddComponent<SphereCollider>();
  part.SetRadius(0.5f);
  part.SetIsTrigger(true);
  driver.Seconds(0.1f);
  part.SetIsTrigger(false);
  // The object has been falling for 0.3 s by now. Putting it back at 2 and stopping it makes the
  // drop start from a known state.
  object.transform().SetPosition({0, 2, 0});
  body.SetVelocity(Vec3::Zero);
  driver.Seconds(1.5f);
  // The collider's centre is at the object's position, so at rest it sits one radius, 0.5, above
  // the floor.
  EXPECT_NEAR(object.transform().position().y, 0.5f, 0.05f) << "rests on the floor";
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down, 20.0f, 1 << 3));

  DestroyImmediate(part);
  // Changes the layer while the body has no collider, which must not stop it from being simulated.
  object.SetLayer(4);
  driver.Seconds(1.0f);
  EXPECT_LT(object.transform().position().y, -0.5f) << "falls through once its collider is gone";
}

}  // namespace
}  // namespace engine::testing
