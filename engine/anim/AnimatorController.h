#pragma once

#include "engine/Math.h"
#include "engine/anim/StateMachineBehaviour.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test bools and triggers; Greater / Less floats and ints; Equals / NotEqual ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // With an exit time the transition is considered only as the state's normalised time passes
  // exitTime (in every cycle when the state loops and exitTime < 1; once it has passed, for a
  // state that does not loop).
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;  // seconds of blending; both states play meanwhile
  float offset = 0.0f;    // normalised time the destination starts at
  bool canTransitionToSelf = false;  // only read on transitions from any state

  AnimatorStateTransition& When(std::string parameter, AnimatorConditionMode mode, float threshold = 0.0f) {
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
  }
  AnimatorStateTransition& ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
  AnimatorStateTransition& Duration(float seconds) {
    duration = seconds;
    return *this;
  }
};

using AnimationEventParameter = std::variant<std::monostate, float, int, std::string>;

// A call of a method by name on the animator's object when a state's normalised time passes
// normalizedTime (each cycle for looping states).
struct AnimationEvent {
  float normalizedTime = 0.0f;  // 0..1
  std::string functionName;
  AnimationEventParameter parameter;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of the clip at speed 1
  bool loop = false;
  float speed = 1.0f;
  // A float parameter that scales the state's speed (and with it its root motion), as a
  // locomotion state driven by "Forward" walks slower or faster; empty for none. Negative
  // values count as 0.
  std::string speedParameter;
  // Root motion of the clip at speed 1, in the object's local space: metres and degrees (about
  // the up axis) per second.
  Vector3 rootVelocity{0.0f, 0.0f, 0.0f};
  float rootAngularSpeed = 0.0f;
  std::vector<AnimationEvent> events;
  std::deque<AnimatorStateTransition> transitions;  // tried in order
  std::vector<StateMachineBehaviour::Factory> behaviours;

  AnimatorStateTransition& AddTransition(std::string destination) {
    transitions.push_back({});
    transitions.back().destination = std::move(destination);
    return transitions.back();
  }
  AnimatorState& AddEvent(float normalizedTime, std::string functionName, AnimationEventParameter parameter = {}) {
    events.push_back({normalizedTime, std::move(functionName), std::move(parameter)});
    return *this;
  }
  template <class T>
  AnimatorState& AddBehaviour() {
    behaviours.emplace_back([] { return std::make_unique<T>(); });
    return *this;
  }
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
  bool ikPass = false;  // the layer raises OnAnimatorIK
  std::string defaultState;  // the first state when empty
  std::deque<AnimatorState> states;
  std::deque<AnimatorStateTransition> anyStateTransitions;  // tried before the state's own

  AnimatorState& AddState(std::string stateName, float length = 1.0f, bool loop = false) {
    states.push_back({});
    AnimatorState& s = states.back();
    s.name = std::move(stateName);
    s.length = length;
    s.loop = loop;
    return s;
  }
  AnimatorStateTransition& AddAnyStateTransition(std::string destination) {
    anyStateTransitions.push_back({});
    anyStateTransitions.back().destination = std::move(destination);
    return anyStateTransitions.back();
  }
  const AnimatorState* FindState(std::string_view stateName) const;
};

// A controller as content describes it: parameters and layers of states joined by transitions.
// Built in code (references returned by the Add helpers stay valid) or read from JSON; shared,
// read-only, by every Animator that uses it.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::deque<AnimatorControllerLayer> layers;

  AnimatorControllerParameter& AddParameter(std::string parameterName, AnimatorControllerParameterType type);
  AnimatorControllerLayer& AddLayer(std::string layerName);
  const AnimatorControllerParameter* FindParameter(std::string_view parameterName) const;

  // Empty when the description is sound, else what is wrong with it.
  std::string Validate() const;

  // The JSON form (see AnimatorController.cpp for its fields). Returns nullptr and sets error
  // when the text is not a sound controller.
  static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string* error = nullptr);

  // Controllers by name, process-wide, for templates to pick up.
  static void Register(std::string name, std::shared_ptr<const AnimatorController> controller);
  static std::shared_ptr<const AnimatorController> Find(std::string_view name);
};

}  // namespace engine
