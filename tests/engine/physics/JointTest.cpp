#include "engine/TestDriver.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

struct Joints : ::testing::Test {
  TestDriver driver;
};

// The drag set-up: a kinematic holder carries a spring joint to the grabbed body, connected
// where the holder stands, so the body hangs below it and follows it around.
TEST_F(Joints, ASpringHoldsABodyBelowItsHolderAndDragsItAlong) {
  BoxCollider& crate = MakeBox("Crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody& body = crate.gameObject().AddComponent<Rigidbody>();
  body.SetDrag(10.0f);
  body.SetAngularDrag(5.0f);
  GameObject& holder = GameObject::Create("Holder");
  holder.transform().SetPosition({0, 3, 0});
  holder.AddComponent<Rigidbody>().SetIsKinematic(true);
  SpringJoint& spring = holder.AddComponent<SpringJoint>();
  spring.SetSpring(75.0f);
  spring.SetDamper(1.0f);
  spring.SetMaxDistance(0.5f);
  spring.SetConnectedBody(&body);
  EXPECT_TRUE(Near(spring.connectedAnchor(), Vec3::Zero)) << "connected where the holder stands";

  // At rest the stretch beyond 0.5 carries the weight: 75 x (d - 0.5) = 9.81.
  driver.Seconds(3.0f);
  EXPECT_NEAR(Distance(spring.WorldAnchor(), spring.WorldConnectedAnchor()), 0.5f + 9.81f / 75.0f, 0.03f);
  EXPECT_LT(Magnitude(body.velocity()), 0.05f);

  holder.transform().SetPosition({3, 4, 0});
  driver.Seconds(3.0f);
  EXPECT_NEAR(crate.transform().position().x, 3.0f, 0.05f);
  EXPECT_NEAR(crate.transform().position().y, 4.0f - 0.5f - 9.81f / 75.0f, 0.05f);

  // Letting go as the drag does: the body's own damping back, the joint disconnected.
  body.SetDrag(0.0f);
  spring.SetConnectedBody(nullptr);
  const float releasedAt = crate.transform().position().y;
  driver.Seconds(0.5f);
  EXPECT_LT(crate.transform().position().y, releasedAt - 0.5f) << "let go, it falls";
}

TEST_F(Joints, AFixedJointHoldsABodyUntilItIsRemoved) {
  BoxCollider& crate = MakeBox("Crate", {0, 5, 0}, {1, 1, 1});
  crate.gameObject().AddComponent<Rigidbody>();
  FixedJoint& joint = crate.gameObject().AddComponent<FixedJoint>();
  driver.Seconds(1.0f);
  EXPECT_NEAR(crate.transform().position().y, 5.0f, 0.01f);
  joint.SetEnabled(false);
  driver.Seconds(0.5f);
  EXPECT_LT(crate.transform().position().y, 4.0f);
  joint.SetEnabled(true);
  const float heldAt = crate.transform().position().y;
  driver.Seconds(0.5f);
  EXPECT_NEAR(crate.transform().position().y, heldAt, 0.05f) << "held again where it was";
  DestroyImmediate(joint);
  driver.Seconds(0.5f);
  EXPECT_LT(crate.transform().position().y, heldAt - 0.5f);
}

TEST_F(Joints, ProjectionKeepsARagdollLimbOnItsJoint) {
  // A torso held in place and a limb hanging from it by a character joint at the torso's base.
  BoxCollider& torso = MakeBox("Spine", {0, 4, 0}, {0.4f, 0.6f, 0.3f});
  Rigidbody& torsoBody = torso.gameObject().AddComponent<Rigidbody>();
  torsoBody.SetIsKinematic(true);
  CapsuleCollider& limb = MakeStandingCapsule("LeftLeg", {0, 2.9f, 0}, 0.8f, 0.12f);
  Rigidbody& limbBody = limb.gameObject().AddComponent<Rigidbody>();
  CharacterJoint& joint = limb.gameObject().AddComponent<CharacterJoint>();
  joint.SetAnchor({0, 0.8f, 0});
  joint.SetConnectedBody(&torsoBody);
  joint.SetEnableProjection(true);
  joint.SetProjectionDistance(0.1f);
  driver.Frames(2);

  limbBody.AddForce({0, -400, 300}, ForceMode::VelocityChange);
  float worst = 0.0f;
  for (int i = 0; i < 60; ++i) {
    driver.Frames(1);
    worst = std::max(worst, Distance(joint.WorldAnchor(), joint.WorldConnectedAnchor()));
  }
  EXPECT_LT(worst, 0.11f);
  EXPECT_NEAR(Distance(joint.WorldAnchor(), {0, 3.7f, 0}), 0.0f, 0.11f);
}

}  // namespace
}  // namespace engine::testing
