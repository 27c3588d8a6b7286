/*
 * Collects input events in a queue and applies them in order at BeginFrame, which is the only
 * place where keys, buttons, axes and touches change. That step keeps the previous key state,
 * replays the batch, updates touches, then derives button edges and smoothed axis values from the
 * result. Queries between edges therefore see one stable picture. Releases that would hide a press
 * made in the same batch are carried to the next edge, and injected buttons and axes are kept
 * apart from the key state.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

void InputState::QueueKey(KeyCode key, bool down) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  Event e{EventType::Key};
  e.key = key;
  e.down = down;
  queue_.push_back(std::move(e));
}

void InputState::QueueButton(std::string name, bool down) {
  Event e{EventType::Button};
  e.name = std::move(name);
  e.down = down;
  queue_.push_back(std::move(e));
}

void InputState::QueueAxis(std::string name, std::optional<float> value) {
  Event e{EventType::Axis};
  e.name = std::move(name);
  e.value = value;
  queue_.push_back(std::move(e));
}

void InputState::QueueMouseMove(const Vector2& delta) {
  Event e{EventType::MouseMove};
  e.vector = delta;
  queue_.push_back(std::move(e));
}

void InputState::QueueMousePosition(const Vector2& position) {
  Event e{EventType::MousePosition};
  e.vector = position;
  queue_.push_back(std::move(e));
}

void InputState::QueueScroll(float delta) {
  Event e{EventType::Scroll};
  e.value = delta;
  queue_.push_back(std::move(e));
}

void InputState::QueueTouch(int fingerId, TouchPhase phase, const Vector2& position) {
  Event e{EventType::Touch};
  e.finger = fingerId;
  e.phase = phase;
  e.vector = position;
  queue_.push_back(std::move(e));
}

void InputState::QueueReleaseAll() { queue_.push_back(Event{EventType::ReleaseAll}); }

// Resolves key names to codes once, so frames need no name parsing. An unknown or empty key name
// becomes None, which Held reads as not pressed. compiled_ and smoothed_ share indices and must be
// rebuilt together; smoothing restarts from 0, so an axis whose key is held ramps up again.
void InputState::SetAxes(std::vector<InputAxis> axes) {
  axes_ = std::move(axes);
  compiled_.clear();
  auto key = [](const std::string& name) { return name.empty() ? KeyCode::None : KeyCodeFromName(name).value_or(KeyCode::None); };
  for (const InputAxis& a : axes_)
    compiled_.push_back({a, key(a.positiveButton), key(a.negativeButton), key(a.altPositiveButton), key(a.altNegativeButton)});
  smoothed_.assign(compiled_.size(), 0.0f);
}

// Negative keys count too: asked for as a button, "Horizontal" is held while "a" is down.
// Definitions without keys are never held this way.
bool InputState::DefinitionHeld(const CompiledAxis& a) const {
  return Held(a.positive) || Held(a.negative) || Held(a.altPositive) || Held(a.altNegative);
}

float InputState::DefinitionRaw(const CompiledAxis& a) const {
  float v = 0.0f;
  switch (a.axis.kind) {
    case InputAxis::Kind::Keys:
      // Each side counts once even if both its keys are down, and opposite sides cancel out: left
      // plus right gives 1 - 1 = 0.
      v = static_cast<float>(Held(a.positive) || Held(a.altPositive)) - static_cast<float>(Held(a.negative) || Held(a.altNegative));
      break;
    case InputAxis::Kind::MouseMovement: {
      // Mouse values are not limited to -1..1: a movement of 20 at sensitivity 0.1 reads 2. They
      // also take no delta time, being a distance covered this frame already.
      const float movement = a.axis.axis == 0 ? mouseDelta_.x : a.axis.axis == 1 ? mouseDelta_.y : scroll_;
      v = movement * a.axis.sensitivity;
      break;
    }
    case InputAxis::Kind::Joystick:
      break;
  }
  return a.axis.invert ? -v : v;
}

void InputState::UpdateTouches(const std::vector<Event>& events) {
  // A finished touch stays listed for the frame in which it ended and is dropped here, before new
  // events are applied.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.deltaPosition = Vector2{0.0f, 0.0f};
    // Fingers in endNext_ began and ended within the previous batch. They showed Began last frame
    // and show Ended now; the rest start as Stationary until an event moves them.
    const bool ending = std::find(endNext_.begin(), endNext_.end(), t.fingerId) != endNext_.end();
    t.phase = ending ? TouchPhase::Ended : TouchPhase::Stationary;
  }
  endNext_.clear();
  std::set<int> beganNow;
  // Ended touches are skipped so that a finger id can begin again in the same batch as a new
  // entry. The pointer must not be kept across the push_back below, which may reallocate the
  // vector.
  auto find = [&](int finger) -> Touch* {
    for (Touch& t : touches_)
      if (t.fingerId == finger && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
  };
  for (const Event& e : events) {
    if (e.type == EventType::ReleaseAll) {
      for (Touch& t : touches_) {
        if (beganNow.count(t.fingerId)) endNext_.push_back(t.fingerId);
        else t.phase = TouchPhase::Ended;
      }
      continue;
    }
    if (e.type != EventType::Touch) continue;
    Touch* t = find(e.finger);
    switch (e.phase) {
      case TouchPhase::Began:
        // A second Began for a finger still down adds no entry, but its position still becomes the
        // last touch.
        if (!t) {
          touches_.push_back({e.finger, e.vector, {0.0f, 0.0f}, TouchPhase::Began});
          beganNow.insert(e.finger);
        }
        lastTouch_ = e.vector;
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (t) {
          // Moves within a frame add up: from x 10 to 12 to 15 gives a delta of 5. A touch that
          // began in this batch keeps the phase Began, so its start isn't lost.
          t->deltaPosition += e.vector - t->position;
          t->position = e.vector;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
          lastTouch_ = e.vector;
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (t) {
          t->deltaPosition += e.vector - t->position;
          t->position = e.vector;
          if (beganNow.count(e.finger)) endNext_.push_back(e.finger);
          else t->phase = e.phase;
        }
        break;
    }
  }
}

void InputState::BeginFrame(float unscaledDeltaTime) {
  std::vector<Event> events;
  // Swapping empties the queue before the work starts, leaving this batch with a fixed set of
  // events.
  events.swap(queue_);

  // The copy must come before the deferred releases are applied; otherwise previousKeys_ would
  // already lack those keys and KeyUp would miss them.
  previousKeys_ = keys_;
  keys_ &= ~releaseNext_;
  releaseNext_.reset();
  for (const auto& [name, unused] : buttonReleaseNext_) injectedButtons_.erase(name);
  buttonReleaseNext_.clear();
  mouseDelta_ = Vector2{0.0f, 0.0f};
  scroll_ = 0.0f;

  std::bitset<kKeyCodeCount> pressedNow;
  std::set<std::string, std::less<>> buttonsPressedNow;
  for (const Event& e : events) {
    switch (e.type) {
      case EventType::Key:
        if (e.down) {
          keys_.set(Index(e.key));
          pressedNow.set(Index(e.key));
        } else if (pressedNow[Index(e.key)]) {
          // The key went down in this batch, so it stays set for this frame and is cleared at the
          // next edge.
          releaseNext_.set(Index(e.key));
        } else {
          keys_.reset(Index(e.key));
        }
        break;
      case EventType::Button:
        if (e.down) {
          injectedButtons_[e.name] = true;
          buttonsPressedNow.insert(e.name);
          // Registers a name that no definition has, so the loop below computes its edges and
          // Button() knows it from then on.
          buttons_.try_emplace(e.name);
        } else if (buttonsPressedNow.count(e.name)) {
          buttonReleaseNext_[e.name] = true;
        } else {
          injectedButtons_.erase(e.name);
        }
        break;
      case EventType::Axis:
        if (e.value) injectedAxes_[e.name] = *e.value;
        else if (const auto it = injectedAxes_.find(e.name); it != injectedAxes_.end()) injectedAxes_.erase(it);
        break;
      case EventType::MouseMove:
        mouseDelta_ += e.vector;
        mousePosition_ += e.vector;
        break;
      case EventType::MousePosition:
        // Jumping to a position counts as movement: from (10, 10), a position of (15, 10) and then
        // a move of (1, 0) give a delta of (6, 0).
        mouseDelta_ += e.vector - mousePosition_;
        mousePosition_ = e.vector;
        break;
      case EventType::Scroll:
        scroll_ += e.value.value_or(0.0f);
        break;
      case EventType::Touch:
        break;
      case EventType::ReleaseAll:
        // Keys pressed earlier in this batch still get their frame and are released at the next
        // edge; the others clear now. Buttons below follow the same rule, while axis overrides end
        // at once.
        for (int k = 0; k < kKeyCodeCount; ++k)
          if (pressedNow[k]) releaseNext_.set(k);
          else keys_.reset(k);
        for (auto it = injectedButtons_.begin(); it != injectedButtons_.end();) {
          if (buttonsPressedNow.count(it->first)) {
            buttonReleaseNext_[it->first] = true;
            ++it;
          } else {
            it = injectedButtons_.erase(it);
          }
        }
        injectedAxes_.clear();
        break;
    }
  }
  UpdateTouches(events);
  // Needs the key events and the final mouse position from the loop above. Running after
  // UpdateTouches, a mouse press wins over a touch in the same frame.
  if (KeyDown(KeyCode::Mouse0)) lastTouch_ = mousePosition_;

  for (const CompiledAxis& a : compiled_) buttons_.try_emplace(a.axis.name);
  // A button is held if injected or if a definition of its name has a key down. Edges come from
  // the combined state, so swapping one source for another within a frame gives neither down nor
  // up.
  for (auto& [name, state] : buttons_) {
    const bool was = state.held;
    bool held = injectedButtons_.count(name) > 0;
    for (const CompiledAxis& a : compiled_)
      if (!held && a.axis.name == name) held = DefinitionHeld(a);
    state.held = held;
    state.down = held && !was;
    state.up = !held && was;
  }

  for (std::size_t i = 0; i < compiled_.size(); ++i) {
    const CompiledAxis& a = compiled_[i];
    if (a.axis.kind != InputAxis::Kind::Keys) continue;
    const float target = DefinitionRaw(a);
    float& v = smoothed_[i];
    if (target != 0.0f) {
      // With snap, a reversal drops to 0 before moving: at 0.8 with target -1, sensitivity 3 and a
      // 0.1 s frame, the value becomes -0.3 instead of 0.5.
      if (a.axis.snap && v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;
      v = Mathf::MoveTowards(v, target, a.axis.sensitivity * unscaledDeltaTime);
    } else {
      v = Mathf::MoveTowards(v, 0.0f, a.axis.gravity * unscaledDeltaTime);
    }
    if (std::fabs(v) < a.axis.dead) v = 0.0f;
  }
}

std::optional<InputState::ButtonState> InputState::Button(std::string_view name) const {
  const auto it = buttons_.find(name);
  if (it != buttons_.end()) return it->second;
  // A definition set since the last edge has no entry in buttons_ yet. It answers as released, so
  // the caller doesn't report a known name as missing.
  for (const CompiledAxis& a : compiled_)
    if (a.axis.name == name) return ButtonState{};
  return std::nullopt;
}

std::optional<float> InputState::Axis(std::string_view name, bool raw) const {
  // An override wins over the definitions, for raw and smoothed reads alike, and makes even an
  // undefined name readable.
  if (const auto it = injectedAxes_.find(name); it != injectedAxes_.end()) return it->second;
  std::optional<float> best;
  for (std::size_t i = 0; i < compiled_.size(); ++i) {
    const CompiledAxis& a = compiled_[i];
    if (a.axis.name != name) continue;
    const float v = (raw || a.axis.kind != InputAxis::Kind::Keys) ? DefinitionRaw(a) : smoothed_[i];
    // The sign survives the comparison: 0.4 and -0.7 give -0.7. On a tie the earlier definition
    // stays.
    if (!best || std::fabs(v) > std::fabs(*best)) best = v;
  }
  return best;
}

}  // namespace engine
