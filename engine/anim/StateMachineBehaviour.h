#pragma once

#include "engine/anim/AnimatorStateInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;

// A hook attached to states of a controller. Every Animator gets its own instances, one per state
// that lists the behaviour. Enter runs when the state starts, Update on every later animator
// update while it plays (also while it blends out), Exit when it has been left.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}

  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  // Types that controllers read from JSON may name ("behaviours": [{"type": ..., "params": {...}}]).
  // Registration is process-wide; the params object is handed to the maker as it stands.
  using Maker = std::function<std::unique_ptr<StateMachineBehaviour>(const nlohmann::json& params)>;
  static void RegisterType(std::string name, Maker maker);
  static const Maker* FindType(std::string_view name);
};

}  // namespace engine
