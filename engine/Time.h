#pragma once

namespace engine {

// Engine time of the current Engine (the game clock and the device clock live elsewhere).
class Time {
 public:
  static float deltaTime();          // scaled; fixedDeltaTime inside FixedUpdate
  static float unscaledDeltaTime();
  static float time();               // scaled time since start-up
  static float unscaledTime();
  static float fixedTime();
  static float fixedDeltaTime();     // 0.02 by default
  static void SetFixedDeltaTime(float seconds);
  static float smoothDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // 0 allowed; negative clamps to 0
  static float timeSinceLevelLoad();      // reset by every single scene load
  static float realtimeSinceStartup();    // unscaled; follows the frame deltas in deterministic mode
  static int frameCount();
  static float maximumDeltaTime();        // a frame's scaled delta is clamped to this (1/3 s)
};

}  // namespace engine
