/*
 * Plays a shared, read-only controller: it keeps the parameter values and, per layer, the running
 * state and the one being blended in. The constructor resolves names to indices and hashes once,
 * so that updates work without comparing strings. Each Update advances the states of a layer,
 * reports the events they pass, then either continues a blend or looks for a transition to fire.
 * Entering, leaving, updating and events all reach the caller through the Listener during Update.
 * Parameters are shared by all layers, which run in index order, so a trigger used up by one layer
 * is already unset for the next.
 */
#include "engine/anim/AnimatorPlayback.h"

#include "engine/anim/StringToHash.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Whether the point x (a normalised time) lies in this update's stretch (lo, hi]; lo itself counts
// for a state that had not advanced before. The stretch is shifted by a hair so that a point that
// float steps reach a rounding error early or late still falls into exactly one update.
constexpr double kTimeSlack = 1e-5;

// With lo 0.2 and hi 0.3, a point at 0.3 counts in this update and, being the next update's lo,
// not again in that one.
bool Passes(double x, double lo, double hi, bool loInclusive) {
  const bool aboveLo = loInclusive ? x >= lo - kTimeSlack : x > lo + kTimeSlack;
  return aboveLo && x <= hi + kTimeSlack;
}

}  // namespace

// Expects a non-null controller that passes Validate. The compiled tables hold pointers into it,
// which stay good because controller_ shares its ownership. An empty default state name matches no
// state and leaves index 0, the first state.
AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  const AnimatorController& c = *controller_;
  for (const AnimatorControllerParameter& p : c.parameters) paramHashes_.push_back(StringToHash(p.name));
  for (const AnimatorControllerLayer& layer : c.layers) {
    CompiledLayer& cl = compiled_.emplace_back();
    cl.layer = &layer;
    cl.defaultState = 0;
    int index = 0;
    for (const AnimatorState& s : layer.states) {
      if (s.name == layer.defaultState) cl.defaultState = index;
      CompiledState& cs = cl.states.emplace_back();
      cs.state = &s;
      cs.speedParameter = -1;
      for (std::size_t i = 0; i < c.parameters.size(); ++i)
        if (!s.speedParameter.empty() && c.parameters[i].name == s.speedParameter) cs.speedParameter = static_cast<int>(i);
      cs.fullPathHash = StringToHash(layer.name + "." + s.name);
      cs.shortNameHash = StringToHash(s.name);
      // Within a cycle events are reported in the order of their times.
      for (const AnimationEvent& e : s.events) cs.events.push_back(&e);
      // The sort is stable, so events at the same time fire in the order in which they were
      // listed.
      std::stable_sort(cs.events.begin(), cs.events.end(),
                       [](const AnimationEvent* a, const AnimationEvent* b) { return a->normalizedTime < b->normalizedTime; });
      ++index;
    }
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      for (const AnimatorStateTransition& t : layer.states[i].transitions) cl.states[i].transitions.push_back(Compile(t, layer));
    for (const AnimatorStateTransition& t : layer.anyStateTransitions) cl.anyState.push_back(Compile(t, layer));
  }
  Reset();
}

// Replaces the names in a transition by indices. A name without a match would leave index 0, which
// Validate rules out beforehand.
AnimatorPlayback::Transition AnimatorPlayback::Compile(const AnimatorStateTransition& t,
                                                       const AnimatorControllerLayer& layer) const {
  Transition out;
  out.source = &t;
  out.destination = 0;
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == t.destination) out.destination = static_cast<int>(i);
  for (const AnimatorCondition& c : t.conditions) {
    int parameter = 0;
    for (std::size_t i = 0; i < controller_->parameters.size(); ++i)
      if (controller_->parameters[i].name == c.parameter) parameter = static_cast<int>(i);
    out.conditions.push_back({parameter, c.mode, c.threshold});
  }
  return out;
}

// Puts parameters, layer weights and runs back to their starting values. No listener is involved,
// so states that were playing get no StateExited.
void AnimatorPlayback::Reset() {
  params_.assign(controller_->parameters.size(), Param{});
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const AnimatorControllerParameter& p = controller_->parameters[i];
    params_[i].f = p.defaultFloat;
    params_[i].i = p.defaultInt;
    // Only bools take their default here; triggers start unset.
    params_[i].b = p.type == AnimatorControllerParameterType::Bool && p.defaultBool;
  }
  layers_.assign(compiled_.size(), LayerRun{});
  for (std::size_t i = 0; i < compiled_.size(); ++i) layers_[i].weight = compiled_[i].layer->defaultWeight;
  deltaPosition_ = Vec3::Zero;
  deltaYaw_ = 0.0f;
}

// Returns -1 for an unknown hash. The setters index without a range check, so callers must test
// the result first.
int AnimatorPlayback::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < paramHashes_.size(); ++i)
    if (paramHashes_[i] == nameHash) return static_cast<int>(i);
  return -1;
}

void AnimatorPlayback::SetFloat(int index, float value) {
  params_[index].f = value;
  // Drops the speed left from an earlier damped approach, so that the next one starts from rest.
  params_[index].velocity = 0.0f;
}

void AnimatorPlayback::SetFloatDamped(int index, float target, float dampTime, float deltaTime) {
  Param& p = params_[index];
  // A damping time of 0, below 0 or NaN sets the target at once.
  if (!(dampTime > 0.0f)) {
    SetFloat(index, target);
    return;
  }
  p.f = Mathf::SmoothDamp(p.f, target, p.velocity, dampTime, deltaTime);
}

int AnimatorPlayback::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < compiled_.size(); ++i)
    if (compiled_[i].layer->name == name) return static_cast<int>(i);
  return -1;
}

// Before the first update no state has been entered yet; the default state is reported then, as in
// Info.
int AnimatorPlayback::CurrentState(int layer) const {
  const int s = layers_[layer].current.state;
  return s >= 0 ? s : compiled_[layer].defaultState;
}

AnimatorStateInfo AnimatorPlayback::Info(int layer, const Run& run) const {
  AnimatorStateInfo info;
  const int stateIndex = run.state >= 0 ? run.state : compiled_[layer].defaultState;
  const CompiledState& cs = compiled_[layer].states[stateIndex];
  info.fullPathHash = cs.fullPathHash;
  info.shortNameHash = cs.shortNameHash;
  info.normalizedTime = run.state >= 0 ? static_cast<float>(run.normalizedTime) : 0.0f;
  const float speed = std::fabs(StateSpeed(cs));
  // The length is the playing time at the current speed: 1.5 seconds at speed 2 give 0.75. At
  // speed 0 the unscaled length is reported instead of dividing by zero.
  info.length = speed > 0.0f ? cs.state->length / speed : cs.state->length;
  info.speed = StateSpeed(cs);
  info.loop = cs.state->loop;
  return info;
}

AnimatorStateInfo AnimatorPlayback::CurrentStateInfo(int layer) const { return Info(layer, layers_[layer].current); }

AnimatorStateInfo AnimatorPlayback::NextStateInfo(int layer) const {
  if (layers_[layer].next.state < 0) return {};
  return Info(layer, layers_[layer].next);
}

// Resets the whole run before filling it, so nothing of the state that used the slot before is
// left. The listener is called last and sees the new state at its starting time.
void AnimatorPlayback::Enter(int layer, Run& run, int state, float normalizedTime, Listener& listener) {
  run = Run{};
  run.state = state;
  run.normalizedTime = normalizedTime;
  run.previousTime = normalizedTime;
  run.enteredNow = true;
  listener.StateEntered(layer, state, Info(layer, run));
}

float AnimatorPlayback::StateSpeed(const CompiledState& state) const {
  if (state.speedParameter < 0) return state.state->speed;
  return state.state->speed * std::max(0.0f, params_[state.speedParameter].f);
}

void AnimatorPlayback::Advance(int layer, Run& run, float deltaTime, Listener& listener, Vector3& motion, float& yaw) {
  const CompiledState& cs = compiled_[layer].states[run.state];
  const AnimatorState& s = *cs.state;
  const double lo = run.normalizedTime;
  // Normalised time counts cycles and is not wrapped: 0.1 seconds at speed 1 in a state of 2
  // seconds add 0.05, and 2.25 means a quarter into the third cycle.
  const double hi = lo + static_cast<double>(deltaTime) * StateSpeed(cs) / s.length;
  const bool loInclusive = run.fresh;
  run.previousTime = lo;
  run.normalizedTime = hi;
  run.fresh = false;

  double clipSeconds = (hi - lo) * s.length;
  // A state that does not loop stops moving the object at its end, though its time runs on. From
  // 0.9 to 1.2 with a length of 2 seconds, only 0.1 * 2 = 0.2 seconds of root motion count.
  if (!s.loop) clipSeconds = (std::clamp(hi, 0.0, 1.0) - std::clamp(lo, 0.0, 1.0)) * s.length;
  motion = s.rootVelocity * static_cast<float>(clipSeconds);
  yaw = s.rootAngularSpeed * static_cast<float>(clipSeconds);

  // Events fire only while time moves forward; a speed of 0 or below reports none.
  if (!(hi > lo) || s.events.empty()) return;
  const int firstCycle = s.loop ? static_cast<int>(std::floor(lo - kTimeSlack)) : 0;
  const int lastCycle = s.loop ? static_cast<int>(std::floor(hi + kTimeSlack)) : 0;
  // One update may span several cycles. From 0.9 to 2.2, an event at 0.1 is tested at 0.1, 1.1 and
  // 2.1 and is reported twice.
  for (int cycle = firstCycle; cycle <= lastCycle; ++cycle)
    for (const AnimationEvent* e : compiled_[layer].states[run.state].events)
      if (Passes(cycle + static_cast<double>(e->normalizedTime), lo, hi, loInclusive))
        listener.EventReached(layer, run.state, *e);
}

bool AnimatorPlayback::ConditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const Param& p = params_[c.parameter];
    const bool isInt = controller_->parameters[c.parameter].type == AnimatorControllerParameterType::Int;
    const float value = isInt ? static_cast<float>(p.i) : p.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = p.b; break;
      case AnimatorConditionMode::IfNot: holds = !p.b; break;
      case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
      case AnimatorConditionMode::Less: holds = value < c.threshold; break;
      case AnimatorConditionMode::Equals: holds = p.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: holds = p.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!holds) return false;
  }
  return true;
}

bool AnimatorPlayback::ExitTimePassed(int layer, const Transition& t, const Run& run) const {
  const AnimatorStateTransition& src = *t.source;
  if (!src.hasExitTime) return true;
  const AnimatorState& s = *compiled_[layer].states[run.state].state;
  const double lo = run.previousTime;
  const double hi = run.normalizedTime;
  // Without looping this stays true once the time is reached, so a condition that is fulfilled
  // later can still fire the transition.
  if (!s.loop) return hi + kTimeSlack >= src.exitTime;
  // From 1 on, the exit time is a point on the unwrapped time and is passed just once: 2.5 lies in
  // the middle of the third cycle.
  if (src.exitTime >= 1.0f) return Passes(src.exitTime, lo, hi, false);
  for (int cycle = static_cast<int>(std::floor(lo - kTimeSlack)); cycle <= static_cast<int>(std::floor(hi + kTimeSlack));
       ++cycle)
    if (Passes(cycle + static_cast<double>(src.exitTime), lo, hi, false)) return true;
  return false;
}

void AnimatorPlayback::Fire(int layer, const Transition& t, Listener& listener) {
  // Uses up just the triggers this transition tested; others stay set for a later transition.
  for (const Condition& c : t.conditions)
    if (controller_->parameters[c.parameter].type == AnimatorControllerParameterType::Trigger) params_[c.parameter].b = false;
  LayerRun& L = layers_[layer];
  const float offset = t.source->offset;
  // With a duration the new state starts in the next slot, and the old one is reported as left
  // only when the blend ends. Without one the old state is left first and the new one takes its
  // place at once.
  if (t.source->duration > 0.0f) {
    Enter(layer, L.next, t.destination, offset, listener);
    L.blendElapsed = 0.0f;
    L.blendDuration = t.source->duration;
    return;
  }
  listener.StateExited(layer, L.current.state, Info(layer, L.current));
  Enter(layer, L.current, t.destination, offset, listener);
}

void AnimatorPlayback::Update(float deltaTime, Listener& listener) {
  deltaPosition_ = Vec3::Zero;
  deltaYaw_ = 0.0f;
  // The motion is cleared before this return, so an update without elapsed time does not hand out
  // the previous movement again.
  if (!(deltaTime > 0.0f)) return;
  for (int li = 0; li < layerCount(); ++li) {
    LayerRun& L = layers_[li];
    bool startedNow = false;
    if (!L.started) {
      L.started = true;
      startedNow = true;
      Enter(li, L.current, compiled_[li].defaultState, 0.0f, listener);
    }
    Vector3 motion{0.0f};
    float yaw = 0.0f;
    Advance(li, L.current, deltaTime, listener, motion, yaw);
    // While a blend runs no transitions are tested, so it cannot be interrupted; a trigger set
    // meanwhile waits until the blend is over.
    if (L.next.state >= 0) {
      Vector3 nextMotion{0.0f};
      float nextYaw = 0.0f;
      if (!L.next.enteredNow) Advance(li, L.next, deltaTime, listener, nextMotion, nextYaw);
      L.blendElapsed += deltaTime;
      // The blend starts counting in the update after the transition fired: with a duration of 0.5
      // and steps of 0.25 the weight is 0.5, then 1, and the next state takes over.
      const float w = std::clamp(L.blendElapsed / L.blendDuration, 0.0f, 1.0f);
      motion = motion * (1.0f - w) + nextMotion * w;
      yaw = yaw * (1.0f - w) + nextYaw * w;
      if (L.blendElapsed >= L.blendDuration) {
        listener.StateExited(li, L.current.state, Info(li, L.current));
        // The run moves over with its times, so the state plays on from where it is and is not
        // entered a second time.
        L.current = L.next;
        L.next = Run{};
      }
    } else {
      const CompiledLayer& cl = compiled_[li];
      const Transition* chosen = nullptr;
      for (const Transition& t : cl.anyState) {
        if (t.destination == L.current.state && !t.source->canTransitionToSelf) continue;
        if (ConditionsHold(t) && ExitTimePassed(li, t, L.current)) {
          chosen = &t;
          break;
        }
      }
      if (!chosen)
        for (const Transition& t : cl.states[L.current.state].transitions)
          if (ConditionsHold(t) && ExitTimePassed(li, t, L.current)) {
            chosen = &t;
            break;
          }
      if (chosen) Fire(li, *chosen, listener);
    }
    // A state entered in this update is not also reported as updated; that begins with the next
    // one.
    if (!L.current.enteredNow && !startedNow) listener.StateUpdated(li, L.current.state, Info(li, L.current));
    if (L.next.state >= 0 && !L.next.enteredNow) listener.StateUpdated(li, L.next.state, Info(li, L.next));
    L.current.enteredNow = false;
    L.next.enteredNow = false;
    // Only the first layer moves the object; root motion of the others is discarded.
    if (li == 0) {
      deltaPosition_ = motion;
      deltaYaw_ = yaw;
    }
  }
}

}  // namespace engine
