/*
 * Turns JSON text into an AnimatorController, checks that the result is consistent and keeps
 * finished controllers in a registry by name. The Read functions walk the document from the
 * controller down to layers, states and transitions, filling the structs in place and throwing
 * JsonError at the first field that does not fit. Names of states and parameters are stored as
 * plain text while reading, since a transition may point to a state that comes later; Validate
 * resolves them once everything is there. FromJson joins both steps and reports a failure of
 * either as one error text. Controllers built in code can be checked by the same Validate. The
 * registry is shared by the whole process and is locked on each access.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>

namespace engine {

// JSON form:
// {
//   "name": "Zombie",
//   "parameters": [{"name": "Animate", "type": "bool" | "int" | "float" | "trigger", "default": false}],
//   "layers": [{
//     "name": "Base Layer", "weight": 1, "ikPass": false, "defaultState": "Locomotion",
//     "states": [{
//       "name": "Attack", "length": 1.5, "loop": false, "speed": 1, "speedParameter": "Forward",
//       "rootVelocity": [0, 0, 0.4], "rootAngularSpeed": 0,
//       "events": [{"time": 0.5, "function": "Step", "float" | "int" | "string": ...}],
//       "behaviours": [{"type": "AnimEventSystem", "params": {...}}],
//       "transitions": [TRANSITION]
//     }],
//     "anyState": [TRANSITION]
//   }]
// }
// TRANSITION: {"to": "Idle", "conditions": [{"parameter": "Animate", "mode": "if" | "ifNot" |
//   "greater" | "less" | "equals" | "notEqual", "threshold": 0}], "exitTime": 0.9 (its presence
//   turns the exit time on), "duration": 0.1, "offset": 0, "canTransitionToSelf": false}

namespace {

using nlohmann::json;

const char* TypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "int";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
  }
  return "?";
}

// Decides which tests make sense for which parameter type. A whole-number parameter takes Greater,
// Less, Equals and NotEqual; a float takes just Greater and Less, so "equals" on a float is
// refused. A trigger can be tested with If but not with IfNot.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  switch (mode) {
    case M::If: return type == T::Bool || type == T::Trigger;
    case M::IfNot: return type == T::Bool;
    case M::Greater:
    case M::Less: return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
  }
  return false;
}

// Returns the first problem found as a text, or an empty string when the transition is sound. The
// destination is looked up in the given layer alone, so a transition cannot lead into another
// layer.
std::string ValidateTransition(const AnimatorController& controller, const AnimatorControllerLayer& layer,
                               const AnimatorStateTransition& t, const std::string& from) {
  const std::string where = "layer '" + layer.name + "': transition from " + from + " to '" + t.destination + "'";
  if (!layer.FindState(t.destination)) return where + " leads to no state of that name";
  // With neither, nothing would hold the transition back: playback treats an empty condition list
  // as fulfilled and a missing exit time as passed, so the state would be left in the first update
  // that tests it.
  if (!t.hasExitTime && t.conditions.empty()) return where + " has neither a condition nor an exit time";
  // The finite test has to be there as well, because NaN < 0 is false and a NaN would otherwise
  // slip through the range check.
  if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) return where + " has a negative exit time";
  if (!std::isfinite(t.duration) || t.duration < 0.0f) return where + " has a negative duration";
  if (!std::isfinite(t.offset) || t.offset < 0.0f || t.offset > 1.0f) return where + " has an offset outside 0..1";
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorControllerParameter* p = controller.FindParameter(c.parameter);
    if (!p) return where + " tests the unknown parameter '" + c.parameter + "'";
    if (!ModeFits(c.mode, p->type))
      return where + " tests the " + TypeName(p->type) + " parameter '" + c.parameter + "' with a mode that does not fit it";
  }
  return {};
}

// --- JSON reading -------------------------------------------------------------------------------

struct JsonError {
  // The full message, including the place in the document. FromJson catches the error and hands
  // this text to its caller.
  std::string text;
};

// Refuses fields that are not in the list, so that a misspelt "lenght" gives an error instead of
// silently leaving the length at its default. It also makes sure that the value is an object,
// which the field lookups following each call rely on; call it before them.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  if (!object.is_object()) throw JsonError{where + " must be an object"};
  for (const auto& item : object.items()) {
    bool known = false;
    for (const char* key : allowed) known = known || item.key() == key;
    if (!known) throw JsonError{where + " has the unknown field '" + item.key() + "'"};
  }
}

// The returned reference points into the document and is valid only as long as the document lives.
const json& Required(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) throw JsonError{where + " lacks the field '" + key + "'"};
  return *it;
}

std::string String(const json& value, const std::string& where) {
  if (!value.is_string()) throw JsonError{where + " must be a text"};
  return value.get<std::string>();
}

// Accepts whole numbers too, so "speed": 1 reads as 1.0f. A number written as text is refused, not
// converted.
float Number(const json& value, const std::string& where) {
  if (!value.is_number()) throw JsonError{where + " must be a number"};
  return value.get<float>();
}

bool Bool(const json& value, const std::string& where) {
  if (!value.is_boolean()) throw JsonError{where + " must be true or false"};
  return value.get<bool>();
}

// Passes the same element through after the check, which lets callers loop over the document in
// place without copying the list.
const json& Array(const json& value, const std::string& where) {
  if (!value.is_array()) throw JsonError{where + " must be a list"};
  return value;
}

// The table is built on the first call and reused afterwards. Mode names are case-sensitive:
// "ifNot" is found, "ifnot" is an error.
AnimatorConditionMode ReadMode(const json& value, const std::string& where) {
  static const std::map<std::string, AnimatorConditionMode, std::less<>> modes = {
      {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
      {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
      {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
  const std::string text = String(value, where);
  const auto it = modes.find(text);
  if (it == modes.end()) throw JsonError{where + " has the unknown mode '" + text + "'"};
  return it->second;
}

// Fills a transition that already sits in its container. Fields that are absent keep the defaults
// of the struct. If something throws halfway, the partly filled transition is dropped together
// with the whole controller in FromJson.
void ReadTransition(const json& j, AnimatorStateTransition& t, const std::string& where) {
  CheckKeys(j, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}, where);
  t.destination = String(Required(j, "to", where), where + ".to");
  // The contains test must come before j["..."]: on a const json, operator[] does not insert a
  // missing key, and looking one up is undefined behaviour. The other optional fields follow the
  // same pattern.
  if (j.contains("conditions")) {
    for (const json& c : Array(j["conditions"], where + ".conditions")) {
      const std::string cw = where + " condition";
      CheckKeys(c, {"parameter", "mode", "threshold"}, cw);
      AnimatorCondition condition;
      condition.parameter = String(Required(c, "parameter", cw), cw + ".parameter");
      condition.mode = ReadMode(Required(c, "mode", cw), cw + ".mode");
      if (c.contains("threshold")) condition.threshold = Number(c["threshold"], cw + ".threshold");
      t.conditions.push_back(std::move(condition));
    }
  }
  if (j.contains("exitTime")) {
    t.hasExitTime = true;
    t.exitTime = Number(j["exitTime"], where + ".exitTime");
  }
  if (j.contains("duration")) t.duration = Number(j["duration"], where + ".duration");
  if (j.contains("offset")) t.offset = Number(j["offset"], where + ".offset");
  if (j.contains("canTransitionToSelf")) t.canTransitionToSelf = Bool(j["canTransitionToSelf"], where + ".canTransitionToSelf");
}

void ReadState(const json& j, AnimatorState& s, const std::string& layerWhere) {
  CheckKeys(j, {"name", "length", "loop", "speed", "speedParameter", "rootVelocity", "rootAngularSpeed", "events", "behaviours", "transitions"},
            layerWhere + " state");
  // The name is read first so that the messages for all further fields can say which state they
  // concern.
  s.name = String(Required(j, "name", layerWhere + " state"), layerWhere + " state name");
  const std::string where = layerWhere + " state '" + s.name + "'";
  if (j.contains("length")) s.length = Number(j["length"], where + ".length");
  if (j.contains("loop")) s.loop = Bool(j["loop"], where + ".loop");
  if (j.contains("speed")) s.speed = Number(j["speed"], where + ".speed");
  if (j.contains("speedParameter")) s.speedParameter = String(j["speedParameter"], where + ".speedParameter");
  if (j.contains("rootVelocity")) {
    const json& v = Array(j["rootVelocity"], where + ".rootVelocity");
    // The size is checked before the elements are indexed, since v[2] on a shorter list would read
    // past its end.
    if (v.size() != 3) throw JsonError{where + ".rootVelocity must hold three numbers"};
    s.rootVelocity = {Number(v[0], where + ".rootVelocity"), Number(v[1], where + ".rootVelocity"),
                      Number(v[2], where + ".rootVelocity")};
  }
  if (j.contains("rootAngularSpeed")) s.rootAngularSpeed = Number(j["rootAngularSpeed"], where + ".rootAngularSpeed");
  if (j.contains("events")) {
    for (const json& e : Array(j["events"], where + ".events")) {
      const std::string ew = where + " event";
      CheckKeys(e, {"time", "function", "float", "int", "string"}, ew);
      AnimationEvent event;
      event.normalizedTime = Number(Required(e, "time", ew), ew + ".time");
      event.functionName = String(Required(e, "function", ew), ew + ".function");
      // An event carries at most one argument because its parameter is a variant. With none of the
      // three fields it stays at std::monostate.
      const int kinds = static_cast<int>(e.contains("float")) + static_cast<int>(e.contains("int")) +
                        static_cast<int>(e.contains("string"));
      if (kinds > 1) throw JsonError{ew + " '" + event.functionName + "' has more than one argument"};
      // The field name picks the alternative of the variant: "float": 2 stores the float 2.0f,
      // while "int": 2 stores the int 2. An "int" of 2.0 is refused below, as JSON reads it as a
      // floating-point number.
      if (e.contains("float")) event.parameter = Number(e["float"], ew + ".float");
      if (e.contains("int")) {
        if (!e["int"].is_number_integer()) throw JsonError{ew + ".int must be a whole number"};
        event.parameter = e["int"].get<int>();
      }
      if (e.contains("string")) event.parameter = String(e["string"], ew + ".string");
      s.events.push_back(std::move(event));
    }
  }
  if (j.contains("behaviours")) {
    for (const json& b : Array(j["behaviours"], where + ".behaviours")) {
      const std::string bw = where + " behaviour";
      CheckKeys(b, {"type", "params"}, bw);
      const std::string type = String(Required(b, "type", bw), bw + ".type");
      // Behaviour types are looked up while reading, so a type has to be registered before a
      // controller that names it is loaded.
      const StateMachineBehaviour::Maker* maker = StateMachineBehaviour::FindType(type);
      if (!maker) throw JsonError{bw + " names the unregistered type '" + type + "'"};
      // The parameters and the maker are copied into the factory because it is called long after
      // the document is gone. Each call passes the same parameters to the maker; without "params"
      // that is an empty object.
      json params = b.contains("params") ? b["params"] : json::object();
      StateMachineBehaviour::Maker make = *maker;
      s.behaviours.emplace_back([make = std::move(make), params = std::move(params)] { return make(params); });
    }
  }
  if (j.contains("transitions")) {
    for (const json& t : Array(j["transitions"], where + ".transitions")) ReadTransition(t, s.transitions.emplace_back(), where + " transition");
  }
}

// Parameters are optional, layers are not. An empty layer list gets through here and is turned
// down by Validate.
void ReadController(const json& j, AnimatorController& c) {
  CheckKeys(j, {"name", "parameters", "layers"}, "the controller");
  if (j.contains("name")) c.name = String(j["name"], "the controller's name");
  if (j.contains("parameters")) {
    for (const json& p : Array(j["parameters"], "parameters")) {
      CheckKeys(p, {"name", "type", "default"}, "a parameter");
      const std::string name = String(Required(p, "name", "a parameter"), "a parameter's name");
      const std::string where = "parameter '" + name + "'";
      // The type has to be known before the default is read, since it decides which kind of value
      // is accepted and which of the default fields receives it.
      const std::string type = String(Required(p, "type", where), where + ".type");
      AnimatorControllerParameter param;
      param.name = name;
      if (type == "float") {
        param.type = AnimatorControllerParameterType::Float;
        if (p.contains("default")) param.defaultFloat = Number(p["default"], where + ".default");
      } else if (type == "int") {
        param.type = AnimatorControllerParameterType::Int;
        if (p.contains("default")) {
          if (!p["default"].is_number_integer()) throw JsonError{where + ".default must be a whole number"};
          param.defaultInt = p["default"].get<int>();
        }
      } else if (type == "bool") {
        param.type = AnimatorControllerParameterType::Bool;
        if (p.contains("default")) param.defaultBool = Bool(p["default"], where + ".default");
      } else if (type == "trigger") {
        param.type = AnimatorControllerParameterType::Trigger;
        // Playback starts every trigger unset, so a default would have no effect; it is refused
        // rather than ignored.
        if (p.contains("default")) throw JsonError{where + ": a trigger has no default"};
      } else {
        throw JsonError{where + " has the unknown type '" + type + "'"};
      }
      c.parameters.push_back(std::move(param));
    }
  }
  for (const json& l : Array(Required(j, "layers", "the controller"), "layers")) {
    CheckKeys(l, {"name", "weight", "ikPass", "defaultState", "states", "anyState"}, "a layer");
    AnimatorControllerLayer& layer = c.layers.emplace_back();
    layer.name = String(Required(l, "name", "a layer"), "a layer's name");
    const std::string where = "layer '" + layer.name + "'";
    if (l.contains("weight")) layer.defaultWeight = Number(l["weight"], where + ".weight");
    if (l.contains("ikPass")) layer.ikPass = Bool(l["ikPass"], where + ".ikPass");
    // Stored unchecked, as the states of the layer have not been read yet; Validate looks the name
    // up later.
    if (l.contains("defaultState")) layer.defaultState = String(l["defaultState"], where + ".defaultState");
    for (const json& s : Array(Required(l, "states", where), where + ".states")) ReadState(s, layer.states.emplace_back(), where);
    if (l.contains("anyState")) {
      for (const json& t : Array(l["anyState"], where + ".anyState"))
        ReadTransition(t, layer.anyStateTransitions.emplace_back(), where + " any-state transition");
    }
  }
}

// The mutex guards the map. The transparent comparison std::less<> lets Find search with a
// string_view without building a string.
struct ControllerRegistry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};
// Created on first use, so registering from the initialiser of a static object elsewhere works
// whatever the order of initialisation.
ControllerRegistry& TheControllers() {
  static ControllerRegistry registry;
  return registry;
}

}  // namespace

// Compares names one by one and returns a pointer into states, or nullptr when none matches. With
// duplicate names the first would win, but Validate refuses those.
const AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) const {
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

// Takes any name, even an empty or repeated one; such mistakes come to light only in Validate.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string parameterName,
                                                              AnimatorControllerParameterType type) {
  AnimatorControllerParameter& p = parameters.emplace_back();
  p.name = std::move(parameterName);
  p.type = type;
  return p;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName) {
  AnimatorControllerLayer& l = layers.emplace_back();
  l.name = std::move(layerName);
  return l;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
  for (const AnimatorControllerParameter& p : parameters)
    if (p.name == parameterName) return &p;
  return nullptr;
}

// Stops at the first problem and returns its text, so a controller with several mistakes reveals
// them one at a time.
std::string AnimatorController::Validate() const {
  if (layers.empty()) return "the controller has no layer";
  std::set<std::string, std::less<>> seen;
  for (const AnimatorControllerParameter& p : parameters) {
    if (p.name.empty()) return "a parameter has no name";
    if (!seen.insert(p.name).second) return "the parameter '" + p.name + "' is listed twice";
  }
  // Cleared so that names must be unique among parameters and among layers separately; a layer may
  // share its name with a parameter.
  seen.clear();
  for (const AnimatorControllerLayer& layer : layers) {
    if (layer.name.empty()) return "a layer has no name";
    if (!seen.insert(layer.name).second) return "the layer '" + layer.name + "' is listed twice";
    const std::string where = "layer '" + layer.name + "'";
    if (layer.states.empty()) return where + " has no state";
    // Only infinite and NaN weights are refused; 0 and values outside 0..1 pass.
    if (!std::isfinite(layer.defaultWeight)) return where + " has no usable weight";
    if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState))
      return where + ": the default state '" + layer.defaultState + "' does not exist";
    // A fresh set for each layer: two layers may both have an "Idle", but one layer may not have
    // it twice, as transitions find their destination by name within the layer.
    std::set<std::string, std::less<>> states;
    for (const AnimatorState& s : layer.states) {
      const std::string sw = where + " state '" + s.name + "'";
      if (s.name.empty()) return where + ": a state has no name";
      if (!states.insert(s.name).second) return sw + " is listed twice";
      // Playback divides by the length to get normalised time, so 0 must not get through.
      if (!std::isfinite(s.length) || s.length <= 0.0f) return sw + " needs a length above 0";
      if (!std::isfinite(s.speed)) return sw + " has no usable speed";
      if (!s.speedParameter.empty()) {
        const AnimatorControllerParameter* p = FindParameter(s.speedParameter);
        if (!p || p->type != AnimatorControllerParameterType::Float)
          return sw + ": the speed parameter '" + s.speedParameter + "' is not a float parameter";
      }
      for (const AnimationEvent& e : s.events) {
        if (e.functionName.empty()) return sw + " has an event without a method name";
        // Written as a negation so that NaN, for which both comparisons are false, is refused as
        // well.
        if (!(e.normalizedTime >= 0.0f && e.normalizedTime <= 1.0f))
          return sw + ": the event '" + e.functionName + "' lies outside 0..1";
      }
      for (const auto& factory : s.behaviours)
        if (!factory) return sw + " lists an empty behaviour";
      for (const AnimatorStateTransition& t : s.transitions)
        if (std::string error = ValidateTransition(*this, layer, t, "'" + s.name + "'"); !error.empty()) return error;
    }
    for (const AnimatorStateTransition& t : layer.anyStateTransitions)
      if (std::string error = ValidateTransition(*this, layer, t, "any state"); !error.empty()) return error;
  }
  return {};
}

// Returns a controller only if both reading and Validate succeed; otherwise the partly built one
// is released and nullptr returned. The error pointer may be null. On success the error text is
// emptied, so a message from an earlier call does not linger.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<AnimatorController> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  auto controller = std::make_shared<AnimatorController>();
  try {
    // The parsed document is a temporary that lives until ReadController returns, so everything
    // kept in the controller has to be a copy.
    ReadController(json::parse(text), *controller);
  } catch (const JsonError& e) {
    return fail(e.text);
  } catch (const json::exception& e) {
    return fail(std::string("the controller is not readable JSON: ") + e.what());
  }
  if (std::string problem = controller->Validate(); !problem.empty()) return fail(std::move(problem));
  if (error) error->clear();
  return controller;
}

// A name that is already taken gets the new controller. Whoever holds the old one keeps it alive
// through its shared_ptr and goes on using it.
void AnimatorController::Register(std::string name, std::shared_ptr<const AnimatorController> controller) {
  ControllerRegistry& r = TheControllers();
  const std::lock_guard lock(r.mutex);
  r.controllers[std::move(name)] = std::move(controller);
}

// The shared_ptr is copied while the lock is held, so the result stays valid even if another
// thread replaces the entry right after. An unknown name gives nullptr.
std::shared_ptr<const AnimatorController> AnimatorController::Find(std::string_view name) {
  ControllerRegistry& r = TheControllers();
  const std::lock_guard lock(r.mutex);
  const auto it = r.controllers.find(name);
  return it == r.controllers.end() ? nullptr : it->second;
}

}  // namespace engine
