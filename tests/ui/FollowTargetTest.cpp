/*
 * Checks the projection of world points to the screen, then a UI widget that uses a camera to stay
 * over a moving world object. The first test calls the static `WorldCamera::Project` with plain
 * numbers and needs no scene. The second builds a camera, a target and a widget, and runs a frame
 * after each move, since the widget catches up only when frames run.
 */
#include "tests/ui/UiFixture.h"

#include "ui/UIFollowTarget.h"
#include "ui/WorldCamera.h"

namespace ui::testing {
namespace {

// Screen positions count from the bottom left. For (5, 5, 10), x is 640 + 5 / 17.78 * 640 = 820
// and y is 360 + 5 / 10 * 360 = 540. The point at y = -10 lands on pixel row 0, so the edge itself
// still counts as on screen.
TEST(WorldCameraProjection, PointsInFrontLandOnTheScreenAndPointsBehindDoNot) {
  const engine::Vector2 screen{1280, 720};
  struct Case {
    engine::Vector3 world;
    bool inFront, onScreen;
    engine::Vector2 position;  // checked when on screen
  };
  // Camera at the origin looking along +z, 90 degrees of vertical view: at depth 10 the screen
  // spans y in [-10, 10] and x in [-17.78, 17.78].
  const Case cases[] = {
      {{0, 0, 10}, true, true, {640, 360}},
      {{5, 5, 10}, true, true, {820, 540}},
      {{0, -10, 10}, true, true, {640, 0}},
      {{0, 11, 10}, true, false, {}},
      {{30, 0, 10}, true, false, {}},
      {{0, 0, -10}, false, false, {}},
      {{1, 1, 0.1f}, false, false, {}},  // inside the near plane
  };
  for (const Case& c : cases) {
    const ScreenPoint p = WorldCamera::Project({0, 0, 0}, engine::Identity(), 90.0f, 0.3f, screen, c.world);
    EXPECT_EQ(p.inFront, c.inFront) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_EQ(p.onScreen, c.onScreen) << c.world.x << "," << c.world.y << "," << c.world.z;
    if (c.onScreen) {
      EXPECT_NEAR(p.position.x, c.position.x, 0.01f);
      EXPECT_NEAR(p.position.y, c.position.y, 0.01f);
    }
  }
  // A camera turned round sees what was behind it.
  const ScreenPoint turned =
      WorldCamera::Project({0, 0, 0}, engine::Euler(0, 180, 0), 90.0f, 0.3f, screen, {0, 0, -10});
  EXPECT_TRUE(turned.onScreen);
  EXPECT_NEAR(turned.position.x, 640, 0.01f);
}

using FollowTarget = UiTest;

TEST_F(FollowTarget, KeepsTheWidgetOverItsTargetAndHidesItsChildrenWhileUnseen) {
  engine::GameObject& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  WorldCamera& camera = cam.AddComponent<WorldCamera>();
  camera.fieldOfView = 90;
  engine::GameObject& zombie = engine::GameObject::Create("zombie");
  zombie.transform().SetPosition({0, 5, 10});

  engine::GameObject& bar = engine::GameObject::Create("healthBar", &root.transform());
  // The checks watch this child because the bar carries the component that must bring it back once
  // the target is seen again.
  engine::GameObject& slider = engine::GameObject::Create("slider", &bar.transform());
  bar.AddComponent<UIFollowTarget>().target = &zombie.transform();

  driver.Frames(1);
  EXPECT_NEAR(bar.transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(bar.transform().position().y, 180.0f, 0.01f) << "half-way up: a quarter of the 720-unit root above centre";
  EXPECT_TRUE(ui.IsShown("UI Root/healthBar/slider"));

  zombie.transform().SetPosition({0, 5, -10});  // behind the camera
  driver.Frames(1);
  EXPECT_FALSE(bar.GetComponent<UIFollowTarget>()->isVisible());
  EXPECT_FALSE(slider.activeSelf());
  EXPECT_NEAR(bar.transform().position().y, 180.0f, 0.01f) << "an unseen target leaves the widget where it was";

  // After the half turn the target at z = -10 is again 10 units in front and 5 units up, so the
  // height of 180 returns.
  cam.transform().SetRotation(engine::Euler(0, 180, 0));  // the camera turns round
  driver.Frames(1);
  EXPECT_TRUE(slider.activeSelf());
  EXPECT_NEAR(bar.transform().position().y, 180.0f, 0.01f);

  // The flag is set after the call but before the next frame. Two frames are then run, giving the
  // target and afterwards the widget time to go.
  engine::Destroy(zombie);
  bar.GetComponent<UIFollowTarget>()->destroyWithTarget = true;
  driver.Frames(2);
  EXPECT_EQ(driver.Find("healthBar"), nullptr) << "the widget goes with its target";
}

}  // namespace
}  // namespace ui::testing
