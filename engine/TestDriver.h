#pragma once

#include "engine/Engine.h"
#include "engine/Log.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class GameObject;

// Drives a headless engine in tests and bots: steps frames at the fixed delta, runs until a
// predicate holds, finds objects, reads the captured log.
class TestDriver {
 public:
  explicit TestDriver(EngineOptions options = DeterministicOptions());
  static EngineOptions DeterministicOptions();

  Engine& engine() { return *engine_; }
  void Frames(int count);
  // Steps frames until this much unscaled time has passed.
  void Seconds(float seconds);
  // Steps frames until the predicate holds (true) or the unscaled time-out passes (false).
  bool RunUntil(const std::function<bool()>& predicate, float timeoutSeconds);
  // Loads a scene singly and steps until it is loaded.
  bool LoadScene(std::string_view name, float timeoutSeconds = 5.0f);

  // By name or path, inactive objects included, across loaded scenes.
  GameObject* Find(std::string_view nameOrPath) const;

  LogCapture& logs() { return logs_; }

 private:
  LogCapture logs_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
