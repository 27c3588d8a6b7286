/*
 * Drives an AnimatorPlayback from a controller and passes its results on to the game object.
 * SetController validates the controller, then builds the playback and this animator's own
 * behaviour instances. Each Advance updates the playback, which calls back through Dispatch for
 * state hooks and events, then works out the root motion, offers it to the components and runs the
 * IK pass. Parameter calls go through Param or ParamByName, which turn an id or name into a
 * playback index or report why they can't. A controller set during an advance waits until that
 * advance ends.
 */
#include "engine/anim/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <any>
#include <string>

namespace engine {

namespace {

// Unpacks the event's variant into a message argument; an event without a parameter gives an empty
// one.
MessageArg ToMessageArg(const AnimationEventParameter& p) {
  struct Visitor {
    MessageArg operator()(std::monostate) const { return {}; }
    MessageArg operator()(float v) const { return v; }
    MessageArg operator()(int v) const { return v; }
    MessageArg operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, p);
}

// Checked right before each callback, because an earlier callback in the same advance may have
// disabled a component or asked for its destruction.
bool Usable(const Component* c) { return c && !c->IsDestroyRequested() && c->isActiveAndEnabled(); }

}  // namespace

// Turns the playback's notifications into behaviour hooks and method calls on the object.
class Animator::Dispatch final : public AnimatorPlayback::Listener {
 public:
  explicit Dispatch(Animator& animator) : a_(animator) {}

  void StateEntered(int layer, int state, const AnimatorStateInfo& info) override {
    // Indexed without a bounds check: MakeBehaviours must have made a list for every layer and
    // state of the controller being played.
    for (auto& b : a_.behaviours_[layer][state]) b->OnStateEnter(a_, info, layer);
  }
  void StateUpdated(int layer, int state, const AnimatorStateInfo& info) override {
    for (auto& b : a_.behaviours_[layer][state]) b->OnStateUpdate(a_, info, layer);
  }
  void StateExited(int layer, int state, const AnimatorStateInfo& info) override {
    for (auto& b : a_.behaviours_[layer][state]) b->OnStateExit(a_, info, layer);
  }
  void EventReached(int, int, const AnimationEvent& event) override {
    GameObject& object = a_.gameObject();
    // SendMessage is told not to require a receiver, so the message tables are searched first to
    // make a missing method show up in the log.
    bool received = false;
    for (const Component* c : object.Components())
      if (const MessageTable* table = c->Messages(); table && table->Find(event.functionName)) received = true;
    if (!received) {
      a_.ReportOnce(StringToHash(event.functionName), "the animation event has no receiver:", event.functionName);
      return;
    }
    object.SendMessage(event.functionName, ToMessageArg(event.parameter), SendMessageOptions::DontRequireReceiver);
  }

 private:
  Animator& a_;
};

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // The last request made during an advance wins. The separate flag is needed because a null
  // controller is a valid request too, meaning that the animator should be emptied.
  if (advancing_) {
    // Replacing the playback under its own update would pull it away mid-call.
    pendingController_ = std::move(controller);
    hasPendingController_ = true;
    return;
  }
  // Everything belonging to the old controller goes before the new one is looked at, so a null or
  // refused controller leaves the animator empty. Clearing the reported ids lets the same problem
  // be logged again for the new controller.
  playback_.reset();
  behaviours_.clear();
  controller_.reset();
  reported_.clear();
  if (!controller) return;
  if (const std::string problem = controller->Validate(); !problem.empty()) {
    Log::Error("Animator: the controller '" + controller->name + "' cannot be played: " + problem);
    return;
  }
  controller_ = std::move(controller);
  playback_ = std::make_unique<AnimatorPlayback>(controller_);
  MakeBehaviours();
}

const AnimatorController* Animator::runtimeAnimatorController() const { return controller_.get(); }

// Rebuilds the instances from the factories, so any state the old behaviours held is lost. A state
// without behaviours still gets an empty list, which keeps the indexes in step with the
// controller's layers and states; a factory that returns null is skipped.
void Animator::MakeBehaviours() {
  behaviours_.clear();
  for (const AnimatorControllerLayer& layer : controller_->layers) {
    auto& perState = behaviours_.emplace_back();
    for (const AnimatorState& state : layer.states) {
      auto& list = perState.emplace_back();
      for (const auto& factory : state.behaviours)
        if (auto b = factory()) list.push_back(std::move(b));
    }
  }
}

// Parameters, states and behaviour instances all start over, and the last advance's motion is
// cleared so that it isn't read as new movement.
void Animator::Rebind() {
  if (playback_) playback_->Reset();
  MakeBehaviours();
  frameDeltaPosition_ = Vec3::Zero;
  frameDeltaRotation_ = Identity();
}

void Animator::ReportOnce(int id, std::string_view what, std::string_view name) const {
  // The insert fails for an id already in the set, so a call repeated every frame logs one line.
  if (!reported_.insert(id).second) return;
  std::string text = "Animator on '" + gameObject().name() + "': " + std::string(what) + " '" + std::string(name) + "'";
  Log::Warning(text);
}

// Returns the playback index, or -1 after reporting a missing controller, an unknown id or a wrong
// type. With anyBoolKind, Bool and Trigger both pass: GetBool can read a trigger, while SetBool on
// one is refused because it passes false.
int Animator::Param(int id, AnimatorControllerParameterType type, bool anyBoolKind) const {
  if (!playback_) {
    // The fixed id 0 makes a missing controller one report, however many different parameters are
    // asked for.
    ReportOnce(0, "no controller to take the parameter", std::to_string(id));
    return -1;
  }
  const int index = playback_->FindParameter(id);
  if (index < 0) {
    ReportOnce(id, "no parameter with the id", std::to_string(id));
    return -1;
  }
  const AnimatorControllerParameter& p = playback_->Parameter(index);
  const bool boolKind = p.type == AnimatorControllerParameterType::Bool || p.type == AnimatorControllerParameterType::Trigger;
  if (p.type != type && !(anyBoolKind && boolKind)) {
    ReportOnce(id, "the parameter is of another type:", p.name);
    return -1;
  }
  return index;
}

int Animator::ParamByName(std::string_view name, AnimatorControllerParameterType type, bool anyBoolKind) const {
  const int id = StringToHash(name);
  // Caught here so that the warning shows the readable name instead of its hash. Without a
  // playback it falls through to Param, which reports the missing controller.
  if (playback_ && playback_->FindParameter(id) < 0) {
    ReportOnce(id, "no parameter", name);
    return -1;
  }
  return Param(id, type, anyBoolKind);
}

using PT = AnimatorControllerParameterType;

void Animator::SetBool(int id, bool value) {
  if (const int i = Param(id, PT::Bool, false); i >= 0) playback_->SetBool(i, value);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = ParamByName(name, PT::Bool, false); i >= 0) playback_->SetBool(i, value);
}
bool Animator::GetBool(int id) const {
  const int i = Param(id, PT::Bool, true);
  return i >= 0 && playback_->GetBool(i);
}
bool Animator::GetBool(std::string_view name) const {
  const int i = ParamByName(name, PT::Bool, true);
  return i >= 0 && playback_->GetBool(i);
}
void Animator::SetInteger(int id, int value) {
  if (const int i = Param(id, PT::Int, false); i >= 0) playback_->SetInt(i, value);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = ParamByName(name, PT::Int, false); i >= 0) playback_->SetInt(i, value);
}
int Animator::GetInteger(int id) const {
  const int i = Param(id, PT::Int, false);
  return i >= 0 ? playback_->GetInt(i) : 0;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = ParamByName(name, PT::Int, false);
  return i >= 0 ? playback_->GetInt(i) : 0;
}
void Animator::SetFloat(int id, float value) {
  if (const int i = Param(id, PT::Float, false); i >= 0) playback_->SetFloat(i, value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = ParamByName(name, PT::Float, false); i >= 0) playback_->SetFloat(i, value);
}
// The damped form takes its own deltaTime and leaves the smoothing to the playback, so the value
// moves only when this is called.
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  if (const int i = Param(id, PT::Float, false); i >= 0) playback_->SetFloatDamped(i, value, dampTime, deltaTime);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (const int i = ParamByName(name, PT::Float, false); i >= 0) playback_->SetFloatDamped(i, value, dampTime, deltaTime);
}
float Animator::GetFloat(int id) const {
  const int i = Param(id, PT::Float, false);
  return i >= 0 ? playback_->GetFloat(i) : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = ParamByName(name, PT::Float, false);
  return i >= 0 ? playback_->GetFloat(i) : 0.0f;
}
// The playback holds a trigger as a bool: setting it writes true and resetting it writes false.
void Animator::SetTrigger(int id) {
  if (const int i = Param(id, PT::Trigger, false); i >= 0) playback_->SetBool(i, true);
}
void Animator::SetTrigger(std::string_view name) {
  if (const int i = ParamByName(name, PT::Trigger, false); i >= 0) playback_->SetBool(i, true);
}
void Animator::ResetTrigger(int id) {
  if (const int i = Param(id, PT::Trigger, false); i >= 0) playback_->SetBool(i, false);
}
void Animator::ResetTrigger(std::string_view name) {
  if (const int i = ParamByName(name, PT::Trigger, false); i >= 0) playback_->SetBool(i, false);
}

int Animator::layerCount() const { return playback_ ? playback_->layerCount() : 0; }

int Animator::GetLayerIndex(std::string_view layerName) const { return playback_ ? playback_->FindLayer(layerName) : -1; }

float Animator::GetLayerWeight(int layerIndex) const {
  // With no controller layerCount is 0, so this range check also keeps the null playback from
  // being used. The state queries below rely on the same guard.
  if (layerIndex < 0 || layerIndex >= layerCount()) return 0.0f;
  return playback_->LayerWeight(layerIndex);
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
  if (layerIndex < 0 || layerIndex >= layerCount()) {
    Log::Warning("Animator on '" + gameObject().name() + "': no layer " + std::to_string(layerIndex));
    return;
  }
  playback_->SetLayerWeight(layerIndex, weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return {};
  return playback_->CurrentStateInfo(layerIndex);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return {};
  return playback_->NextStateInfo(layerIndex);
}

bool Animator::IsInTransition(int layerIndex) const {
  return layerIndex >= 0 && layerIndex < layerCount() && playback_->IsInTransition(layerIndex);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  lookAt_ = {weight, bodyWeight, headWeight, eyesWeight, clampWeight};
}
void Animator::SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) { ik_[Index(goal)].position = position; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { ik_[Index(goal)].positionWeight = weight; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { ik_[Index(goal)].rotation = rotation; }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { ik_[Index(goal)].rotationWeight = weight; }

void Animator::Advance(float deltaTime) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative steps.
  // The root motion values then stay as the previous advance left them.
  if (!playback_ || !(deltaTime > 0.0f)) return;
  // From here until the flag is cleared, SetController only stores its request, which keeps
  // playback_ and controller_ valid through all the callbacks below.
  advancing_ = true;
  Dispatch dispatch(*this);
  playback_->Update(deltaTime, dispatch);

  Transform& t = transform();
  // Read after the update, so a move or turn made by a state hook or event is already included.
  // The playback's step is in the object's own space and is turned into world space by this
  // rotation, before the frame's yaw is added: an object facing 90 degrees that turns by 10 steps
  // along 90 and ends at 100.
  const Quaternion rotation = t.rotation();
  frameDeltaPosition_ = Rotate(rotation, playback_->localDeltaPosition());
  frameDeltaRotation_ = AngleAxis(playback_->deltaYawDegrees(), Vec3::Up);
  frameRootRotation_ = rotation * frameDeltaRotation_;
  frameRootPosition_ = t.position() + frameDeltaPosition_;

  // One list serves both the move and the IK callbacks, so a component added by one of them waits
  // for the next advance.
  const std::vector<Component*> components = gameObject().Components();
  const bool handled = DispatchAnimatorMove(components);
  // The move handlers ran first, and one that took charge has already done what it wants with the
  // motion; applying it here as well would move the object twice.
  if (applyRootMotion_ && !handled) t.SetPositionAndRotation(frameRootPosition_, frameRootRotation_);

  for (int layer = 0; layer < playback_->layerCount(); ++layer) {
    if (!controller_->layers[layer].ikPass) continue;
    for (Component* c : components)
      if (Usable(c)) c->OnAnimatorIK(layer);
  }
  // Must be cleared before the stored controller is applied, or SetController would just store it
  // again.
  advancing_ = false;
  if (hasPendingController_) {
    hasPendingController_ = false;
    SetController(std::move(pendingController_));
  }
}

// Every usable handler is called, even after one has taken charge. A class without its own version
// is called once, loses its flag and is skipped from then on.
bool Animator::DispatchAnimatorMove(const std::vector<Component*>& components) {
  bool handled = false;
  for (Component* c : components) {
    if (!Usable(c) || !c->handlesAnimatorMove()) continue;
    c->OnAnimatorMove();
    // The base version has just cleared the flag of a class without one of its own.
    if (c->handlesAnimatorMove()) handled = true;
  }
  return handled;
}

// A frame of 0.02 s at speed 1.5 advances by 0.03 s; a speed of zero or below does not advance at
// all.
void Animator::LateUpdate() { Advance(Time::deltaTime() * speed_); }

void Animator::OnEnable() {
  // The first enable skips this, so parameters set before it keep their values; after a disable
  // they return to their defaults.
  if (wasDisabled_) Rebind();
  wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

}  // namespace engine
