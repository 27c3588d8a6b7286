#pragma once

#include "engine/Math.h"

#include <cstdint>

namespace engine {

// The engine's random numbers. One seedable generator (xorshift128) shared by the process, so a
// run started with the same seed draws the same numbers on the main thread. Calls from other
// threads are safe but make the order of draws, and so a seeded run, timing-dependent.
class Random {
 public:
  // Reseeds the generator; the same seed gives the same sequence.
  static void InitState(std::uint32_t seed);

  // A float in [min, max], both ends included; min > max is allowed (the result lies between).
  static float Range(float min, float max);
  // An int in [min, max): the upper bound is never returned unless min == max. When min > max
  // the result lies in (max, min].
  static int Range(int min, int max);

  static float value();               // [0, 1], both ends included
  static Vector3 insideUnitSphere();  // uniform in the ball of radius 1
  static Vector3 onUnitSphere();      // uniform on the sphere of radius 1
  static Vector2 insideUnitCircle();  // uniform in the disc of radius 1

  // The next raw 32-bit output.
  static std::uint32_t NextUInt();
};

}  // namespace engine
