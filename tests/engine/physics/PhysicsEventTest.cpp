/*
 * Checks which trigger and collision callbacks arrive, on which objects, in which order and at
 * which step. A logging component turns each callback into a line of text in a list shared by the
 * whole test, so the order across objects can be compared directly. The driver runs one physics
 * step per frame, which lets a test count events by counting frames. Typically a test moves
 * something, runs a frame and takes the lines written since the last look. The final test builds
 * its own driver, because the default layer matrix has to be set before the world exists.
 */
#include "engine/TestDriver.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Writes "<id> <Callback> <other> @<step>" for every physics event it gets.
class ContactLog : public Component {
 public:
  // Keeps a pointer to the caller's list and does not own it, so the list must be there whenever
  // an event is written. Several logs share one list, which is what records their relative order.
  ContactLog(std::vector<std::string>& log, std::string id) : log_(&log), id_(std::move(id)) {}

  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other.name()); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other.name()); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other.name()); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", c.gameObject()->name());
    // Copied, so a test can look at the contacts after the callback has returned.
    lastEnter = c;
  }
  void OnCollisionStay(const Collision& c) override {
    Add("CollisionStay", c.gameObject()->name());
    lastStay = c;
  }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.gameObject()->name()); }

  Collision lastEnter;
  Collision lastStay;

 private:
  void Add(const char* what, const std::string& other) {
    // A line reads like "ball CollisionEnter Floor @7". The step number is read while the event is
    // delivered, so lines with the same number came from the same step.
    log_->push_back(id_ + " " + what + " " + other + " @" + std::to_string(PhysicsWorld::Current()->stepCount()));
  }
  std::vector<std::string>* log_;
  std::string id_;
};

// Runs single fixed steps: with a 0.02 s frame every frame has exactly one.
EngineOptions OneStepPerFrame() {
  EngineOptions options = TestDriver::DeterministicOptions();
  options.fixedFrameDelta = 0.02f;
  return options;
}

struct PhysicsEvents : ::testing::Test {
  TestDriver driver{OneStepPerFrame()};
  std::vector<std::string> log;
  BoxCollider& floor = MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});

  // Returns the lines so far and leaves the list empty, so each call shows only what happened
  // since the one before.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(PhysicsEvents, CollisionEnterStayExitReachBothSidesInStepOrder) {
  floor.gameObject().AddComponent<ContactLog>(log, "floor");
  // The lowest point is at 0.6 - 0.5 = 0.1 above the floor's top.
  SphereCollider& ball = MakeSphere("Ball", {0, 0.6f, 0}, 0.5f);
  Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
  ContactLog& ballLog = ball.gameObject().AddComponent<ContactLog>(log, "ball");

  // It falls 0.1 and lands within a few steps; the first contact is an Enter on both sides.
  ASSERT_TRUE(driver.RunUntil([&] { return !log.empty(); }, 1.0f));
  // Cuts out the part from "@" on. The landing step is not fixed in advance, but both sides must
  // report the same one.
  const std::string step = log.front().substr(log.front().find('@'));
  // Pairs are told in creation order: the floor's side first.
  EXPECT_EQ(Take(), (std::vector<std::string>{"floor CollisionEnter Ball " + step, "ball CollisionEnter Floor " + step}));
  ASSERT_FALSE(ballLog.lastEnter.contacts.empty());
  const ContactPoint& contact = ballLog.lastEnter.contacts.front();
  EXPECT_TRUE(Near(contact.normal, Vec3::Up, 1e-2f)) << "from the other collider toward this one";
  EXPECT_NEAR(contact.point.y, 0.0f, 0.02f);
  EXPECT_EQ(contact.thisCollider, &ball);
  EXPECT_EQ(contact.otherCollider, &floor);
  // The velocity is that of the other collider relative to this one: 0 for the floor minus a
  // negative fall speed gives a positive y.
  EXPECT_GT(ballLog.lastEnter.relativeVelocity.y, 0.0f) << "the floor rises toward the falling ball";
  EXPECT_FALSE(ballLog.lastEnter.rigidbody) << "the floor has no body";

  driver.Frames(3);
  const std::vector<std::string> stays = Take();
  // Three frames, one step each, two sides: 3 x 2 = 6.
  ASSERT_EQ(stays.size(), 6u) << "one Stay per side per step while resting";
  // The first 24 characters are exactly "floor CollisionStay Ball"; the step number behind them is
  // left out of the comparison.
  EXPECT_EQ(stays[0].substr(0, 24), "floor CollisionStay Ball");
  EXPECT_EQ(stays[1].substr(0, 24), "ball CollisionStay Floor");

  // Set well above the floor in one jump. The next step must report the end of the contact once on
  // each side, and then nothing more.
  body.SetPosition({0, 3, 0});
  driver.Frames(1);
  const std::vector<std::string> exits = Take();
  ASSERT_EQ(exits.size(), 2u);
  EXPECT_EQ(exits[0].substr(0, 24), "floor CollisionExit Ball");
  EXPECT_EQ(exits[1].substr(0, 24), "ball CollisionExit Floor");
  driver.Frames(3);
  EXPECT_TRUE(Take().empty()) << "nothing while apart";
}

TEST_F(PhysicsEvents, TriggersReportToBothObjectsAndToTheBodyAbove) {
  BoxCollider& zone = MakeBox("Zone", {0, 1, 0}, {2, 2, 2});
  // The zone is the trigger of this pair; the sphere on the sensor stays an ordinary collider.
  zone.SetIsTrigger(true);
  zone.gameObject().AddComponent<ContactLog>(log, "zone");
  // A kinematic carrier whose trigger sensor sits on a child object.
  GameObject& carrier = GameObject::Create("Carrier");
  carrier.transform().SetPosition({-5, 1, 0});
  Rigidbody& body = carrier.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  carrier.AddComponent<ContactLog>(log, "carrier");
  GameObject& sensor = GameObject::Create("Sensor", &carrier.transform());
  sensor.AddComponent<SphereCollider>().SetRadius(0.25f);
  sensor.AddComponent<ContactLog>(log, "sensor");

  driver.Frames(2);
  EXPECT_TRUE(Take().empty());
  // The move is carried out by the next physics step, so one frame is enough to bring the sensor
  // from x = -5 into the zone.
  body.MovePosition({0, 1, 0});
  driver.Frames(1);
  // Read after the frame, when the counter still holds the number of the step that wrote the
  // events.
  const std::string at = " @" + std::to_string(PhysicsWorld::Current()->stepCount());
  // The zone was created first and is told first. On the other side the object with the collider
  // comes before the object above it that has the body.
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone TriggerEnter Sensor" + at, "sensor TriggerEnter Zone" + at,
                                              "carrier TriggerEnter Zone" + at}));
  driver.Frames(1);
  EXPECT_EQ(Take().size(), 3u) << "Stay for the three receivers";
  // Moved through the transform this time, not through the body; the contacts must end just the
  // same.
  carrier.transform().SetPosition({5, 1, 0});
  driver.Frames(1);
  const std::string exitAt = " @" + std::to_string(PhysicsWorld::Current()->stepCount());
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone TriggerExit Sensor" + exitAt, "sensor TriggerExit Zone" + exitAt,
                                              "carrier TriggerExit Zone" + exitAt}));
}

TEST_F(PhysicsEvents, StaticCollidersRaiseNoEventsAmongThemselves) {
  floor.gameObject().AddComponent<ContactLog>(log, "floor");
  // Spans y -1 to 1 and so overlaps the floor, while the crate below stands on it. None of the
  // three has a Rigidbody, so neither touching nor overlapping may raise an event.
  BoxCollider& zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2});
  zone.SetIsTrigger(true);
  MakeBox("Crate", {3, 0.5f, 0}, {1, 1, 1});
  driver.Frames(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsEvents, IgnoredLayersPassThroughEachOtherWithoutEvents) {
  floor.gameObject().SetLayer(12);
  floor.gameObject().AddComponent<ContactLog>(log, "floor");
  SphereCollider& ball = MakeSphere("Ball", {0, 0.5f, 0}, 0.5f, 11);
  ball.gameObject().AddComponent<Rigidbody>();
  driver.Frames(2);
  ASSERT_FALSE(Take().empty()) << "resting on the floor at first";

  // Set as (12, 11) and asked as (11, 12): the order of the layers does not matter.
  Physics::IgnoreLayerCollision(12, 11);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 12));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 11));
  driver.Frames(1);
  // Ignoring the pair ends the existing contact with an Exit in the next step. There is one line
  // because only the floor has a log.
  EXPECT_EQ(Take(), (std::vector<std::string>{"floor CollisionExit Ball @" +
                                              std::to_string(PhysicsWorld::Current()->stepCount())}));
  // 30 steps of 0.02 s are 0.6 s, in which a free fall covers about 1.8 m: from 0.5 to below -1.
  driver.Frames(30);
  EXPECT_TRUE(Take().empty());
  EXPECT_LT(ball.transform().position().y, -1.0f) << "fell through the floor";

  Physics::IgnoreLayerCollision(12, 11, false);
  ball.GetComponent<Rigidbody>()->SetPosition({0, 0.6f, 0});
  // The ball has gathered a speed of about 6 m/s by now; without this it would hit the floor at
  // that speed instead of dropping 0.1.
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero);
  ASSERT_TRUE(driver.RunUntil([&] { return !log.empty(); }, 1.0f));
  EXPECT_EQ(log.front().substr(0, 25), "floor CollisionEnter Ball");
}

TEST_F(PhysicsEvents, ASwitchedOffColliderEndsItsContactsOnTheOtherSide) {
  floor.gameObject().AddComponent<ContactLog>(log, "floor");
  BoxCollider& crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate.gameObject().AddComponent<Rigidbody>();
  crate.gameObject().AddComponent<ContactLog>(log, "crate");
  driver.Frames(2);
  // Throws away the Enter and Stay lines of the first contact, so that only the effect of
  // switching off is counted.
  Take();
  crate.SetEnabled(false);
  driver.Frames(1);
  const std::vector<std::string> events = Take();
  // The crate hears its own Exit as well, although its collider is the one switched off. The two
  // frames after that show that the Exit is not repeated.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].substr(0, 25), "floor CollisionExit Crate");
  EXPECT_EQ(events[1].substr(0, 25), "crate CollisionExit Floor");
  driver.Frames(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsEvents, ACallbackMayDestroyWhatTouchedIt) {
  // The shell rule: a contact with a given layer removes the object at once.
  class RemoveOnContact : public Component {
   public:
    void OnCollisionEnter(const Collision& c) override {
      // Destroys the object that owns this very component in the middle of event delivery. Nothing
      // of the component may be used after the call, and the floor's side of the pair must still
      // be handled.
      if (c.gameObject()->layer() == 15) DestroyImmediate(gameObject());
    }
  };
  floor.gameObject().SetLayer(15);
  floor.gameObject().AddComponent<ContactLog>(log, "floor");
  SphereCollider& shell = MakeSphere("Shell", {0, 0.2f, 0}, 0.05f);
  shell.gameObject().AddComponent<Rigidbody>();
  // Turns false once the object is destroyed, which gives the predicate below something valid to
  // ask; the plain reference to the shell would dangle.
  Ref<GameObject> ref(shell.gameObject());
  shell.gameObject().AddComponent<RemoveOnContact>();
  ASSERT_TRUE(driver.RunUntil([&] { return !ref; }, 2.0f));
  // Two more steps with one side of the pair gone, to show that the world goes on without it.
  driver.Frames(2);
  const std::vector<std::string> events = Take();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].substr(0, 26), "floor CollisionEnter Shell");
}

TEST_F(PhysicsEvents, AListenerJoiningAnObjectThatHeardNothingGetsTheNextEvents) {
  // The carrier's body has no handler of its own, so its events go unheard for a while.
  BoxCollider& zone = MakeBox("Zone", {0, 1, 0}, {2, 2, 2});
  zone.SetIsTrigger(true);
  GameObject& carrier = GameObject::Create("Carrier");
  carrier.transform().SetPosition({0, 1, 0});
  carrier.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& sensor = GameObject::Create("Sensor", &carrier.transform());
  sensor.AddComponent<SphereCollider>().SetRadius(0.25f);
  // The overlap begins and lasts for three steps with nobody listening.
  driver.Frames(3);
  carrier.AddComponent<ContactLog>(log, "carrier");
  zone.gameObject().AddComponent<ContactLog>(log, "zone");
  driver.Frames(1);
  const std::string at = " @" + std::to_string(PhysicsWorld::Current()->stepCount());
  // Stay, not Enter: the pair was already known when the listeners joined. A component added late
  // therefore cannot count on seeing an Enter first.
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone TriggerStay Sensor" + at, "carrier TriggerStay Zone" + at}));
  carrier.transform().SetPosition({6, 1, 0});
  driver.Frames(1);
  EXPECT_EQ(Take().size(), 2u) << "Exit for both listeners";
}

TEST_F(PhysicsEvents, ABodyWithOnlyTriggersIsFoundWhereItsTriggersAreNow) {
  // A kinematic body whose colliders are all triggers on children, as the zombies' body parts
  // are, moved by its transform before each step: pairs and queries follow the triggers.
  BoxCollider& zone = MakeBox("Zone", {10, 1, 0}, {2, 2, 2});
  zone.SetIsTrigger(true);
  zone.gameObject().AddComponent<ContactLog>(log, "zone");
  GameObject& bone = GameObject::Create("Bone");
  bone.transform().SetPosition({0, 1, 0});
  bone.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& part = GameObject::Create("Part", &bone.transform());
  part.AddComponent<SphereCollider>().SetRadius(0.3f);
  part.GetComponent<Collider>()->SetIsTrigger(true);
  driver.Frames(2);
  // Stops at 8, where the part reaches x = 8.3 and the zone only begins at 9, so no trigger event
  // may come from these moves.
  for (float x = 2.0f; x <= 8.0f; x += 2.0f) {
    bone.transform().SetPosition({x, 1, 0});
    driver.Frames(1);
    RaycastHit hit;
    // Triggers have to be asked for explicitly with Collide. The ray comes down from y = 5 and
    // meets the sphere's top at 1 + 0.3 = 1.3, well before the floor.
    ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 10.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "Part") << "at x " << x;
    EXPECT_NEAR(hit.point.y, 1.3f, 1e-3f);
    std::vector<std::string> near;
    // The sphere reaches down to y = 0.5 and so stays clear of the floor at 0; only the part can
    // be found.
    for (Collider* found : Physics::OverlapSphere({x, 1, 0}, 0.5f, ~0, QueryTriggerInteraction::Collide))
      near.push_back(found->name());
    EXPECT_EQ(near, std::vector<std::string>{"Part"}) << "at x " << x;
  }
  EXPECT_TRUE(Take().empty());
  bone.transform().SetPosition({10, 1, 0});
  driver.Frames(1);
  const std::string at = " @" + std::to_string(PhysicsWorld::Current()->stepCount());
  // One line, because only the zone has a log.
  EXPECT_EQ(Take(), std::vector<std::string>{"zone TriggerEnter Part" + at});
}

// Sets a pair in the matrix new worlds start from, for one test.
struct DefaultIgnored {
  DefaultIgnored(int a, int b) : a(a), b(b) { Physics::IgnoreLayerCollisionByDefault(a, b); }
  // Lifts the pair again when the scope ends, so that worlds created by later tests do not inherit
  // it. It sets the pair to not ignored whatever it was before, so use it only for pairs that are
  // not ignored by default.
  ~DefaultIgnored() { Physics::IgnoreLayerCollisionByDefault(a, b, false); }
  int a, b;
};

int BroadphasePairs() {
  // Asks Bullet's own pair cache. A missing event would only show that the pair was filtered
  // somewhere; a count of 0 shows that it was never formed.
  return PhysicsWorld::Current()->bullet().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
}

TEST(PhysicsLayerDefaults, NewWorldsStartFromTheDefaultMatrixAndDropThosePairsEntirely) {
  // Declared outside the block, so it outlives the driver and the components that point to it.
  std::vector<std::string> log;
  {
    // Both pairs must be set before the driver, whose new world starts from the default matrix.
    // Destruction runs the other way round: the driver goes first, then the pairs are lifted.
    DefaultIgnored parts(21, 21);
    DefaultIgnored ground(21, 22);
    TestDriver driver{OneStepPerFrame()};
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(22, 21));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(22, 22));
    // Two triggers on kinematic bodies of their own, overlapping, as body parts are.
    for (const char* name : {"PartA", "PartB"}) {
      // Both parts sit at the same point, so without the filter they would certainly overlap.
      SphereCollider& part = MakeSphere(name, {0, 5, 0}, 0.3f, 21);
      part.SetIsTrigger(true);
      part.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
      part.gameObject().AddComponent<ContactLog>(log, name);
    }
    driver.Frames(3);
    EXPECT_EQ(BroadphasePairs(), 0) << "not even a broadphase pair";
    EXPECT_TRUE(log.empty());

    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, 22).gameObject().AddComponent<ContactLog>(log, "floor");
    SphereCollider& ball = MakeSphere("Ball", {3, 0.5f, 0}, 0.5f, 21);
    ball.gameObject().AddComponent<Rigidbody>();
    // The same 0.6 s fall as in the layer test above, here with the pair ignored from the start
    // and therefore without even a first contact or an Exit.
    driver.Frames(30);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(ball.transform().position().y, -1.0f) << "fell through the floor";

    // The world's own matrix still has the last word.
    Physics::IgnoreLayerCollision(21, 22, false);
    ball.GetComponent<Rigidbody>()->SetPosition({3, 0.6f, 0});
    ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero);
    ASSERT_TRUE(driver.RunUntil([&] { return !log.empty(); }, 1.0f));
    EXPECT_EQ(log.front().substr(0, 25), "floor CollisionEnter Ball");
  }
  // Created after the block has ended and both pairs are lifted, so its world starts from the
  // restored defaults.
  TestDriver fresh{OneStepPerFrame()};
  MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(21, 21)) << "the default was lifted again";
}

}  // namespace
}  // namespace engine::testing
