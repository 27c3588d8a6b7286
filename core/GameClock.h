#pragma once

#include "engine/DateTime.h"

#include <functional>

// The game clock: the moment every item timer, boost, upgrade and expiry is measured against.
// Until the backend client points it at its server-corrected time it reads the device's UTC
// clock. Reading and replacing the source are safe from any thread.
class GameClock {
 public:
  using Source = std::function<engine::DateTime()>;

  GameClock() = delete;

  static engine::DateTime Now();
  // An empty source brings back the device's UTC clock.
  static void SetSource(Source source);
};
