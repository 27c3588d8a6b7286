/*
 * Checks that a state can take its playing speed from a float parameter. AnimatorPlayback is
 * driven directly, without a component: a parameter is set, one update is run, and the root motion
 * of that update is compared with the speed asked for. Validation and reading from JSON are
 * covered for the same setting.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::shared_ptr<AnimatorController> Walker() {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Forward", AnimatorControllerParameterType::Float);
  auto& walk = c->AddLayer("Base Layer").AddState("Locomotion", 1.0f, true);
  // Metres per second at a parameter value of 1; the other expected speeds are multiples of it.
  walk.rootVelocity = {0.0f, 0.0f, 1.6f};
  walk.speedParameter = "Forward";
  return c;
}

// A locomotion state walks as fast as its float parameter asks: root motion and the state's
// clock both scale with it.
TEST(AnimatorSpeedParameter, RootMotionFollowsTheParameter) {
  auto controller = Walker();
  ASSERT_EQ(controller->Validate(), "");
  AnimatorPlayback playback(controller);
  AnimatorPlayback::Listener quiet;
  // The name is resolved to an index once, and SetFloat then takes the index.
  const int forward = playback.FindParameter(StringToHash("Forward"));
  const struct {
    float value;
    float metresPerSecond;
  } cases[] = {{1.0f, 1.6f}, {0.5f, 0.8f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {1.5f, 2.4f}};
  playback.Update(0.1f, quiet);  // enters the state
  for (const auto& c : cases) {
    playback.SetFloat(forward, c.value);
    playback.Update(0.5f, quiet);
    // The delta covers the last update alone, so dividing by its 0.5 s gives a speed: for 0.5 it
    // is 0.4 m / 0.5 s = 0.8.
    EXPECT_NEAR(playback.localDeltaPosition().z / 0.5f, c.metresPerSecond, 1e-4f) << "Forward " << c.value;
    EXPECT_NEAR(playback.CurrentStateInfo(0).speed, std::max(0.0f, c.value), 1e-6f);
  }
}

TEST(AnimatorSpeedParameter, AParameterThatIsNotAFloatIsRefused) {
  auto controller = Walker();
  // The name is assigned without a check; the mistake comes to light in Validate, whose text names
  // the parameter.
  controller->layers[0].states[0].speedParameter = "Missing";
  EXPECT_NE(controller->Validate().find("speed parameter 'Missing'"), std::string::npos);
  const auto read = AnimatorController::FromJson(
      R"({"parameters": [{"name": "Forward", "type": "float"}],
          "layers": [{"name": "Base", "states": [{"name": "Walk", "speedParameter": "Forward", "rootVelocity": [0, 0, 2]}]}]})");
  // Must hold before the result is dereferenced below.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->layers[0].states[0].speedParameter, "Forward");
}

}  // namespace
}  // namespace engine
