#pragma once

#include "engine/Math.h"

#include <functional>

// What the first-person player tells the guided tutorial of the menus (which sits above the
// player and may not be included here): the game's start-up fills these in for the running
// engine; a hook left empty is skipped, and an empty `unfinished` means no tutorial runs.
struct PlayerTutorialHooks {
  enum class Action { Shoot, Reload, BuyAmmo };

  std::function<bool()> unfinished;
  std::function<void(Action)> receiveAction;
  // The view's rotation at the start of the look step, and the rotation of each counted frame
  // (the tutorial then compares the two).
  std::function<void(const engine::Vector3& euler)> setInitialRotation;
  std::function<void(const engine::Vector3& euler)> reportRotation;

  static PlayerTutorialHooks& Current();
  // Whether the tutorial runs: its hook is set and answers so.
  static bool Unfinished();
};
