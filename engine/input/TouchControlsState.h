#pragma once

#include "engine/Math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The on-screen controls of one engine: virtual sticks that feed two named axes each, and
// buttons by name (the direction buttons "Left", "Right", "Forward", "Back" exist from the start;
// HUD buttons are added by their widgets). Like the devices, changes are queued and applied at
// the frame edge.
class TouchControlsState {
 public:
  enum class StickKind {
    Joystick,  // the value is the knob's offset, at most length 1
    TouchPad,  // the value is the swipe of this frame; its axes read it times the sensitivity
  };
  struct Stick {
    std::string name, axisX, axisY;
    StickKind kind = StickKind::Joystick;
    bool active = false;
    Vector2 value{0.0f, 0.0f};
  };
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  enum class StickEventType { MoveStart, Move, MoveSpeed, MoveEnd };
  struct StickEvent {
    std::string stick;
    StickEventType type;
    Vector2 value{0.0f, 0.0f};
  };

  TouchControlsState();

  void AddButton(std::string name);  // nothing when it exists already
  bool HasButton(std::string_view name) const { return buttons_.count(name) > 0; }
  void AddStick(std::string name, std::string axisX, std::string axisY, StickKind kind);
  bool HasStick(std::string_view name) const { return FindStick(name) != nullptr; }

  float touchPadSensitivity() const { return sensitivity_; }
  void SetTouchPadSensitivity(float sensitivity) { sensitivity_ = sensitivity; }

  // False for a name that is not a control of this layer.
  bool QueueButton(std::string_view name, bool down);
  bool QueueStick(std::string_view name, std::optional<Vector2> value);  // nullopt: let go
  void QueueReleaseAll();

  // Applies what was queued and reports, in stick order, each stick's move start, move (its
  // value), move speed (change per second) and move end.
  void BeginFrame(float unscaledDeltaTime, std::vector<StickEvent>& events);

  std::optional<ButtonState> Button(std::string_view name) const;
  // nullopt when no stick feeds that axis.
  std::optional<float> Axis(std::string_view name) const;
  const Stick* FindStick(std::string_view name) const;

 private:
  struct ButtonSlot {
    ButtonState state;
    bool pressed = false;      // by injection or a finger
    bool releaseNext = false;  // pressed and let go before one edge
  };
  struct StickChange {
    std::string name;
    std::optional<Vector2> value;
  };
  struct ButtonChange {
    std::string name;
    bool down;
  };
  std::map<std::string, ButtonSlot, std::less<>> buttons_;
  std::vector<Stick> sticks_;
  std::vector<ButtonChange> buttonQueue_;
  std::vector<StickChange> stickQueue_;
  float sensitivity_ = 1.0f;
};

}  // namespace engine
