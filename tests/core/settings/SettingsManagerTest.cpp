/*
 * Runs the settings manager, the settings window and the platform manager in scenes built by code,
 * with frames stepped by a test driver. The base fixture resets the engine and the save store and
 * turns the game's hooks into recorded calls; the two derived fixtures add a window tree and a
 * platform manager. Stored values must be in place before the manager is built, because it applies
 * them on waking. From there a change runs from a widget through the window to the manager, and on
 * to the sound buses, the look, the touch pad and the shoot button.
 */
#include "core/GameHooks.h"
#include "core/text/LocMan.h"
#include "core/settings/LookSensitivityTarget.h"
#include "core/settings/PlatformManager.h"
#include "core/settings/PlayerInputTarget.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "core/settings/SettingsManager.h"
#include "core/settings/SettingsWindow.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/ObscuredPrefs.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/audio/AudioManager.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchControls.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UISlider.h"
#include "ui/UISprite.h"
#include "ui/UIToggle.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Starts at 4, which none of the stored values used here produce, so an untouched look can be told
// from one the manager has set.
class RecordingLook : public LookSensitivityTarget {
 public:
  float sensitivity = 4.0f;
  void SetLookSensitivity(float value) override { sensitivity = value; }
};

// Stands in for the player's input and keeps what it is told. Both freeze flags start true, so a
// test sees a write only when a flag turns false first; the move calls are kept in order, without
// their speeds.
struct RecordingInput : PlayerInputTarget {
  std::vector<std::string> calls;
  bool freezeFire = true;
  bool freezeControls = true;
  engine::Vector2 joystick{0, 0};
  engine::Vector2 touchpad{0, 0};
  void MoveStart() override { calls.push_back("MoveStart"); }
  void MoveSpeed(float, float) override { calls.push_back("MoveSpeed"); }
  void MoveEnd() override { calls.push_back("MoveEnd"); }
  void TouchMoveStart() override { calls.push_back("TouchMoveStart"); }
  void TouchMoveSpeed(float, float) override { calls.push_back("TouchMoveSpeed"); }
  void TouchMoveEnd() override { calls.push_back("TouchMoveEnd"); }
  void SetJoystickInput(const engine::Vector2& v) override { joystick = v; }
  void SetTouchpadInput(const engine::Vector2& v) override { touchpad = v; }
  void SetFreezeFire(bool f) override { freezeFire = f; }
  void SetFreezeControls(bool f) override { freezeControls = f; }
};

// Runs for every test of the fixture, so the check keeps the scene from being registered twice in
// one process.
void RegisterMainMenu() {
  if (!engine::SceneManager::HasScene("MainMenu")) engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {});
}

// A fresh engine and save store; every hook the settings call is recorded.
class SettingsTest : public ::testing::Test {
 protected:
  engine::TestDriver driver;
  ui::UiDriver ui{driver};
  GameHooks& hooks = GameHooks::Current();
  int pushes = 0;
  std::vector<std::string> calls;

  SettingsTest() {
    engine::Application::Reset();
    // Expected texts such as "0.8" are written the US English way, whatever the machine's own
    // culture.
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    LocMan::RegisterResource();
    RegisterMainMenu();
    RecordHooks::Hooks record;
    // Counts pushes instead of sending anything, so a test can tell storing once from storing
    // twice or not at all.
    record.pushChangedKeys = [this] { ++pushes; };
    RecordHooks::Set(std::move(record));
    hooks.setStoreOverlays = [this](bool covered) { calls.push_back(covered ? "covered" : "uncovered"); };
    hooks.setShowCursor = [this](bool show) { calls.push_back(show ? "cursor on" : "cursor off"); };
    hooks.pauseKeyboardHelp = [this] { calls.push_back("keyboard help"); };
    hooks.localPlayerInput = [this] { return &input; };
    engine::AudioManager::RegisterGroup({"ShotgunUIClick", {{"click", 0.1f}}});
  }
  ~SettingsTest() override {
    // The record hook holds a pointer to this fixture, so it is taken out before the fixture goes.
    RecordHooks::Set({});
    engine::Application::Reset();
  }

  // Handed out by the localPlayerInput hook, so the platform tests see what reaches the player.
  RecordingInput input;

  // The manager wakes once its fields are set, as a scene builds it.
  SettingsManager& MakeSettings(GameObject** shootButton = nullptr) {
    // Waking is held back until the scope ends at the return, so the caller gets a manager that is
    // already awake and has applied the stored settings.
    engine::BuildScope scope;
    SettingsManager& settings = GameObject::Create("SettingsManager").AddComponent<SettingsManager>();
    GameObject& shoot = GameObject::Create("btnShoot");
    settings.shootButon = &shoot.AddComponent<ui::UISprite>();
    settings.touchControls = true;
    // Only tests that watch the button ask for it.
    if (shootButton) *shootButton = &shoot;
    return settings;
  }
};

TEST_F(SettingsTest, StoredSettingsReachTheBusesTheLookTheTouchPadAndTheShootButton) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> stored;
    bool music, sfx, shootShown;
    float look, pad;
  };
  // The look gets six times the sensitivity, the touch pad the plain value: 0.5 gives 3.0 and 0.5.
  // Absent or unreadable values ("1" for a switch, "half" for a number) fall back to on and 0.45,
  // while "False" and "false" both mean off. The shoot button shows only when auto-fire is off.
  const Case cases[] = {
      {"a new player", {}, true, true, false, 0.45f * 6, 0.45f},
      {"everything off, sensitivity 0.5",
       {{"set_playmusic", "False"}, {"set_playsfx", "false"}, {"set_autofire", "False"}, {"set_aimsens", "0.5"}},
       false, false, true, 3.0f, 0.5f},
      {"unreadable values", {{"set_playmusic", "1"}, {"set_aimsens", "half"}}, true, true, false, 0.45f * 6, 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveManager::InitCloud(c.stored);
    // Must exist before the manager is built, because the manager looks for it in the scene as it
    // wakes.
    RecordingLook& look = GameObject::Create("Look").AddComponent<RecordingLook>();
    GameObject* shoot = nullptr;
    SettingsManager& settings = MakeSettings(&shoot);
    EXPECT_EQ(engine::AudioManager::IsBusMuted("MUSIC"), !c.music);
    EXPECT_EQ(engine::AudioManager::IsBusMuted("SFX"), !c.sfx);
    EXPECT_EQ(shoot->activeSelf(), c.shootShown);
    EXPECT_FLOAT_EQ(look.sensitivity, c.look);
    EXPECT_FLOAT_EQ(engine::TouchControls::touchPadSensitivity(), c.pad);
    EXPECT_TRUE(settings.Shadows);
    EXPECT_EQ(settings.smoothMouse.Get(), &look) << "the look is found in the scene";
    // Removed at once, so that the next case's manager cannot find this case's look.
    engine::DestroyImmediate(settings.gameObject());
    engine::DestroyImmediate(look.gameObject());
    engine::DestroyImmediate(*shoot);
  }
}

TEST_F(SettingsTest, InTheMainMenuTheSensitivityIsLeftAloneAndMuteAllCoversBothBuses) {
  // Loaded before the manager is built, since the scene decides whether the sensitivity is
  // applied.
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  SaveManager::InitCloud(std::map<std::string, std::string>{{"set_aimsens", "0.9"}});
  RecordingLook& look = GameObject::Create("Look").AddComponent<RecordingLook>();
  SettingsManager& settings = MakeSettings();
  // The stored 0.9 would have made this 5.4; the untouched 4 shows that it was not applied.
  EXPECT_FLOAT_EQ(look.sensitivity, 4.0f);
  EXPECT_FALSE(settings.smoothMouse);

  settings.MuteAll(true);
  EXPECT_TRUE(engine::AudioManager::IsBusMuted("MUSIC"));
  EXPECT_TRUE(engine::AudioManager::IsBusMuted("SFX"));
  settings.MuteAll(false);
  EXPECT_FALSE(engine::AudioManager::IsBusMuted("MUSIC"));
  EXPECT_FALSE(engine::AudioManager::IsBusMuted("SFX"));
}

TEST_F(SettingsTest, StartingGivesEveryButtonTheBlackPressEffectAndKeepsTheScreenOn) {
  GameObject& root = GameObject::Create("UI Root");
  root.AddComponent<ui::UIRoot>();
  GameObject& hidden = GameObject::Create("btnHidden", &root.transform());
  ui::UIButton& button = hidden.AddComponent<ui::UIButton>();
  // An inactive button is the harder case: a search that skips hidden objects would miss it.
  hidden.SetActive(false);
  MakeSettings();
  // Lets the manager's start step run; the checks below depend on it.
  driver.Frames(1);
  EXPECT_FLOAT_EQ(button.duration, 0.05f);
  EXPECT_EQ(button.pressed, SaveManager::Colors::COLOR_BLACK);
  EXPECT_TRUE(engine::Application::screenNeverSleeps());
}

TEST_F(SettingsTest, LogoutClearsTheLoginTellsThePlayerAndQuits) {
  hooks.clearLogin = [this] { calls.push_back("clear login"); };
  hooks.appQuit = [this] { calls.push_back("quit"); };
  hooks.showPopupNotice = [this](int type, const std::string& message, const std::string& title, bool ok) {
    EXPECT_EQ(type, GameHooks::POPUP_NOTICE);
    EXPECT_TRUE(ok);
    calls.push_back(title + ": " + message);
  };
  // All three hooks write to one list, so the comparison also fixes the order: the login is
  // cleared and the notice shown before the game quits.
  MakeSettings().ClearLogin();
  EXPECT_EQ(calls, (std::vector<std::string>{"clear login", "Notice: " + LocMan::Get("UI_LOGOUT_MESSAGE"), "quit"}));
}

// The settings window with an auto-fire toggle (on and off labels), the aim slider and the save
// and cancel buttons, below a UI root, hidden until the manager shows it.
class SettingsWindowTest : public SettingsTest {
 protected:
  // These pointers are null until Build has run, so each window test calls it first.
  GameObject* shoot = nullptr;
  SettingsManager* settings = nullptr;
  SettingsWindow* window = nullptr;
  ui::UIToggle* autofire = nullptr;
  ui::UISlider* slider = nullptr;

  void Build() {
    // The manager is built and awake before the window's own build scope opens; the two are joined
    // at the end through settingsWindow.
    settings = &MakeSettings(&shoot);
    engine::BuildScope scope;
    GameObject& root = GameObject::Create("UI Root");
    root.AddComponent<ui::UIRoot>();
    GameObject& w = GameObject::Create("SettingsWindow", &root.transform());
    window = &w.AddComponent<SettingsWindow>();
    GameObject& toggle = GameObject::Create("tglAutofire", &w.transform());
    autofire = &toggle.AddComponent<ui::UIToggle>();
    // The window is given no pointer to these labels. A toggle that lacks them makes it log an
    // error, as a test below shows.
    for (const char* state : {"On", "Off"}) {
      GameObject& group = GameObject::Create(std::string("grp") + state, &toggle.transform());
      GameObject::Create(std::string("lbl") + state, &group.transform()).AddComponent<ui::UILabel>();
    }
    slider = &GameObject::Create("sldAim", &w.transform()).AddComponent<ui::UISlider>();
    for (const char* name : {"btnSave", "btnCancel"}) {
      GameObject& b = GameObject::Create(name, &w.transform());
      // Sprite and collider share one size, which gives a click on the button an area to hit. No
      // handler is attached here, so the window has to wire the buttons itself.
      b.AddComponent<ui::UISprite>().SetDimensions(100, 40);
      b.AddComponent<ui::UIBoxCollider>().size = {100, 40, 0};
      b.AddComponent<ui::UIButton>();
    }
    GameObject& deleteAccount = GameObject::Create("btnDeleteAccount", &w.transform());
    GameObject& loggedIn = GameObject::Create("lblLoggedIn", &w.transform());
    window->autofire = autofire;
    window->aim = slider;
    window->btnDeleteAccount = &deleteAccount;
    window->lblLoggedIn = &loggedIn.AddComponent<ui::UILabel>();
    // Switched off while waking is still held back, so nothing in the window runs before the
    // manager first shows it.
    w.SetActive(false);
    settings->settingsWindow = &w;
  }
  // Tests ask for both groups, since a change has to show one and also hide the other.
  bool OnShown() const { return ui.IsShown("tglAutofire/grpOn"); }
  bool OffShown() const { return ui.IsShown("tglAutofire/grpOff"); }
};

TEST_F(SettingsWindowTest, ChangesApplyAtOnceEscapeKeepsThemUnstoredAndCancelStoresAndPushes) {
  Build();
  settings->ShowSettingsWindow();
  EXPECT_TRUE(autofire->value());
  EXPECT_TRUE(OnShown());
  EXPECT_FALSE(OffShown());
  EXPECT_TRUE(engine::AudioManager::Records().empty()) << "filling the window makes no sound";

  // Goes the same way as a player's tap: the toggle tells the window, and the window sets the
  // manager, which applies the value without waiting for a save.
  autofire->SetValue(false);
  EXPECT_FALSE(settings->Autofire);
  EXPECT_TRUE(shoot->activeSelf()) << "turning auto-fire off shows the shoot button at once";
  EXPECT_TRUE(OffShown());
  EXPECT_FALSE(OnShown());
  slider->SetValue(0.8f);
  EXPECT_FLOAT_EQ(settings->TouchSensitivity, 0.8f);
  EXPECT_FLOAT_EQ(engine::TouchControls::touchPadSensitivity(), 0.8f);

  // Escape closes the window but writes nothing: the manager keeps the new values while the store
  // has no key and nothing is pushed.
  engine::InputInjector::TapKey(engine::KeyCode::Escape);
  driver.Frames(2);
  EXPECT_FALSE(window->gameObject().activeSelf());
  EXPECT_FALSE(settings->Autofire) << "kept for the rest of the run";
  EXPECT_FALSE(SaveManager::HasKey("set_autofire"));
  EXPECT_EQ(pushes, 0);

  // The widgets are filled from the manager, not from the store, so the unstored off and 0.8 are
  // back.
  settings->ShowSettingsWindow();
  EXPECT_FALSE(autofire->value());
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  const ui::TouchResult click = ui.Click("btnCancel");
  ASSERT_TRUE(click) << click.reason;
  EXPECT_FALSE(window->gameObject().activeSelf());
  // Cancel stores the whole set, including music, which nobody touched, and pushes once for all of
  // it.
  EXPECT_EQ(SaveManager::GetValue("set_autofire"), "False");
  EXPECT_EQ(SaveManager::GetValue("set_aimsens"), "0.8");
  EXPECT_EQ(SaveManager::GetValue("set_playmusic"), "True");
  EXPECT_EQ(pushes, 1);
}

TEST_F(SettingsWindowTest, AToggleWithoutItsLabelsLogsTheErrorAndStillChangesTheSetting) {
  Build();
  settings->ShowSettingsWindow();
  GameObject& music = GameObject::Create("tglMusic", &window->transform());
  ui::UIToggle& toggle = music.AddComponent<ui::UIToggle>();
  // Set before the handler is attached, so the only change the window hears is the one to off.
  toggle.SetValue(true, false);
  // Makes sure the error found below comes from this change.
  driver.logs().Clear();
  // The handler passes no argument, so the window works out for itself which toggle has changed.
  toggle.onChange.Add([this] { window->SetToggleValue(); });
  toggle.SetValue(false);
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "SettingsWindow->ToggleChanged: labels are null!"));
  EXPECT_FALSE(settings->PlayMusic);
  EXPECT_TRUE(engine::AudioManager::IsBusMuted("MUSIC"));
}

TEST_F(SettingsWindowTest, TheLoggedInLabelNamesTheStoredLoginAndTheMenuMarksTheStoreCovered) {
  std::string dir = (std::filesystem::temp_directory_path() / "ashfang-settings-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so dir names the new directory from here on.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  engine::Application::SetPersistentDataPath(dir);
  // The path is set first and the preferences reloaded after it, so the logins below are read and
  // written in the temporary directory.
  engine::Prefs::Reload();
  engine::ObscuredPrefs::SetCryptoKey("settings-window-test");
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  Build();

  struct Case {
    std::optional<std::string> type, email;
    std::string expected;
  };
  const std::string prefix = "Logged in as: ";
  // Without a type the stored mail is shown, just as for "Login". "Guest" ignores the mail, the
  // two store logins show their own names, and a type the window does not know leaves only the
  // prefix.
  const Case cases[] = {
      {std::nullopt, std::nullopt, prefix},
      {std::nullopt, "player@example.com", prefix + "player@example.com"},
      {"Login", "player@example.com", prefix + "player@example.com"},
      {"Guest", "player@example.com", prefix + "Guest"},
      {"Google", std::nullopt, prefix + "Google Play"},
      {"GameCenter", std::nullopt, prefix + "Game Center"},
      {"Facebook", "player@example.com", prefix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Without this, a type or mail from the case before would still be there.
    engine::ObscuredPrefs::DeleteAll();
    if (c.type) engine::ObscuredPrefs::SetString("login_type", *c.type);
    if (c.email) engine::ObscuredPrefs::SetString("log_email", *c.email);
    calls.clear();
    settings->ShowSettingsWindow();
    EXPECT_EQ(ui.LabelText("lblLoggedIn"), c.expected);
    EXPECT_TRUE(ui.IsShown("btnDeleteAccount"));
    // Hiding the window gives the second entry. With the list cleared before each showing, one
    // round makes exactly "covered" and "uncovered".
    window->gameObject().SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"covered", "uncovered"}));
  }
  std::filesystem::remove_all(dir);
}

class PlatformTest : public SettingsTest {
 protected:
  PlatformManager& MakePlatform(bool withBody = true) {
    PlatformManager& platform = GameObject::Create("PlatformManager").AddComponent<PlatformManager>();
    if (withBody) platform.FPSPlayerObj = &GameObject::Create("FPSPlayer");
    return platform;
  }
};

TEST_F(PlatformTest, DevicesUseTouchControlsAndKeyboardExistsOnlyInTheEditor) {
  struct Case {
    bool editor, debugKeyboard;
    ControllerType expected;
  };
  // All four combinations: the debug keyboard counts only inside the editor, so leaving it on has
  // no effect on a device.
  for (const Case& c : {Case{false, false, ControllerType::TOUCH}, Case{false, true, ControllerType::TOUCH},
                        Case{true, false, ControllerType::TOUCH}, Case{true, true, ControllerType::KB_MOUSE}}) {
    engine::Application::SetIsEditor(c.editor);
    PlatformManager& platform = MakePlatform();
    // Set before the first frame runs, because the control type is settled by the end of it.
    platform.DebugKeyboard = c.debugKeyboard;
    driver.Frames(1);
    EXPECT_EQ(platform.ControlType, c.expected) << "editor " << c.editor << ", debug keyboard " << c.debugKeyboard;
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    engine::DestroyImmediate(platform.gameObject());
  }
}

TEST_F(PlatformTest, PausingMovementSetsTheFreezeFlagsOfTheControlsInUse) {
  PlatformManager& platform = MakePlatform();
  driver.Frames(1);
  // With touch controls the argument reaches freezeFire reversed: true clears the flag, and
  // freezeControls still reads true.
  platform.PauseMovement(true);
  EXPECT_FALSE(input.freezeFire) << "touch: true lets the player fire";
  EXPECT_TRUE(input.freezeControls);
  platform.PauseControls(true);
  EXPECT_TRUE(calls.empty()) << "touch controls have no cursor";

  // With keyboard and mouse the argument reaches freezeControls instead, again reversed: false
  // sets the flag, true clears it.
  platform.ControlType = ControllerType::KB_MOUSE;
  platform.PauseMovement(false);
  EXPECT_TRUE(input.freezeControls);
  platform.PauseMovement(true);
  EXPECT_FALSE(input.freezeControls);
  platform.PauseControls(true);
  // One entry for each call since the switch to the keyboard: PauseMovement(false) turns the
  // cursor on, PauseMovement(true) and PauseControls(true) turn it off.
  EXPECT_EQ(calls, (std::vector<std::string>{"cursor on", "cursor off", "cursor off"}));
}

TEST_F(PlatformTest, StickEventsReachTheLocalInputOnlyOnceThereIsABody) {
  engine::TouchControls::AddStick("MoveJoystick", "Joystick Move X", "Joystick Move Y");
  PlatformManager& platform = GameObject::Create("PlatformManager").AddComponent<PlatformManager>();
  platform.joystickStick = "MoveJoystick";
  // The component was added before it had the stick's name, so it is switched off and on again to
  // listen to the right stick.
  platform.SetEnabled(false);
  platform.SetEnabled(true);  // subscribes
  platform.Move(0.5f, 0.5f);
  platform.TouchMove(1, 1);
  EXPECT_EQ(input.joystick, engine::Vector2(0, 0)) << "no body yet";

  // From here on there is a body, and the same kinds of calls that were dropped above get through.
  platform.FPSPlayerObj = &GameObject::Create("FPSPlayer");
  engine::InputInjector::SetStick("MoveJoystick", {0.3f, -0.4f});
  driver.Frames(2);
  engine::InputInjector::ReleaseStick("MoveJoystick");
  driver.Frames(2);
  // Read after the release: letting go reports MoveEnd but leaves the last direction in place.
  EXPECT_EQ(input.joystick, engine::Vector2(0.3f, -0.4f));
  ASSERT_FALSE(input.calls.empty());
  EXPECT_EQ(input.calls.front(), "MoveStart");
  EXPECT_EQ(input.calls.back(), "MoveEnd");
  platform.TouchMove(2, 3);
  EXPECT_EQ(input.touchpad, engine::Vector2(2, 3));

  engine::DestroyImmediate(platform.gameObject());
  // Cleared after the manager is gone, so an entry found below could only come from a subscription
  // left behind.
  input.calls.clear();
  engine::InputInjector::SetStick("MoveJoystick", {0.1f, 0.1f});
  driver.Frames(2);
  EXPECT_TRUE(input.calls.empty()) << "a destroyed manager hears nothing";
}

TEST_F(PlatformTest, F1OpensTheKeyboardHelpAndPausesTheMission) {
  PlatformManager& platform = MakePlatform();
  GameObject& help = GameObject::Create("panelKeyboardHelp");
  help.SetActive(false);
  platform.panelKeyboardHelp = &help;
  driver.Frames(1);
  engine::InputInjector::TapKey(engine::KeyCode::F1);
  driver.Frames(2);
  EXPECT_TRUE(help.activeSelf());
  // Opening the panel also has to pause the mission, and a single key press must ask for that only
  // once.
  EXPECT_EQ(calls, (std::vector<std::string>{"keyboard help"}));
}

}  // namespace
