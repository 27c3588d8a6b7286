/*
 * Owns an Engine and advances it by whole frames from the calling thread, by count, by elapsed
 * time or until a condition holds. Time limits add up unscaled frame time, so the time scale does
 * not affect them.
 */
#include "engine/TestDriver.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

TestDriver::TestDriver(EngineOptions options) : engine_(std::make_unique<Engine>(options)) {}

EngineOptions TestDriver::DeterministicOptions() {
  EngineOptions options;
  options.deterministic = true;
  options.fixedFrameDelta = 1.0f / 60.0f;
  options.workerThreads = 1;
  options.randomSeed = 1;
  return options;
}

void TestDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_->Step();
}

void TestDriver::Seconds(float seconds) {
  double elapsed = 0.0;
  // A frame-delta's rounding never costs an extra frame.
  const double slack = 1e-6;
  // With 1 second asked for, an elapsed sum of 0.9999995 counts as reached and no further frame
  // runs.
  while (elapsed + slack < seconds) {
    engine_->Step();
    elapsed += Time::unscaledDeltaTime();
  }
}

bool TestDriver::RunUntil(const std::function<bool()>& predicate, float timeoutSeconds) {
  double elapsed = 0.0;
  // The predicate is tested before the timeout, so one that already holds succeeds without a step,
  // even with a timeout of 0.
  while (!predicate()) {
    if (elapsed >= timeoutSeconds) return false;
    engine_->Step();
    elapsed += Time::unscaledDeltaTime();
  }
  return true;
}

bool TestDriver::LoadScene(std::string_view name, float timeoutSeconds) {
  const std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(name);
  if (!operation) return false;
  return RunUntil([&] { return operation->isDone(); }, timeoutSeconds);
}

GameObject* TestDriver::Find(std::string_view nameOrPath) const { return FindObjectByNameOrPath(nameOrPath, true); }

}  // namespace engine
