/*
 * Forwards static calls to the touch layer of the current input system, so callers need no object
 * of their own. Reads by name combine two sources, the on-screen controls and the engine's own
 * input. Buttons join the flags of both, while axes prefer a stick that is pushed and otherwise
 * fall back to the engine. The system is looked up again on each call and not kept here.
 */
#include "engine/input/TouchControls.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

InputSystem& System() { return InputSystem::Current(); }

}  // namespace

void TouchControls::AddButton(std::string name) { System().touch.AddButton(std::move(name)); }
bool TouchControls::HasButton(std::string_view name) { return System().touch.HasButton(name); }

void TouchControls::AddStick(std::string name, std::string axisX, std::string axisY, StickKind kind) {
  System().touch.AddStick(std::move(name), std::move(axisX), std::move(axisY), kind);
}
bool TouchControls::HasStick(std::string_view name) { return System().touch.HasStick(name); }

// A missing stick and a stick at rest both read as zero; HasStick tells them apart.
Vector2 TouchControls::StickValue(std::string_view name) {
  const TouchControlsState::Stick* s = System().touch.FindStick(name);
  return s ? s->value : Vector2{0.0f, 0.0f};
}

bool TouchControls::IsStickActive(std::string_view name) {
  const TouchControlsState::Stick* s = System().touch.FindStick(name);
  return s && s->active;
}

float TouchControls::touchPadSensitivity() { return System().touch.touchPadSensitivity(); }
void TouchControls::SetTouchPadSensitivity(float sensitivity) { System().touch.SetTouchPadSensitivity(sensitivity); }

namespace {

// The layer's own button merged with the engine button of the same name, when there is one.
TouchControlsState::ButtonState Merged(std::string_view name) {
  InputSystem& sys = System();
  const auto own = sys.touch.Button(name);
  const auto engine = sys.input.Button(name);
  // An unknown name gives three false flags and one log line, however often it is read.
  if (!own && !engine) {
    sys.WarnOnce("TouchControls: no button named '" + std::string(name) + "'");
    return {};
  }
  TouchControlsState::ButtonState out;
  if (own) out = *own;
  if (engine) {
    out.held = out.held || engine->held;
    out.down = out.down || engine->down;
    out.up = out.up || engine->up;
  }
  return out;
}

// The touch value wins only while it is not zero. With a stick feeding "Horizontal" at 0.4 the
// result is 0.4; once it rests at 0, a keyboard value of -1 comes through. A name no stick feeds
// goes straight to Input.
float AxisOf(std::string_view name, bool raw) {
  InputSystem& sys = System();
  const TouchControlsState& touch = sys.touch;
  if (const std::optional<float> own = touch.Axis(name)) {
    if (*own != 0.0f) return *own;
    if (!sys.input.Axis(name, raw)) return 0.0f;  // a stick's axis the engine does not define
  }
  return raw ? Input::GetAxisRaw(name) : Input::GetAxis(name);
}

}  // namespace

bool TouchControls::GetButton(std::string_view name) { return Merged(name).held; }
bool TouchControls::GetButtonDown(std::string_view name) { return Merged(name).down; }
bool TouchControls::GetButtonUp(std::string_view name) { return Merged(name).up; }
float TouchControls::GetAxis(std::string_view name) { return AxisOf(name, false); }
float TouchControls::GetAxisRaw(std::string_view name) { return AxisOf(name, true); }

int TouchControls::Subscribe(std::string stick, StickListener listener) {
  return System().Subscribe(std::move(stick), std::move(listener));
}

void TouchControls::Unsubscribe(int id) { System().Unsubscribe(id); }

}  // namespace engine
