#pragma once

#include "engine/Math.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Keys, named buttons and axes, the mouse and touches of one engine, frame by frame. Changes
// arrive as queued events and take effect together at the next frame edge (BeginFrame), where
// "went down / up this frame" is decided. A press and release queued before one edge still counts
// as a press for that frame; the release lands at the following edge.
class InputState {
 public:
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };

  void QueueKey(KeyCode key, bool down);
  void QueueButton(std::string name, bool down);
  void QueueAxis(std::string name, std::optional<float> value);  // nullopt: back to the devices
  void QueueMouseMove(const Vector2& delta);
  void QueueMousePosition(const Vector2& position);
  void QueueScroll(float delta);
  void QueueTouch(int fingerId, TouchPhase phase, const Vector2& position);  // Began, Moved or Ended
  void QueueReleaseAll();

  void SetAxes(std::vector<InputAxis> axes);
  const std::vector<InputAxis>& axes() const { return axes_; }
  void BeginFrame(float unscaledDeltaTime);

  bool Key(KeyCode key) const { return keys_[Index(key)]; }
  bool KeyDown(KeyCode key) const { return keys_[Index(key)] && !previousKeys_[Index(key)]; }
  bool KeyUp(KeyCode key) const { return !keys_[Index(key)] && previousKeys_[Index(key)]; }
  // nullopt for a name that no axis definition or injection has given.
  std::optional<ButtonState> Button(std::string_view name) const;
  std::optional<float> Axis(std::string_view name, bool raw) const;

  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  float scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  Vector2 lastTouchPosition() const { return lastTouch_; }

 private:
  enum class EventType { Key, Button, Axis, MouseMove, MousePosition, Scroll, Touch, ReleaseAll };
  struct Event {
    EventType type;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string name;
    std::optional<float> value;
    Vector2 vector{0.0f, 0.0f};
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
  };
  static int Index(KeyCode key) { return static_cast<int>(key); }
  struct CompiledAxis {
    InputAxis axis;
    KeyCode positive = KeyCode::None, negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None, altNegative = KeyCode::None;
  };
  bool Held(KeyCode key) const { return key != KeyCode::None && keys_[Index(key)]; }
  bool DefinitionHeld(const CompiledAxis& axis) const;
  float DefinitionRaw(const CompiledAxis& axis) const;
  void UpdateTouches(const std::vector<Event>& events);

  std::vector<Event> queue_;
  std::bitset<kKeyCodeCount> keys_, previousKeys_, releaseNext_;
  std::map<std::string, bool, std::less<>> injectedButtons_;  // held by injection
  std::map<std::string, bool, std::less<>> buttonReleaseNext_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> injectedAxes_;
  std::vector<InputAxis> axes_;
  std::vector<CompiledAxis> compiled_;
  std::vector<float> smoothed_;  // per definition
  Vector2 mousePosition_{0.0f, 0.0f};
  Vector2 mouseDelta_{0.0f, 0.0f};
  float scroll_ = 0.0f;
  std::vector<Touch> touches_;
  std::vector<int> endNext_;  // fingers that began and ended before one edge
  Vector2 lastTouch_{0.0f, 0.0f};
};

}  // namespace engine
