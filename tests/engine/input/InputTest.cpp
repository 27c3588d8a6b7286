/*
 * Feeds made-up input through InputInjector and checks what game code reads from Input and
 * TouchControls. Injected changes are taken in when the driver runs a frame, before components
 * update, so the pattern is to inject, run a frame and then query. Down and up edges last one
 * frame, which makes the exact frame counts matter. Keys, named buttons, axes, touches, on-screen
 * buttons and sticks are covered, along with the fallback from touch controls to ordinary input.
 */
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/TouchControls.h"

#include "engine/GameObject.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// What a component sees of a key in its Update, frame by frame.
class KeyWatcher : public Component {
 public:
  explicit KeyWatcher(KeyCode key) : key_(key) {}
  void Update() override {
    // Puts together the words that apply in this frame, each with a trailing space that is cut off
    // at the end; "-" stands for a frame in which the key did nothing.
    std::string s;
    if (Input::GetKeyDown(key_)) s += "down ";
    if (Input::GetKey(key_)) s += "held ";
    if (Input::GetKeyUp(key_)) s += "up ";
    seen.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
  }
  std::vector<std::string> seen;

 private:
  KeyCode key_;
};

struct InputFixture : ::testing::Test {
  TestDriver driver;
};

// The tap is pressed and released before any frame runs, and still reads as down and held for one
// frame and up in the next. F1 is held over two frames for comparison, so its release shows in the
// third.
TEST_F(InputFixture, KeyEdgesAreDecidedBeforeUpdateAndATapStillCounts) {
  KeyWatcher& escape = GameObject::Create("Watcher").AddComponent<KeyWatcher>(KeyCode::Escape);
  KeyWatcher& f1 = escape.gameObject().AddComponent<KeyWatcher>(KeyCode::F1);
  InputInjector::TapKey(KeyCode::Escape);
  InputInjector::PressKey(KeyCode::F1);
  driver.Frames(2);
  InputInjector::ReleaseKey(KeyCode::F1);
  driver.Frames(2);
  EXPECT_EQ(escape.seen, (std::vector<std::string>{"down held", "up", "-", "-"}));
  EXPECT_EQ(f1.seen, (std::vector<std::string>{"down held", "held", "up", "-"}));
  EXPECT_FALSE(Input::GetKey("escape"));
  // An unknown name reads as not held and gives a warning; it does not fail.
  EXPECT_FALSE(Input::GetKey("f13"));
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "no key named 'f13'"));
}

TEST_F(InputFixture, ButtonsComeFromTheirKeysOrFromInjection) {
  struct Case {
    const char* button;
    KeyCode key;
  };
  // Fire1 appears twice because two keys lead to it. Each case releases its key and runs a frame,
  // so the next one starts with the button up.
  for (const Case& c : {Case{"Fire1", KeyCode::Mouse0}, Case{"Fire1", KeyCode::LeftControl}, Case{"Cancel", KeyCode::Escape},
                        Case{"Jump", KeyCode::Space}}) {
    InputInjector::PressKey(c.key);
    driver.Frames(1);
    EXPECT_TRUE(Input::GetButtonDown(c.button)) << c.button;
    EXPECT_TRUE(Input::GetButton(c.button)) << c.button;
    // Mouse0 is a key code and also mouse button 0, so a press must show through both queries.
    if (c.key == KeyCode::Mouse0) {
      EXPECT_TRUE(Input::GetMouseButtonDown(0));
    }
    InputInjector::ReleaseKey(c.key);
    driver.Frames(1);
    EXPECT_TRUE(Input::GetButtonUp(c.button)) << c.button;
    EXPECT_FALSE(Input::GetButton(c.button)) << c.button;
  }

  // Asked twice on purpose: the warning is given once per name, not once per call.
  EXPECT_FALSE(Input::GetButton("Reload"));
  EXPECT_FALSE(Input::GetButton("Reload"));
  EXPECT_EQ(driver.logs().Count("no button named 'Reload'"), 1);
  InputAxis reload;
  reload.name = "Reload";
  reload.positiveButton = "r";
  // Buttons are defined as axes with a positive button. Defining one makes a name work that was
  // unknown a moment ago.
  Input::DefineAxis(reload);
  InputInjector::TapKey(KeyCode::R);
  driver.Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Reload"));

  InputInjector::TapButton("Select Next Weapon");  // a name only injection gives
  driver.Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Select Next Weapon"));
  driver.Frames(1);
  EXPECT_TRUE(Input::GetButtonUp("Select Next Weapon"));
}

TEST_F(InputFixture, AxesSmoothKeysPassTheMouseAndTakeInjectedValues) {
  InputInjector::PressKey(KeyCode::D);
  driver.Frames(10);  // 1/6 s at a sensitivity of 3 per second
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // The value climbs towards 1 at 3 per second: 10/60 s times 3 is 0.5, while the raw axis jumps
  // to 1 at once.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  InputInjector::ReleaseKey(KeyCode::D);
  InputInjector::PressKey(KeyCode::LeftArrow);
  driver.Frames(1);
  // The value drops to 0 first and then takes one step of 3/60 = 0.05 the other way. Without the
  // snap it would still be at 0.45.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);  // snaps through 0 when reversed

  InputInjector::MoveMouse({10.0f, -5.0f});
  driver.Frames(1);
  // Mouse axes are the movement scaled by 0.1, without smoothing: 10 gives 1.0 and -5 gives -0.5.
  // They last for the frame of the movement, while mousePosition keeps the sum.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
  EXPECT_EQ(Input::mousePosition(), Vector3(10.0f, -5.0f, 0.0f));
  driver.Frames(1);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

  InputInjector::SetAxis("Joystick Move Y", 0.7f);
  // An injected axis holds its value over several frames until it is cleared, and smoothing does
  // not apply to it.
  driver.Frames(3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.7f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0.7f);
  InputInjector::ClearAxis("Joystick Move Y");
  driver.Frames(1);
  EXPECT_EQ(Input::GetAxis("Joystick Move Y"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Joystick Sideways"), 0.0f);
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "no axis named 'Joystick Sideways'"));
}

TEST_F(InputFixture, TouchesGoThroughTheirPhasesAndLeaveTheLastPoint) {
  // The 3 is the finger's id, used to inject later changes to the same touch. GetTouch takes a
  // position in the list of current touches, so this one is read at 0.
  InputInjector::BeginTouch(3, {100.0f, 200.0f});
  driver.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  InputInjector::MoveTouch(3, {110.0f, 190.0f});
  driver.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The change since the frame before: 110 - 100 and 190 - 200.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10.0f, -10.0f));
  driver.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  InputInjector::EndTouch(3, {110.0f, 190.0f});
  driver.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays in the list for one frame so that its last phase can be seen; the count
  // falls to 0 in the next.
  driver.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::lastTouchPosition(), Vector2(110.0f, 190.0f));
}

TEST_F(InputFixture, TouchButtonsAndHudButtonsByName) {
  InputInjector::PressTouchButton("Forward");
  // Unlike Forward, which is there from the start, this name has to be added first. The press is
  // dropped with a warning and does not come back once the button exists.
  InputInjector::PressTouchButton("btnReload");  // not added yet
  driver.Frames(1);
  EXPECT_TRUE(TouchControls::GetButtonDown("Forward"));
  EXPECT_FALSE(TouchControls::GetButton("Back"));
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "no button named 'btnReload'"));

  TouchControls::AddButton("btnReload");
  InputInjector::TapTouchButton("btnReload");
  InputInjector::ReleaseTouchButton("Forward");
  driver.Frames(1);
  EXPECT_TRUE(TouchControls::GetButtonDown("btnReload"));
  EXPECT_TRUE(TouchControls::GetButtonUp("Forward"));
  driver.Frames(1);
  EXPECT_TRUE(TouchControls::GetButtonUp("btnReload"));

  InputInjector::PressKey(KeyCode::Mouse0);  // the engine's buttons pass through
  driver.Frames(1);
  EXPECT_TRUE(TouchControls::GetButton("Fire1"));
}

// Follows a stick from the value injected, through its axis, to the listener's calls. The touch
// pad uses the same calls but acts like a mouse: its value is scaled by the sensitivity and gone
// after one frame.
TEST_F(InputFixture, SticksFeedTheirAxesAndReportMoveStartMoveAndEnd) {
  TouchControls::AddStick("MoveJoystick", "Joystick Move X", "Joystick Move Y");
  TouchControls::AddStick("TouchPad", "Mouse X", "Mouse Y", TouchControls::StickKind::TouchPad);
  TouchControls::SetTouchPadSensitivity(0.45f);
  std::vector<std::string> events;
  TouchControls::StickListener listener;
  listener.moveStart = [&] { events.push_back("start"); };
  // Tenths as whole numbers keep the log free of float formatting: 0.5 is written as "move 5".
  listener.move = [&](Vector2 v) { events.push_back("move " + std::to_string(Mathf::RoundToInt(v.y * 10))); };
  listener.moveEnd = [&] { events.push_back("end"); };
  // The callbacks refer to the local list of events, and the driver outlives that list as a
  // fixture member. The id is kept to unsubscribe before the test ends.
  const int id = TouchControls::Subscribe("MoveJoystick", listener);

  InputInjector::SetStick("MoveJoystick", {0.0f, 0.5f});
  driver.Frames(2);
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0.5f);
  InputInjector::SetStick("MoveJoystick", {0.0f, 3.0f});  // the knob cannot leave its ring
  driver.Frames(1);
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move Y"), 1.0f);
  InputInjector::ReleaseStick("MoveJoystick");
  driver.Frames(1);
  EXPECT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0.0f);
  // Move is reported on every frame the stick is held, even with the same value, hence "move 5"
  // twice. The 3.0 arrives limited to 1.0 as "move 10", and the release frame brings the end
  // without another move.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "move 5", "move 5", "move 10", "end"}));
  TouchControls::Unsubscribe(id);

  InputInjector::SetStick("TouchPad", {10.0f, 0.0f});
  driver.Frames(1);
  // 10 times 0.45. Unlike a stick, the touch pad is not limited to 1.
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 4.5f);
  driver.Frames(1);  // a swipe lasts one frame
  EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 0.0f);
  InputInjector::MoveMouse({20.0f, 0.0f});  // no swipe: the mouse shows through
  driver.Frames(1);
  // With no swipe in progress the axis falls back to the mouse: 20 times 0.1.
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Mouse X"), 2.0f);
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverything) {
  TouchControls::AddStick("MoveJoystick", "Joystick Move X", "Joystick Move Y");
  InputInjector::PressKey(KeyCode::W);
  InputInjector::PressButton("Fire1");
  InputInjector::SetAxis("Joystick Look X", 1.0f);
  InputInjector::PressTouchButton("Left");
  InputInjector::SetStick("MoveJoystick", {1.0f, 0.0f});
  // The presses have to be taken in first, so that the release in the following frame shows as up
  // edges.
  driver.Frames(1);
  InputInjector::ReleaseAll();
  driver.Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_EQ(Input::GetAxis("Joystick Look X"), 0.0f);
  EXPECT_TRUE(TouchControls::GetButtonUp("Left"));
  EXPECT_FALSE(TouchControls::IsStickActive("MoveJoystick"));
}

}  // namespace
}  // namespace engine
