#pragma once

#include "engine/Math.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// The running state of one controller: parameter values, the state of each layer, transitions
// and their blends, event crossings and root motion. Knows nothing of objects; the Animator
// component feeds it time and turns its notifications into calls.
//
// One update, per layer: a layer that has not started enters its default state; the playing
// state (and, during a blend, the incoming one) advances and the events it passed are reported;
// a finished blend exits the old state; otherwise the first transition whose conditions hold
// fires (its triggers are consumed): with no duration the old state exits and the new one
// enters, with a duration the new one enters now and the old one exits when the blend ends;
// finally every state that was already playing before this update gets its update call.
// A state entered by a transition starts advancing on the next update.
class AnimatorPlayback {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void StateEntered(int /*layer*/, int /*state*/, const AnimatorStateInfo& /*info*/) {}
    virtual void StateUpdated(int /*layer*/, int /*state*/, const AnimatorStateInfo& /*info*/) {}
    virtual void StateExited(int /*layer*/, int /*state*/, const AnimatorStateInfo& /*info*/) {}
    virtual void EventReached(int /*layer*/, int /*state*/, const AnimationEvent& /*event*/) {}
  };

  // The controller must be sound (AnimatorController::Validate).
  explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

  const AnimatorController& controller() const { return *controller_; }

  // Parameters back to their defaults and every layer back to (not yet entered) default state.
  void Reset();

  // Parameters by name hash: -1 when there is none.
  int FindParameter(int nameHash) const;
  int parameterCount() const { return static_cast<int>(params_.size()); }
  const AnimatorControllerParameter& Parameter(int index) const { return controller_->parameters[index]; }
  float GetFloat(int index) const { return params_[index].f; }
  int GetInt(int index) const { return params_[index].i; }
  bool GetBool(int index) const { return params_[index].b; }  // bools and triggers
  void SetFloat(int index, float value);
  // Moves the value toward target with a critically damped spring of the given time.
  void SetFloatDamped(int index, float target, float dampTime, float deltaTime);
  void SetInt(int index, int value) { params_[index].i = value; }
  void SetBool(int index, bool value) { params_[index].b = value; }

  void Update(float deltaTime, Listener& listener);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int FindLayer(std::string_view name) const;
  float LayerWeight(int layer) const { return layers_[layer].weight; }
  void SetLayerWeight(int layer, float weight) { layers_[layer].weight = weight; }

  AnimatorStateInfo CurrentStateInfo(int layer) const;
  AnimatorStateInfo NextStateInfo(int layer) const;  // empty (hashes 0) outside a blend
  int CurrentState(int layer) const;
  bool IsInTransition(int layer) const { return layers_[layer].next.state >= 0; }

  // Root motion of the last update (first layer), in the object's local space.
  Vector3 localDeltaPosition() const { return deltaPosition_; }
  float deltaYawDegrees() const { return deltaYaw_; }

 private:
  struct Condition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  struct Transition {
    const AnimatorStateTransition* source;
    int destination;
    std::vector<Condition> conditions;
  };
  struct CompiledState {
    const AnimatorState* state;
    int speedParameter;  // -1 for none
    int fullPathHash;
    int shortNameHash;
    std::vector<const AnimationEvent*> events;
    std::vector<Transition> transitions;
  };
  struct CompiledLayer {
    const AnimatorControllerLayer* layer;
    int defaultState;
    std::vector<CompiledState> states;
    std::vector<Transition> anyState;
  };
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of the damped float
  };
  struct Run {
    int state = -1;
    // Double, so that many small steps add up to where they should (sixty 1/60 s steps reach 1).
    double normalizedTime = 0;
    double previousTime = 0;  // before this update's advance
    bool fresh = true;       // not advanced since it was entered: its start counts for events
    bool enteredNow = false;
  };
  struct LayerRun {
    Run current;
    Run next;
    float blendElapsed = 0;
    float blendDuration = 0;
    bool started = false;
    float weight = 1;
  };

  Transition Compile(const AnimatorStateTransition& t, const AnimatorControllerLayer& layer) const;
  AnimatorStateInfo Info(int layer, const Run& run) const;
  // The state's speed with its speed parameter applied.
  float StateSpeed(const CompiledState& state) const;
  void Advance(int layer, Run& run, float deltaTime, Listener& listener, Vector3& motion, float& yaw);
  bool ConditionsHold(const Transition& t) const;
  bool ExitTimePassed(int layer, const Transition& t, const Run& run) const;
  void Fire(int layer, const Transition& t, Listener& listener);
  void Enter(int layer, Run& run, int state, float normalizedTime, Listener& listener);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<CompiledLayer> compiled_;
  std::vector<Param> params_;
  std::vector<int> paramHashes_;
  std::vector<LayerRun> layers_;
  Vector3 deltaPosition_{0.0f, 0.0f, 0.0f};
  float deltaYaw_ = 0.0f;
};

}  // namespace engine
