/*
 * Runs animator controllers without a scene: a controller describes layers, states and
 * transitions, AnimatorPlayback advances them by the given time, and a listener turns its
 * callbacks into text lines to compare. Parameters are looked up by name hash and then addressed
 * by index. Several tests step 0.1 s at a time, so clip positions can be followed by hand. The
 * last tests cover the controller itself: validation messages, reading JSON and the name hash.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records every notification as one line, so a test reads the sequence as text.
struct Recorder : AnimatorPlayback::Listener {
  // Has to be set before the first Update, because callbacks give indexes and Name resolves them
  // through this pointer.
  const AnimatorController* controller = nullptr;
  std::vector<std::string> lines;
  std::string Name(int layer, int state) const { return controller->layers[layer].states[state].name; }
  void StateEntered(int layer, int state, const AnimatorStateInfo&) override { lines.push_back("enter " + Name(layer, state)); }
  void StateUpdated(int layer, int state, const AnimatorStateInfo& info) override {
    // Position in hundredths of the clip, rounded, so small float error from summed steps does not
    // show: 0.1 s into a 1 s clip reads 10.
    lines.push_back("update " + Name(layer, state) + " " + std::to_string(Mathf::RoundToInt(info.normalizedTime * 100)));
  }
  void StateExited(int layer, int state, const AnimatorStateInfo&) override { lines.push_back("exit " + Name(layer, state)); }
  void EventReached(int, int, const AnimationEvent& e) override { lines.push_back("event " + e.functionName); }
};

// Builds the controller shared by several tests: Idle loops, Attack follows on two conditions, and
// Flinch can interrupt from any state and returns by itself. Idle is added first and is where
// playback begins.
std::shared_ptr<AnimatorController> ZombieLike() {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Animate", AnimatorControllerParameterType::Bool);
  c->AddParameter("AnimateInt", AnimatorControllerParameterType::Int);
  c->AddParameter("Hit", AnimatorControllerParameterType::Trigger);
  c->AddParameter("Forward", AnimatorControllerParameterType::Float);
  auto& base = c->AddLayer("Base Layer");
  auto& idle = base.AddState("Idle", 1.0f, true);
  idle.rootVelocity = {0.0f, 0.0f, 2.0f};
  auto& attack = base.AddState("Attack", 1.0f, false);
  // Added late event first; playback must still report Whoosh at 0.3 before Hurt at 0.75.
  attack.AddEvent(0.75f, "Hurt").AddEvent(0.3f, "Whoosh");
  base.AddState("Flinch", 0.5f, false).AddTransition("Idle").ExitTime(1.0f);
  // Both conditions must hold, so Animate alone does not start the attack.
  idle.AddTransition("Attack").When("Animate", AnimatorConditionMode::If).When("AnimateInt", AnimatorConditionMode::Equals, 8);
  attack.AddTransition("Idle").When("Animate", AnimatorConditionMode::IfNot);
  base.AddAnyStateTransition("Flinch").When("Hit", AnimatorConditionMode::If);
  // An empty string means no fault was found.
  EXPECT_EQ(c->Validate(), "");
  return c;
}

TEST(AnimatorPlayback, TransitionsOnConditionsAndEventsAtTheirTimes) {
  auto c = ZombieLike();
  AnimatorPlayback p(c);
  Recorder r;
  r.controller = c.get();
  const int animate = p.FindParameter(StringToHash("Animate"));
  const int which = p.FindParameter(StringToHash("AnimateInt"));

  // The frame that enters a state gives no update line, though time passes: Idle reads 20 at the
  // next one.
  p.Update(0.1f, r);  // enters the default state and plays it
  p.SetBool(animate, true);
  p.SetInt(which, 9);
  p.Update(0.1f, r);  // 9 is not the attack
  p.SetInt(which, 8);
  // The switch is immediate here and Attack starts at 0; its first update line is 10, a step
  // later.
  p.Update(0.1f, r);  // Idle -> Attack
  // Eight steps take Attack to 80. An event crossed in a step is reported ahead of that step's
  // update line.
  for (int i = 0; i < 8; ++i) p.Update(0.1f, r);
  p.SetBool(animate, false);
  // This transition has no exit time, so Attack is left before its clip ends.
  p.Update(0.1f, r);

  const std::vector<std::string> expected = {
      "enter Idle", "update Idle 20", "exit Idle", "enter Attack",
      "update Attack 10", "update Attack 20", "event Whoosh", "update Attack 30", "update Attack 40",
      "update Attack 50", "update Attack 60", "update Attack 70", "event Hurt", "update Attack 80",
      "exit Attack", "enter Idle"};
  EXPECT_EQ(r.lines, expected);
  EXPECT_TRUE(p.CurrentStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(p.CurrentStateInfo(0).IsName("Base Layer.Idle"));
}

TEST(AnimatorPlayback, EventsOfALoopFireEveryCycleAtAFixedDelta) {
  auto c = std::make_shared<AnimatorController>();
  // Event times are fractions of the clip: 0.5 of the 0.5 s loop is 0.25 s.
  c->AddLayer("Base Layer").AddState("Walk", 0.5f, true).AddEvent(0.0f, "StepLeft").AddEvent(0.5f, "StepRight");
  AnimatorPlayback p(c);
  Recorder r;
  r.controller = c.get();
  int left = 0, right = 0;
  // 1.1 s in updates of 1/60 s over a 0.5 s loop: steps at 0, 0.25, 0.5, 0.75 and 1 s.
  for (int i = 0; i < 66; ++i) {
    // Cleared each step so an event is counted once.
    r.lines.clear();
    p.Update(1.0f / 60.0f, r);
    for (const auto& l : r.lines) {
      left += l == "event StepLeft";
      right += l == "event StepRight";
    }
  }
  EXPECT_EQ(left, 3);   // at 0 (the state's start), 1 and 2
  EXPECT_EQ(right, 2);  // at 0.5 and 1.5
}

TEST(AnimatorPlayback, TriggerIsConsumedByItsTransitionAndExitTimeReturns) {
  auto c = ZombieLike();
  AnimatorPlayback p(c);
  Recorder r;
  r.controller = c.get();
  p.Update(0.1f, r);
  // Triggers are set through SetBool as well; GetBool below shows the transition has reset it.
  p.SetBool(p.FindParameter(StringToHash("Hit")), true);
  p.Update(0.1f, r);
  EXPECT_TRUE(p.CurrentStateInfo(0).IsName("Flinch"));
  EXPECT_FALSE(p.GetBool(p.FindParameter(StringToHash("Hit"))));
  for (int i = 0; i < 4; ++i) p.Update(0.1f, r);
  EXPECT_TRUE(p.CurrentStateInfo(0).IsName("Flinch"));  // 0.4 of 0.5 s
  // The fifth step reaches 0.5 s, which is Flinch's exit time of 1.0, and leads back to Idle.
  p.Update(0.1f, r);
  EXPECT_TRUE(p.CurrentStateInfo(0).IsName("Idle"));
}

TEST(AnimatorPlayback, BlendPlaysBothStatesAndExitsTheOldOneAtItsEnd) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Go", AnimatorControllerParameterType::Trigger);
  auto& l = c->AddLayer("Base Layer");
  // Duration turns the switch into a blend: for 0.25 s both states play, and A exits when it is
  // over.
  l.AddState("A", 1.0f, true).AddTransition("B").When("Go", AnimatorConditionMode::If).Duration(0.25f);
  l.AddState("B", 1.0f, true);
  AnimatorPlayback p(c);
  Recorder r;
  r.controller = c.get();
  p.Update(0.1f, r);
  // Go is the first parameter added, so its index is 0.
  p.SetBool(0, true);
  p.Update(0.1f, r);  // B enters, A keeps playing
  EXPECT_TRUE(p.IsInTransition(0));
  p.Update(0.1f, r);
  p.Update(0.1f, r);  // 0.2 s of 0.25
  EXPECT_TRUE(p.IsInTransition(0));
  // Blend time is now 0.3 s, past 0.25, so A exits and only B is updated, at 30.
  p.Update(0.1f, r);
  EXPECT_FALSE(p.IsInTransition(0));
  const std::vector<std::string> expected = {"enter A", "enter B", "update A 20", "update A 30", "update B 10",
                                             "update A 40", "update B 20", "exit A", "update B 30"};
  EXPECT_EQ(r.lines, expected);
}

TEST(AnimatorPlayback, DampedFloatApproachesWithoutOvershoot) {
  auto c = ZombieLike();
  AnimatorPlayback p(c);
  const int forward = p.FindParameter(StringToHash("Forward"));
  float previous = 0.0f;
  for (int i = 0; i < 6; ++i) {  // 0.1 s at 1/60 s
    p.SetFloatDamped(forward, 1.0f, 0.1f, 1.0f / 60.0f);
    // Strictly rising: the smoothing must not stall or swing back on the way.
    EXPECT_GT(p.GetFloat(forward), previous);
    previous = p.GetFloat(forward);
  }
  // After one damping time the value is under way but short of the target 1.
  EXPECT_GT(previous, 0.4f);
  EXPECT_LT(previous, 0.8f);
  for (int i = 0; i < 120; ++i) p.SetFloatDamped(forward, 1.0f, 0.1f, 1.0f / 60.0f);
  EXPECT_NEAR(p.GetFloat(forward), 1.0f, 1e-3f);
  EXPECT_LE(p.GetFloat(forward), 1.0f);
  p.SetFloatDamped(forward, 0.25f, 0.0f, 1.0f / 60.0f);  // no damping time: at once
  EXPECT_EQ(p.GetFloat(forward), 0.25f);
}

TEST(AnimatorPlayback, RootMotionStopsWhenAOneShotEnds) {
  auto c = std::make_shared<AnimatorController>();
  auto& s = c->AddLayer("Base Layer").AddState("Lunge", 0.5f, false);
  s.rootVelocity = {0.0f, 0.0f, 4.0f};
  s.rootAngularSpeed = 90.0f;
  AnimatorPlayback p(c);
  Recorder r;
  r.controller = c.get();
  p.Update(0.4f, r);
  // Velocity 4 over 0.4 s gives 1.6, and 90 degrees per second gives 36.
  EXPECT_NEAR(p.localDeltaPosition().z, 1.6f, 1e-5f);
  EXPECT_NEAR(p.deltaYawDegrees(), 36.0f, 1e-4f);
  p.Update(0.4f, r);  // only 0.1 s of clip left
  EXPECT_NEAR(p.localDeltaPosition().z, 0.4f, 1e-5f);
  p.Update(0.4f, r);
  EXPECT_EQ(p.localDeltaPosition().z, 0.0f);
  // Three steps make 1.2 s; over a 0.5 s clip that is 2.4.
  EXPECT_NEAR(p.CurrentStateInfo(0).normalizedTime, 2.4f, 1e-5f);  // keeps counting past the end
}

TEST(AnimatorController, ValidateNamesTheFault) {
  struct Case {
    const char* what;
    void (*spoil)(AnimatorController&);
    const char* fragment;
  };
  const Case cases[] = {
      {"unknown destination", [](AnimatorController& c) { c.layers[0].states[0].AddTransition("Nowhere").ExitTime(1); },
       "leads to no state"},
      {"unknown parameter", [](AnimatorController& c) { c.layers[0].states[0].AddTransition("Attack").When("Speed", AnimatorConditionMode::Greater); },
       "unknown parameter 'Speed'"},
      {"mode for another type", [](AnimatorController& c) { c.layers[0].states[0].AddTransition("Attack").When("Forward", AnimatorConditionMode::Equals); },
       "mode that does not fit"},
      {"no condition, no exit time", [](AnimatorController& c) { c.layers[0].states[0].AddTransition("Attack"); },
       "neither a condition nor an exit time"},
      {"zero length", [](AnimatorController& c) { c.layers[0].states[1].length = 0; }, "length above 0"},
      {"event outside the clip", [](AnimatorController& c) { c.layers[0].states[1].AddEvent(1.5f, "Late"); }, "outside 0..1"},
      {"missing default", [](AnimatorController& c) { c.layers[0].defaultState = "Sleep"; }, "default state 'Sleep'"},
  };
  for (const Case& k : cases) {
    // A fresh valid controller per case, so the message found can come from the one spoiled detail
    // alone.
    auto c = ZombieLike();
    k.spoil(*c);
    EXPECT_NE(c->Validate().find(k.fragment), std::string::npos) << k.what << ": " << c->Validate();
  }
}

TEST(AnimatorController, ReadsJsonAndReportsMistakes) {
  // The default state is Closed, listed second, so starting there shows the field is read and not
  // the first state taken.
  const char* text = R"({
    "name": "Door",
    "parameters": [{"name": "Open", "type": "bool"}, {"name": "Speed", "type": "float", "default": 0.5}],
    "layers": [{"name": "Base Layer", "defaultState": "Closed", "states": [
      {"name": "Opening", "length": 2, "events": [{"time": 0.5, "function": "Creak", "int": 3}],
       "transitions": [{"to": "Closed", "conditions": [{"parameter": "Open", "mode": "ifNot"}], "duration": 0.2}]},
      {"name": "Closed", "loop": true, "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open", "mode": "if"}]}]}
    ]}]})";
  std::string error;
  auto c = AnimatorController::FromJson(text, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->parameters[1].defaultFloat, 0.5f);
  EXPECT_EQ(std::get<int>(c->layers[0].states[0].events[0].parameter), 3);
  EXPECT_EQ(c->layers[0].states[0].transitions[0].duration, 0.2f);
  AnimatorPlayback p(c);
  EXPECT_TRUE(p.CurrentStateInfo(0).IsName("Closed"));

  // Wrong input with a piece of the message it must produce. A misspelt field is an error, not
  // ignored.
  const std::pair<const char*, const char*> bad[] = {
      {"{", "not readable JSON"},
      {R"({"layers": [{"name": "L", "states": [{"name": "S", "lenght": 2}]}]})", "unknown field 'lenght'"},
      {R"({"layers": [{"name": "L", "states": [{"name": "S", "behaviours": [{"type": "Nope"}]}]}]})", "unregistered type 'Nope'"},
      {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": []})", "unknown type 'vector'"},
      {R"({"layers": []})", "no layer"},
  };
  for (const auto& [json, fragment] : bad) {
    EXPECT_FALSE(AnimatorController::FromJson(json, &error)) << json;
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

TEST(StringToHash, IsCrc32AndUsableAtCompileTime) {
  static_assert(StringToHash("") == 0);
  static constexpr int kAnimate = StringToHash("Animate");
  // 0xCBF43926 is the standard check value of CRC-32 for these nine digits. Its top bit is set, so
  // the cast compares the hash as unsigned.
  EXPECT_EQ(static_cast<unsigned>(StringToHash("123456789")), 0xCBF43926u);
  EXPECT_NE(kAnimate, StringToHash("AnimateInt"));
}

}  // namespace
}  // namespace engine
