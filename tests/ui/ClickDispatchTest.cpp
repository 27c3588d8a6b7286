/*
 * Simulates touches through the fixture's `ui` and checks which handlers they reach, in what
 * order, and what reason comes back when a touch is refused. Handlers write into a `CallLog` or a
 * local variable captured by reference, and each test compares that record after the touches.
 * Buttons and labels are built under the fixture's `root`, so objects are addressed by name or by
 * a path from "UI Root". The later tests go past plain dispatch to press tinting, toggles and
 * links inside label text.
 */
#include "tests/ui/UiFixture.h"

#include "engine/Time.h"
#include "ui/UICamera.h"
#include "ui/UIEventListener.h"
#include "ui/UILabel.h"
#include "ui/UIToggle.h"

namespace ui::testing {
namespace {

using ClickDispatch = UiTest;

// A click has three phases: press, release, click. Each phase reaches both recorders before the
// next begins, so the log interleaves "first" and "second" instead of finishing one component
// before the other.
TEST_F(ClickDispatch, EveryHandlerOnTheObjectGetsPressReleaseAndClickInComponentOrder) {
  CallLog log;
  engine::GameObject& b = MakeButton("btnPlay");
  b.AddComponent<TouchRecorder>(log, "first");
  b.AddComponent<TouchRecorder>(log, "second");
  int clicks = 0;
  // `UIButton::current()` names the button only while its `onClick` callbacks run; the check after
  // the click expects nullptr again.
  b.GetComponent<UIButton>()->onClick.Add([&] {
    EXPECT_EQ(UIButton::current(), b.GetComponent<UIButton>());
    ++clicks;
  });

  const TouchResult r = ui.Click("btnPlay");
  EXPECT_TRUE(r) << r.reason;
  EXPECT_EQ(log, (CallLog{"first.OnPress(true)", "second.OnPress(true)", "first.OnPress(false)",
                          "second.OnPress(false)", "first.OnClick", "second.OnClick"}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UIButton::current(), nullptr);
}

// `breakIt` is a plain function pointer, so its lambdas can capture nothing and work only on the
// button and panel passed in.
struct RefusalCase {
  const char* what;
  void (*breakIt)(engine::GameObject& button, engine::GameObject& panel);
  const char* reason;
};

TEST_F(ClickDispatch, TouchesAreRefusedWithTheReasonAndReachNoHandler) {
  const RefusalCase cases[] = {
      {"object inactive", [](engine::GameObject& b, engine::GameObject&) { b.SetActive(false); },
       "'btn' is not active in the hierarchy"},
      {"parent inactive", [](engine::GameObject&, engine::GameObject& p) { p.SetActive(false); },
       "'btn' is not active in the hierarchy"},
      {"button disabled", [](engine::GameObject& b, engine::GameObject&) { b.GetComponent<UIButton>()->SetEnabled(false); },
       "'btn': its button is disabled"},
      {"collider disabled",
       [](engine::GameObject& b, engine::GameObject&) { b.GetComponent<UIBoxCollider>()->SetEnabled(false); },
       "'btn': its box collider is disabled"},
      {"no collider", [](engine::GameObject& b, engine::GameObject&) { engine::DestroyImmediate(*b.GetComponent<UIBoxCollider>()); },
       "'btn' has no box collider"},
  };
  // Each round builds its own panel and button and destroys them at the end, so the path "UI
  // Root/panel/btn" leads to the current round's button and one case's damage does not carry into
  // the next.
  for (const RefusalCase& c : cases) {
    CallLog log;
    engine::GameObject& panel = engine::GameObject::Create("panel", &root.transform());
    engine::GameObject& b = MakeButton("btn", &panel);
    b.AddComponent<TouchRecorder>(log, "h");
    c.breakIt(b, panel);
    // Click and press are both tried on the same broken button, and the log is checked once after
    // both, so neither may leave a trace.
    for (const TouchResult& r : {ui.Click("UI Root/panel/btn"), ui.Press("UI Root/panel/btn", true)}) {
      EXPECT_FALSE(r) << c.what;
      EXPECT_EQ(r.reason, c.reason) << c.what;
    }
    EXPECT_TRUE(log.empty()) << c.what;
    engine::DestroyImmediate(panel);
  }
  EXPECT_EQ(ui.Click("nothing").reason, "no object named 'nothing'");
}

TEST_F(ClickDispatch, DisablingEveryButtonBelowTheRootLocksInactiveOnesTooUntilEnabledAgain) {
  CallLog log;
  MakeButton("a").AddComponent<TouchRecorder>(log, "a");
  engine::GameObject& hidden = MakeButton("b");
  hidden.AddComponent<TouchRecorder>(log, "b");
  hidden.SetActive(false);

  // The list is taken while "b" is inactive, and its pointers are used for the rest of the test.
  const auto buttons = root.GetComponent<UIRoot>()->GetButtons();
  ASSERT_EQ(buttons.size(), 2u) << "inactive buttons are listed too";
  for (UIButton* button : buttons) button->SetIsEnabled(false);
  // Activating "b" after the lock shows that becoming active does not enable a button that was
  // disabled while hidden.
  hidden.SetActive(true);
  EXPECT_EQ(ui.Click("a").reason, "'a': its button is disabled");
  EXPECT_FALSE(ui.Click("b"));
  EXPECT_FALSE(buttons[1]->isEnabled());

  for (UIButton* button : buttons) button->SetIsEnabled(true);
  EXPECT_TRUE(ui.Click("a"));
  EXPECT_TRUE(ui.Click("b"));
  EXPECT_EQ(log, (CallLog{"a.OnPress(true)", "a.OnPress(false)", "a.OnClick", "b.OnPress(true)", "b.OnPress(false)",
                          "b.OnClick"}));
}

TEST_F(ClickDispatch, AHandlerThatDisablesItsButtonOnPressStopsTheClick) {
  CallLog log;
  engine::GameObject& b = MakeButton("btnOnce");
  // The button goes off in the middle of the touch, during the press phase. The recorder still
  // gets the press and its matching release; only the click is dropped, and the result carries the
  // reason.
  UIEventListener::Get(b).onPress.Add([](engine::GameObject& g, bool pressed) {
    if (pressed) g.GetComponent<UIButton>()->SetIsEnabled(false);
  });
  b.AddComponent<TouchRecorder>(log, "h");
  const TouchResult r = ui.Click("btnOnce");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.reason, "'btnOnce': its button is disabled");
  EXPECT_EQ(log, (CallLog{"h.OnPress(true)", "h.OnPress(false)"})) << "the release still reaches the pressed object";
}

TEST_F(ClickDispatch, PressEffectTintsTowardThePressedColourAndBackInRealTime) {
  engine::GameObject& b = MakeButton("btnBuy");
  UIButton& button = *b.GetComponent<UIButton>();
  // Five frames at 60 a second last about 0.083 s, longer than this 0.05 s, so the tint has fully
  // arrived when the colour is compared exactly.
  button.duration = 0.05f;
  button.pressed = engine::Color::Black();
  button.SetDefaultColor(engine::Color::White());
  engine::Time::SetTimeScale(0.0f);

  ASSERT_TRUE(ui.Press("btnBuy", true));
  driver.Frames(5);
  EXPECT_EQ(b.GetComponent<UISprite>()->color(), engine::Color::Black()) << "the effect ignores the time scale";
  ASSERT_TRUE(ui.Press("btnBuy", false));
  ui.SettleTweens();
  EXPECT_EQ(b.GetComponent<UISprite>()->color(), engine::Color::White());
}

TEST_F(ClickDispatch, TogglesFlipOnClickAndReportWhichOneChanged) {
  std::vector<std::string> changed;
  for (const char* name : {"tglMusic", "tglSFX"}) {
    engine::GameObject& t = engine::GameObject::Create(name, &root.transform());
    t.AddComponent<UIBoxCollider>();
    // The same callback serves both toggles and finds out which one changed through
    // `UIToggle::current()`, which is why it captures only the result list.
    t.AddComponent<UIToggle>().onChange.Add(
        [&] { changed.push_back(UIToggle::current()->name() + "=" + (UIToggle::current()->value() ? "on" : "off")); });
  }
  EXPECT_TRUE(ui.Click("tglMusic"));
  EXPECT_TRUE(ui.Click("tglSFX"));
  EXPECT_TRUE(ui.Click("tglMusic"));
  // Both toggles start off, so the first click on each gives "on" and the second click on
  // "tglMusic" gives "off".
  EXPECT_EQ(changed, (std::vector<std::string>{"tglMusic=on", "tglSFX=on", "tglMusic=off"}));
}

TEST_F(ClickDispatch, ClickingALinkInALabelLeavesTheTouchOverTheLink) {
  engine::GameObject& chat = engine::GameObject::Create("chatLabel", &root.transform());
  UILabel& label = chat.AddComponent<UILabel>();
  label.SetPivot(UIWidget::Pivot::TopLeft);
  label.SetOverflowMethod(UILabel::Overflow::ClampContent);
  label.SetDimensions(400, 200);
  label.SetFontSize(20);
  label.SetText("[url=u1]10:00 [FFC145FF]Ann[-]hello\n[/url]\n[url=u2]10:01 [FFC145FF]Bob[-]hi\n[/url]\n");
  // With a top-left pivot the 400 by 200 label covers x from 0 to 400 and y from 0 down to -200. A
  // collider of that size centred at (200, -100) covers exactly the same area; centred at the
  // origin it would miss most of the text.
  chat.AddComponent<UIBoxCollider>().center = {200, -100, 0};
  chat.GetComponent<UIBoxCollider>()->size = {400, 200, 0};
  // The handler looks the link up from the last touch position, so the result is right only if the
  // click landed on the chosen word and the position is still readable during `onClick`.
  std::string clicked;
  UIEventListener::Get(chat).onClick.Add(
      [&](engine::GameObject&) { clicked = label.GetUrlAtScreenPosition(UICamera::lastTouchPosition()); });

  EXPECT_TRUE(ui.ClickText("chatLabel", "Bob"));
  EXPECT_EQ(clicked, "u2");
  EXPECT_TRUE(ui.ClickText("chatLabel", "hello"));
  EXPECT_EQ(clicked, "u1");
  EXPECT_EQ(label.GetUrlAtLocalPosition({399, -199}), "") << "below the text there is no link";
}

}  // namespace
}  // namespace ui::testing
