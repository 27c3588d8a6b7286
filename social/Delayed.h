#pragma once

#include "engine/Routine.h"

#include <functional>

// Runs `action` after `seconds` of game time, as a routine of the component that starts it, so
// that it never runs once that component is gone.
inline engine::Routine Delayed(float seconds, std::function<void()> action) {
  co_await engine::WaitForSeconds(seconds);
  action();
}
