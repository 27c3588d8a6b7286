/*
 * Covers small input and view pieces: mouse smoothing, cursor hiding, the keyboard help panel, a
 * label that faces the camera, and the weapon bob and jump rules. The smoothing and weapon rules
 * are called as plain static functions, with no scene. The other tests build objects and step
 * frames, and the help panel reaches the game through a registered mission session.
 */
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "player/aim/WeaponMotionRules.h"
#include "player/hud/UIFaceCamera.h"
#include "player/input/CursorLockHide.h"
#include "player/input/MouseLock.h"
#include "player/input/SmoothMouse.h"
#include "player/input/UIKeyboardHelp.h"
#include "player/manager/MissionSession.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

TEST(SmoothMouse, AveragesTheLastFrameCounterLessOneValues) {
  std::deque<float> values;
  float average = 0.0f;
  // A frame counter of 20 keeps 19 values, so after 25 pushes 1 to 6 have dropped out and the mean
  // is (7 + 25) / 2 = 16.
  for (int i = 1; i <= 25; ++i) average = SmoothMouse::Push(values, static_cast<float>(i), 20);
  EXPECT_EQ(values.size(), 19u);
  EXPECT_FLOAT_EQ(average, 16.0f) << "the mean of 7..25";
}

// Being a component as well as a session lets it live on a game object in the scene while it is
// registered as the current mission. The overrides return fixed answers; only resuming is
// recorded.
struct ResumeRecorder final : engine::Component, MissionSession {
  int resumed = 0;
  GameType CurrentGameType() const override { return GameType::LOCAL; }
  bool IsPaused() const override { return false; }
  bool ShowCursor() const override { return true; }
  bool IsZombieGame() const override { return true; }
  bool IsTeamGame() const override { return false; }
  void FailGame() override {}
  engine::GameObject* InfinitySprite() const override { return nullptr; }
  std::string GrenadeTemplate() const override { return {}; }
  std::string MineTemplate() const override { return {}; }
  void ResumeGame(bool fromDead) override {
    EXPECT_FALSE(fromDead);
    ++resumed;
  }
};

TEST(DesktopPieces, CursorStaysHiddenAndTheHelpPanelClosesIntoTheGame) {
  engine::TestDriver driver;
  engine::Application::SetCursorVisible(true);
  engine::Application::SetCursorLockState(engine::CursorLockMode::None);
  engine::GameObject::Create("Cursor").AddComponent<CursorLockHide>();
  driver.Frames(1);
  EXPECT_FALSE(engine::Application::cursorVisible());
  EXPECT_EQ(engine::Application::cursorLockState(), engine::CursorLockMode::Locked);
  // Shown again on purpose, so that the next check cannot pass on the state left by the first
  // frame.
  engine::Application::SetCursorVisible(true);
  engine::GameObject::Create("Mouse").AddComponent<MouseLock>();
  driver.Frames(1);
  EXPECT_FALSE(engine::Application::cursorVisible()) << "hidden again each frame";

  ResumeRecorder& mission = engine::GameObject::Create("Mission").AddComponent<ResumeRecorder>();
  // Registered before the click, because closing the panel resumes the game through the session.
  MissionSession::Register(mission);
  engine::GameObject& panel = engine::GameObject::Create("KeyboardHelp");
  panel.AddComponent<UIKeyboardHelp>();
  panel.SendMessage("OnClick");
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(mission.resumed, 1);
  // The registration is held outside this test's scene, so it is taken back before the recorder
  // goes away.
  MissionSession::Unregister(mission);
}

TEST(UIFaceCamera, TurnsItsWidgetTowardTheMainCamera) {
  engine::TestDriver driver;
  engine::GameObject& camera = engine::GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 0, -10});
  engine::GameObject& label = engine::GameObject::Create("NameOverHead");
  label.transform().SetPosition({0, 0, 0});
  label.AddComponent<UIFaceCamera>();
  driver.Frames(1);
  const engine::Vector3 toward = label.transform().forward();
  // The camera sits at z = -10 and the label at the origin, so facing it means a forward vector of
  // (0, 0, -1), not the camera's own direction.
  EXPECT_NEAR(toward.z, -1.0f, 1e-4f);
}

TEST(WeaponMotionRules, BobWritesAreFrameTimeScaledAndPairedByState) {
  const WeaponMotionRules::BobAmounts a{0.11f, 0.075f, 0.0175f, 0.01f, 0.02f};
  // A frame time of 0.02 doubles the amounts and 0.01 leaves them as given, as the aiming case
  // below shows. The horizontal speed is half the vertical one: 12 gives 6.
  const auto walk = WeaponMotionRules::WriteBob(a, 12.0f, 0.02f, true);
  EXPECT_FLOAT_EQ(walk.verticalSpeed, 12.0f);
  EXPECT_FLOAT_EQ(walk.horizontalSpeed, 6.0f);
  EXPECT_FLOAT_EQ(walk.verticalAmount, 2.0f * 0.11f) << "walking pairs the vertical bob with the horizontal amount";
  EXPECT_FLOAT_EQ(walk.horizontalAmount, 2.0f * 0.075f);
  const auto aim = WeaponMotionRules::WriteBob(a, 8.0f, 0.01f, false);
  EXPECT_FLOAT_EQ(aim.verticalAmount, 0.075f);
  EXPECT_FLOAT_EQ(aim.yaw, 0.02f);
  // The fields are not in the argument order of JumpMove, which takes aiming before the time since
  // air. While jumping, the result changes sign between 0.1 and 0.2 seconds, from 0.015 to -0.025.
  struct Case {
    bool jumping;
    float fall, sinceAir;
    bool aiming;
    float expect;
  };
  for (const Case& c : {Case{false, 0.5f, 0.0f, false, 0.0f}, Case{true, 0.0f, 0.1f, false, 0.015f},
                        Case{true, 0.0f, 0.2f, false, -0.025f}, Case{false, 2.0f, 1.0f, true, -0.01f}})
    EXPECT_FLOAT_EQ(WeaponMotionRules::JumpMove(c.jumping, c.fall, c.aiming, c.sinceAir), c.expect) << c.fall;
}

}  // namespace
