#pragma once

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

#include <cstdint>

namespace engine {

// The clocks outside the engine's frame time. Three stay apart: the machine's wall clock (never
// moved by tests), the device clock (what the player's device says; tests set, freeze or move
// it, and DateTime::Now / UtcNow read it) and a monotonic clock for measuring intervals. The
// game's server-corrected clock is built on these by the backend client. All calls are
// thread-safe.
class Clock {
 public:
  // The machine's wall clock.
  static DateTime SystemUtcNow();
  static DateTime SystemNow();  // local, kind Local

  // The device clock.
  static DateTime DeviceUtcNow();
  static DateTime DeviceNow();  // local, kind Local
  // Freezes the device clock at an instant (a Local or Unspecified value is read as local time).
  static void SetDeviceTime(DateTime instant);
  // Lets the device clock run with the wall clock, shifted by an offset.
  static void SetDeviceOffset(TimeSpan offset);
  // Moves the device clock, frozen or running, by a span.
  static void AdvanceDevice(TimeSpan span);
  // The device clock follows the wall clock again.
  static void ResetDevice();

  // The device's time zone: the offset of local time from UTC at a UTC instant. The system's
  // zone (daylight saving included) unless a fixed offset is set.
  static TimeSpan LocalUtcOffset(DateTime utc);
  static void SetLocalUtcOffset(TimeSpan offset);
  static void ResetLocalUtcOffset();

  // Never goes back; the origin is arbitrary.
  static std::int64_t MonotonicNanoseconds();
  static double MonotonicSeconds();

  // A lockstep run: from the moment this is switched on, the running device clock and the
  // monotonic clock stand still between frames and advance by each frame's simulated time, so
  // that what the game times against them repeats. The machine's wall clock is untouched.
  static void FollowSimulation(bool on);
  static bool FollowsSimulation();
  // The engine calls this once a frame with the frame's unscaled delta.
  static void AdvanceSimulation(double seconds);
};

}  // namespace engine
