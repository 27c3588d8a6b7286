/*
 * Drives an Animator and an Animation component through a TestDriver, frame by frame, and checks
 * what they report. The controller built here loops Walk and leaves it for a one-shot Attack; its
 * hook, the animation events and the Zombie component append text to one shared list, so a test
 * can compare the order of calls from different sources. Small helper components count callbacks
 * to show who gets the root motion. Parameters set between frames take effect when the driver next
 * runs a frame, so tests set them first and then advance. The expected numbers rest on 60 frames
 * making one second.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Times an attack the way the zombie's state hook does: by the normalised time rounded to two
// decimals on every update of the state.
class AttackHook : public StateMachineBehaviour {
 public:
  explicit AttackHook(Lines* lines) : lines_(lines) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
    lines_->push_back(std::string("enter ") + (s.IsName("Base Layer.Attack") ? "Attack" : "?"));
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
    // At 60 frames a second a one-second state moves on by about 0.0167 per update, more than the
    // 0.01 rounding step, so two updates in a row cannot round to the same mark. Update 18 gives
    // 18/60 = 0.30 and update 45 gives 0.75, while their neighbours round to 0.28, 0.32, 0.73 and
    // 0.77. Another frame rate could step over a mark altogether.
    const float t = std::round(s.normalizedTime * 100.0f) / 100.0f;
    if (t == 0.30f) lines_->push_back("swoosh");
    if (t == 0.75f) lines_->push_back("hit");
  }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
    lines_->push_back("exit Attack");
    // Attack is entered when AnimateInt equals 8 and Animate is set. Clearing the number here
    // keeps Walk from going straight back into Attack while Animate is still true.
    a.SetInteger("AnimateInt", 0);
  }

 private:
  // Not owned; the list belongs to the test fixture.
  Lines* lines_;
};

// Receives the animation events. Their function names are looked up as strings in the message
// table, so renaming a method without its table entry, or the event, breaks the link at run time
// and not at compile time.
class Zombie : public Component {
 public:
  explicit Zombie(Lines* lines) : lines_(lines) {}
  const MessageTable* Messages() const override {
    // Static, so the table is built on the first call and shared by all instances, and the
    // returned pointer stays valid.
    static const auto table = MessageTable::Of<Zombie>({{"Step", &Zombie::Step}, {"Hurt", &Zombie::Hurt}});
    return &table;
  }
  void Step() { lines_->push_back("Step @" + std::to_string(Time::frameCount())); }
  // The float comes from the event itself. The cast drops the decimals, so 12.0 is logged as "Hurt
  // 12".
  void Hurt(float amount) { lines_->push_back("Hurt " + std::to_string(static_cast<int>(amount))); }

 private:
  Lines* lines_;
};

// Takes the root motion over, as a character motor does.
class Motor : public Component {
 public:
  void OnAnimatorMove() override {
    auto* animator = GetComponent<Animator>();
    // The delta is for the current frame, so it has to be summed on each call. It is already
    // turned by the object's rotation: an object facing +x adds to moved.x although the clip walks
    // along z.
    moved += animator->deltaPosition();
    ++calls;
  }
  void OnAnimatorIK(int layer) override { ikLayers.push_back(layer); }
  Vector3 moved{0.0f};
  int calls = 0;
  std::vector<int> ikLayers;
};

// Handles OnAnimatorMove without reading the root motion, as a foot planter or a step counter may.
class MoveCounter : public Component {
 public:
  void OnAnimatorMove() override { ++calls; }
  int calls = 0;
};

// Works every frame but has no OnAnimatorMove of its own.
class Bystander : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

// Builds the two-state controller the fixture plays. The list pointer is passed on to the hooks,
// so the list must outlive any animator playing this controller.
std::shared_ptr<AnimatorController> Controller(Lines* lines) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Zombie";
  c->AddParameter("Animate", AnimatorControllerParameterType::Bool);
  c->AddParameter("AnimateInt", AnimatorControllerParameterType::Int);
  c->AddParameter("Forward", AnimatorControllerParameterType::Float);
  auto& base = c->AddLayer("Base Layer");
  // Without the IK pass on this layer Motor would get no OnAnimatorIK calls.
  base.ikPass = true;
  auto& walk = base.AddState("Walk", 0.5f, true);
  walk.rootVelocity = {0.0f, 0.0f, 1.5f};
  // Event times are fractions of the state's length: 0.5 of a 0.5 s walk falls 0.25 s into each
  // cycle.
  walk.AddEvent(0.5f, "Step");
  auto& attack = base.AddState("Attack", 1.0f, false);
  attack.AddEvent(0.75f, "Hurt", 12.0f);
  // The state holds a factory and not a finished hook, so a hook object can be made when one is
  // needed.
  attack.behaviours.emplace_back([lines] { return std::make_unique<AttackHook>(lines); });
  // Conditions chained on one transition must all hold, whereas the two separate transitions out
  // of Attack below are alternatives: Animate going false, or the end of the clip.
  walk.AddTransition("Attack").When("Animate", AnimatorConditionMode::If).When("AnimateInt", AnimatorConditionMode::Equals, 8);
  attack.AddTransition("Walk").When("Animate", AnimatorConditionMode::IfNot);
  attack.AddTransition("Walk").ExitTime(1.0f);
  return c;
}

// Members are initialised in the order they are declared. The driver stands before the object is
// created, and zombie must precede animator, whose initialiser uses it.
struct AnimatorFixture : ::testing::Test {
  TestDriver driver;
  Lines lines;
  GameObject& zombie = GameObject::Create("Zombie");
  Animator& animator = zombie.AddComponent<Animator>(Controller(&lines));
};

// Animate stays true throughout, so the attack ends by its exit time. The event and the hook both
// fall on 0.75, and the expected order shows that the event is delivered before the state's update
// hook runs.
TEST_F(AnimatorFixture, AttackHookAndEventLandOnceEachAtTheirTimesAtSixtyFrames) {
  zombie.AddComponent<Zombie>(&lines);
  driver.Frames(1);
  animator.SetBool("Animate", true);
  animator.SetInteger(Animator::StringToHash("AnimateInt"), 8);
  driver.Frames(1);
  ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  // Drops the "enter Attack" line, so the comparison covers just what happens during and after the
  // attack.
  lines.clear();
  driver.Frames(62);  // one second of attack and a little
  const Lines expected = {"swoosh", "Hurt 12", "hit", "exit Attack"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));  // left by its exit time
  EXPECT_EQ(animator.GetInteger("AnimateInt"), 0);
}

// The walk cycle is 30 frames long, so the second step comes 30 frames after the first, at frame
// 45.
TEST_F(AnimatorFixture, LoopEventsCallMethodsByNameEachCycle) {
  zombie.AddComponent<Zombie>(&lines);
  driver.Frames(60);  // 1 s of a 0.5 s walk: steps at 0.25 s and 0.75 s
  const Lines expected = {"Step @15", "Step @45"};
  EXPECT_EQ(lines, expected);
}

// No Zombie component is added, so "Step" finds no method. The normalised time of a looping state
// is not wrapped: 1 s at speed 2 is 2 s of a 0.5 s clip, which reads 4.0 and passes the event at
// 0.5, 1.5, 2.5 and 3.5.
TEST_F(AnimatorFixture, EventWithoutReceiverIsReportedOnceAndSpeedScalesTime) {
  animator.SetSpeed(2.0f);
  driver.Frames(60);  // four steps at double speed, no one listening
  EXPECT_EQ(driver.logs().Count("the animation event has no receiver: 'Step'"), 1);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 4.0f, 1e-3f);
}

TEST_F(AnimatorFixture, RootMotionMovesTheObjectUnlessAComponentTakesItOver) {
  animator.SetApplyRootMotion(true);
  zombie.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));  // facing +x
  driver.Frames(60);
  // The clip walks 1.5 m/s along local z; turned by 90 degrees about y, one second of it becomes
  // 1.5 m along x.
  EXPECT_NEAR(zombie.transform().position().x, 1.5f, 1e-3f);
  EXPECT_NEAR(zombie.transform().position().z, 0.0f, 1e-3f);

  Motor& motor = zombie.AddComponent<Motor>();
  const Vector3 before = zombie.transform().position();
  driver.Frames(30);
  EXPECT_EQ(zombie.transform().position(), before);  // the motor owns it now
  EXPECT_EQ(motor.calls, 30);
  EXPECT_NEAR(motor.moved.x, 0.75f, 1e-3f);
  // The parentheses make thirty zeros, one IK call per frame for layer 0; braces would make a list
  // of two numbers.
  EXPECT_EQ(motor.ikLayers, std::vector<int>(30, 0));
}

// Having a handler is what counts, not reading the delta. The three stages are a component without
// the hook, an enabled one with it, and the same one disabled.
TEST_F(AnimatorFixture, OnlyAnEnabledComponentWithItsOwnOnAnimatorMoveTakesRootMotionOver) {
  animator.SetApplyRootMotion(true);
  const Bystander& bystander = zombie.AddComponent<Bystander>();
  driver.Frames(60);
  EXPECT_NEAR(zombie.transform().position().z, 1.5f, 1e-3f) << "a component without the hook leaves it to the animator";
  EXPECT_EQ(bystander.updates, 60);

  MoveCounter& counter = zombie.AddComponent<MoveCounter>();
  const Vector3 before = zombie.transform().position();
  driver.Frames(30);
  EXPECT_EQ(zombie.transform().position(), before) << "taken over, though the root motion was never read";
  EXPECT_EQ(counter.calls, 30);

  counter.SetEnabled(false);
  driver.Frames(30);
  // Half a second at 1.5 m/s is 0.75 m. It is measured from the spot where the object was held, so
  // the motion withheld earlier is not made up afterwards.
  EXPECT_NEAR(zombie.transform().position().z, before.z + 0.75f, 1e-3f) << "a disabled handler takes nothing over";
  EXPECT_EQ(counter.calls, 30);
}

TEST_F(AnimatorFixture, ParametersByNameOrIdWithMistakesReportedOnce) {
  // The last two arguments are a damping time and a time step, so a single call goes just part of
  // the way to 1.0. The checks therefore ask for a value strictly between 0 and 1.
  animator.SetFloat("Forward", 1.0f, 0.1f, 1.0f / 60.0f);
  EXPECT_GT(animator.GetFloat(Animator::StringToHash("Forward")), 0.0f);
  EXPECT_LT(animator.GetFloat("Forward"), 1.0f);
  animator.SetBool("Sprint", true);
  animator.SetBool("Sprint", true);
  // Forward exists but is a float, which gives a different message from an unknown name.
  animator.SetBool("Forward", true);
  EXPECT_EQ(driver.logs().Count("no parameter 'Sprint'"), 1);
  EXPECT_TRUE(driver.logs().Contains("of another type: 'Forward'"));
  EXPECT_FALSE(animator.GetBool("Animate"));
}

TEST_F(AnimatorFixture, SwitchingTheAnimatorOffAndOnStartsAfresh) {
  driver.Frames(10);
  animator.SetBool("Animate", true);
  animator.SetInteger("AnimateInt", 8);
  driver.Frames(2);
  ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  animator.SetEnabled(false);
  driver.Frames(5);
  animator.SetEnabled(true);
  // Checked without running a frame: enabling alone puts back the first state, the parameter
  // defaults and a zero clock.
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_FALSE(animator.GetBool("Animate"));
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorFixture, IkSettersOnlyRecord) {
  animator.SetLookAtWeight(1.0f, 0.2f, 2.5f);
  animator.SetLookAtPosition({1.0f, 2.0f, 3.0f});
  animator.SetIKPosition(AvatarIKGoal::RightHand, {0.5f, 1.0f, 0.0f});
  animator.SetIKPositionWeight(AvatarIKGoal::RightHand, 0.8f);
  EXPECT_EQ(animator.lookAtWeights().body, 0.2f);
  // A head weight above 1 is kept as given, so the setter does not clamp it.
  EXPECT_EQ(animator.lookAtWeights().head, 2.5f);
  EXPECT_EQ(animator.lookAtPosition(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), Vector3(0.5f, 1.0f, 0.0f));
  EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.8f);
  EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

// A layer with no state gives the animator nothing to play, so the controller is dropped and the
// getter returns null. The component itself stays on the object and must survive further calls and
// frames.
TEST(AnimatorController, AnUnsoundControllerIsRefusedWithAClearError) {
  TestDriver driver;
  auto bad = std::make_shared<AnimatorController>();
  bad->name = "Broken";
  bad->AddLayer("Base Layer");
  Animator& animator = GameObject::Create("Thing").AddComponent<Animator>(bad);
  EXPECT_EQ(animator.runtimeAnimatorController(), nullptr);
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Error, "'Broken' cannot be played: layer 'Base Layer' has no state"));
  animator.SetBool("Animate", true);  // reported, not a crash
  driver.Frames(2);
}

TEST(Animation, ClipsAdvanceAfterUpdateInScaledTime) {
  TestDriver driver;
  GameObject& weapon = GameObject::Create("Weapon");
  Animation& anim = weapon.AddComponent<Animation>();
  anim.AddClip({"Fire", 0.5f, WrapMode::Once});
  anim.AddClip({"Neutral", 1.0f, WrapMode::Loop});
  anim.SetClip("Neutral");
  anim.Play();
  driver.Frames(30);
  EXPECT_NEAR(anim["Neutral"]->time(), 0.5f, 1e-4f);
  Time::SetTimeScale(0.5f);
  anim["Fire"]->SetSpeed(2.0f);
  anim.Rewind("Fire");
  // The fade is far shorter than a frame, so Neutral is gone after the first advance.
  anim.CrossFade("Fire", 0.00025f);
  // 15 frames are 0.25 s of real time; times the scale 0.5 and the clip speed 2 that is 0.25 s of
  // a 0.5 s clip.
  driver.Frames(15);  // 0.25 s scaled, at speed 2: half of the clip
  EXPECT_NEAR(anim["Fire"]->normalizedTime(), 0.5f, 1e-3f);
  EXPECT_FALSE(anim.IsPlaying("Neutral"));
  // Fifteen more frames would land right on the end; the sixteenth keeps rounding from leaving the
  // clip just short of it.
  driver.Frames(16);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(anim["Reload"], nullptr);
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "Animation on 'Weapon': no clip named 'Reload'"));
}

}  // namespace
}  // namespace engine
