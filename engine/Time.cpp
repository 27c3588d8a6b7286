/*
 * Static time queries answered from the TimeState of the current World, which is looked up afresh
 * on every call. With no current world the getters fall back to fixed defaults, such as 0.02 for
 * the fixed delta, and the setters do nothing. The setters write into that same state.
 */
#include "engine/Time.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <chrono>
#include <cmath>
#include <string>

namespace engine {
namespace {
TimeState* State() {
  World* world = World::CurrentOrNull();
  return world ? &world->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
  const TimeState* t = State();
  if (!t) return 0.0f;
  return t->inFixedStep ? t->fixedDeltaTime : t->deltaTime;
}

float Time::unscaledDeltaTime() {
  const TimeState* t = State();
  return t ? t->unscaledDeltaTime : 0.0f;
}

float Time::time() {
  const TimeState* t = State();
  if (!t) return 0.0f;
  return static_cast<float>(t->inFixedStep ? t->fixedTime : t->time);
}

float Time::unscaledTime() {
  const TimeState* t = State();
  return t ? static_cast<float>(t->unscaledTime) : 0.0f;
}

float Time::fixedTime() {
  const TimeState* t = State();
  return t ? static_cast<float>(t->fixedTime) : 0.0f;
}

float Time::fixedDeltaTime() {
  const TimeState* t = State();
  return t ? t->fixedDeltaTime : 0.02f;
}

void Time::SetFixedDeltaTime(float seconds) {
  TimeState* t = State();
  if (!t) return;
  // Written as a negated comparison so that NaN is refused along with zero and negatives. A
  // refused value leaves the old delta in force.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    Log::Warning("Time: the fixed delta must be above zero; " + std::to_string(seconds) + " ignored");
    return;
  }
  t->fixedDeltaTime = seconds;
}

float Time::smoothDeltaTime() {
  const TimeState* t = State();
  return t ? t->smoothDeltaTime : 0.0f;
}

float Time::timeScale() {
  const TimeState* t = State();
  return t ? t->timeScale : 1.0f;
}

void Time::SetTimeScale(float scale) {
  TimeState* t = State();
  if (!t) return;
  // NaN and infinities become 0 as well, so a bad scale stops scaled time instead of keeping the
  // old scale.
  t->timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

float Time::timeSinceLevelLoad() {
  // Based on the frame time even inside a fixed step, unlike time().
  const TimeState* t = State();
  return t ? static_cast<float>(t->time - t->levelLoadTime) : 0.0f;
}

float Time::realtimeSinceStartup() {
  World* world = World::CurrentOrNull();
  if (!world) return 0.0f;
  const TimeState& t = world->time();
  // Deterministic runs read the stored value; otherwise the clock is sampled live and can advance
  // within a frame.
  if (world->options().deterministic) return static_cast<float>(t.realtime);
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - t.startedAt).count();
}

int Time::frameCount() {
  const TimeState* t = State();
  return t ? t->frameCount : 0;
}

float Time::maximumDeltaTime() {
  const TimeState* t = State();
  return t ? t->maximumDeltaTime : 1.0f / 3.0f;
}

}  // namespace engine
