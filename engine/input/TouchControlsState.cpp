/*
 * Collects button and stick changes during a frame and applies them together at the frame edge, so
 * readers see one steady state until the next edge. The queue calls accept only known names, and
 * BeginFrame then plays the queues in order, derives the button edges and reports stick events.
 * Values read between two edges come from the last BeginFrame, not from what is still queued.
 */
#include "engine/input/TouchControlsState.h"

#include <set>

namespace engine {

TouchControlsState::TouchControlsState() {
  for (const char* name : {"Left", "Right", "Forward", "Back"}) AddButton(name);
}

// An existing button keeps its state, because try_emplace leaves a present key alone.
void TouchControlsState::AddButton(std::string name) { buttons_.try_emplace(std::move(name)); }

// Adding a known name again rebinds its axes and kind but keeps its value and active flag, so a
// stick in use is not let go.
void TouchControlsState::AddStick(std::string name, std::string axisX, std::string axisY, StickKind kind) {
  for (Stick& s : sticks_)
    if (s.name == name) {
      s.axisX = std::move(axisX);
      s.axisY = std::move(axisY);
      s.kind = kind;
      return;
    }
  sticks_.push_back({std::move(name), std::move(axisX), std::move(axisY), kind});
}

// The pointer leads into sticks_, so adding another stick can invalidate it; use it at once.
const TouchControlsState::Stick* TouchControlsState::FindStick(std::string_view name) const {
  for (const Stick& s : sticks_)
    if (s.name == name) return &s;
  return nullptr;
}

// The name is checked here so that buttons_[c.name] in BeginFrame finds an existing slot and does
// not create one.
bool TouchControlsState::QueueButton(std::string_view name, bool down) {
  if (!HasButton(name)) return false;
  buttonQueue_.push_back({std::string(name), down});
  return true;
}

bool TouchControlsState::QueueStick(std::string_view name, std::optional<Vector2> value) {
  if (!HasStick(name)) return false;
  stickQueue_.push_back({std::string(name), value});
  return true;
}

void TouchControlsState::QueueReleaseAll() {
  for (const auto& [name, b] : buttons_) buttonQueue_.push_back({name, false});
  for (const Stick& s : sticks_) stickQueue_.push_back({s.name, std::nullopt});
}

void TouchControlsState::BeginFrame(float unscaledDeltaTime, std::vector<StickEvent>& events) {
  // Carries out releases put off at the last edge before the new changes, so a new press in this
  // frame still wins.
  for (auto& [name, b] : buttons_)
    if (b.releaseNext) {
      b.pressed = false;
      b.releaseNext = false;
    }
  std::set<std::string, std::less<>> pressedNow;
  for (const ButtonChange& c : buttonQueue_) {
    ButtonSlot& b = buttons_[c.name];
    if (c.down) {
      b.pressed = true;
      b.releaseNext = false;
      pressedNow.insert(c.name);
    } else if (pressedNow.count(c.name)) {
      b.releaseNext = true;
    } else {
      b.pressed = false;
    }
  }
  buttonQueue_.clear();
  for (auto& [name, b] : buttons_) {
    const bool was = b.state.held;
    b.state.held = b.pressed;
    b.state.down = b.pressed && !was;
    b.state.up = !b.pressed && was;
  }

  // Taken before swipes are cleared and changes applied, since the move speed and the start and
  // end events compare against the last frame.
  std::vector<Vector2> before;
  std::vector<bool> wasActive;
  for (const Stick& s : sticks_) {
    before.push_back(s.value);
    wasActive.push_back(s.active);
  }
  for (Stick& s : sticks_)
    if (s.kind == StickKind::TouchPad && s.active) s.value = Vector2{0.0f, 0.0f};  // a swipe lasts one frame
  for (const StickChange& c : stickQueue_)
    for (Stick& s : sticks_) {
      if (s.name != c.name) continue;
      s.active = c.value.has_value();
      Vector2 v = c.value.value_or(Vector2{0.0f, 0.0f});
      // Shortens but never lengthens: (3, 4) becomes (0.6, 0.8), while (0.3, 0) stays.
      if (s.kind == StickKind::Joystick && glm::length(v) > 1.0f) v = glm::normalize(v);
      s.value = v;
    }
  stickQueue_.clear();
  for (std::size_t i = 0; i < sticks_.size(); ++i) {
    const Stick& s = sticks_[i];
    if (s.active && !wasActive[i]) events.push_back({s.name, StickEventType::MoveStart, {0.0f, 0.0f}});
    if (s.active) {
      events.push_back({s.name, StickEventType::Move, s.value});
      // Going from 0.2 to 0.5 in 0.02 s gives 15 per second; a zero time step gives zero speed
      // instead of a division by zero.
      const Vector2 speed = unscaledDeltaTime > 0.0f ? (s.value - before[i]) / unscaledDeltaTime : Vector2{0.0f, 0.0f};
      events.push_back({s.name, StickEventType::MoveSpeed, speed});
    }
    if (!s.active && wasActive[i]) events.push_back({s.name, StickEventType::MoveEnd, {0.0f, 0.0f}});
  }
}

std::optional<TouchControlsState::ButtonState> TouchControlsState::Button(std::string_view name) const {
  const auto it = buttons_.find(name);
  if (it == buttons_.end()) return std::nullopt;
  return it->second.state;
}

// The first stick added that feeds the axis answers, even when it rests at zero.
std::optional<float> TouchControlsState::Axis(std::string_view name) const {
  for (const Stick& s : sticks_) {
    const bool x = s.axisX == name;
    if (!x && s.axisY != name) continue;
    const float v = x ? s.value.x : s.value.y;
    return s.kind == StickKind::TouchPad ? v * sensitivity_ : v;
  }
  return std::nullopt;
}

}  // namespace engine
