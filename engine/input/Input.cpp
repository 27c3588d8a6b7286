/*
 * Answers input queries by looking up the current engine's InputSystem on each call and reading
 * its InputState, so no input state is kept here. Lookups by name pass through helpers that turn a
 * missing name into a warning and a neutral value. Mouse buttons are translated to key codes and
 * share the key queries. Axis definitions go to the process-wide registry instead and need no
 * current engine.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

#include <string>

namespace engine {

namespace {

InputState& State() { return InputSystem::Current().input; }

std::optional<KeyCode> NamedKey(std::string_view keyName) {
  const std::optional<KeyCode> key = KeyCodeFromName(keyName);
  // WarnOnce compares whole texts, so putting the name in the message gives each bad name its own
  // single report.
  if (!key) InputSystem::Current().WarnOnce("Input: no key named '" + std::string(keyName) + "'");
  return key;
}

// An unknown name yields a default ButtonState, so held, down and up all read false.
InputState::ButtonState ButtonOf(std::string_view name) {
  const std::optional<InputState::ButtonState> b = State().Button(name);
  if (!b) {
    InputSystem::Current().WarnOnce("Input: no button named '" + std::string(name) + "'");
    return {};
  }
  return *b;
}

float AxisOf(std::string_view name, bool raw) {
  const std::optional<float> v = State().Axis(name, raw);
  if (!v) {
    InputSystem::Current().WarnOnce("Input: no axis named '" + std::string(name) + "'");
    return 0.0f;
  }
  return *v;
}

KeyCode MouseKey(int button) {
  // Buttons 0 to 6 become consecutive codes counted from Mouse0, which relies on the enum's order.
  // Another number becomes None, which GetKey and its siblings answer with false.
  if (button < 0 || button > 6) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace

// None and Count are turned away first because InputState::Key indexes its bitset without a range
// check.
bool Input::GetKey(KeyCode key) { return key != KeyCode::None && key != KeyCode::Count && State().Key(key); }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && key != KeyCode::Count && State().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && key != KeyCode::Count && State().KeyUp(key); }

bool Input::GetKey(std::string_view keyName) {
  const auto key = NamedKey(keyName);
  return key && GetKey(*key);
}
bool Input::GetKeyDown(std::string_view keyName) {
  const auto key = NamedKey(keyName);
  return key && GetKeyDown(*key);
}
bool Input::GetKeyUp(std::string_view keyName) {
  const auto key = NamedKey(keyName);
  return key && GetKeyUp(*key);
}

bool Input::GetButton(std::string_view name) { return ButtonOf(name).held; }
bool Input::GetButtonDown(std::string_view name) { return ButtonOf(name).down; }
bool Input::GetButtonUp(std::string_view name) { return ButtonOf(name).up; }
float Input::GetAxis(std::string_view name) { return AxisOf(name, false); }
float Input::GetAxisRaw(std::string_view name) { return AxisOf(name, true); }

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() {
  const Vector2 p = State().mousePosition();
  return {p.x, p.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() { return {0.0f, State().scrollDelta()}; }

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches();
  // The index is a position in this frame's list, not a finger id. Ended touches are erased at a
  // later edge, so a finger's index can change between frames.
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    InputSystem::Current().WarnOnce("Input: GetTouch beyond the touches of this frame");
    return {};
  }
  return touches[index];
}

// The reference points into live state that BeginFrame modifies, so copy the list to keep it
// beyond this frame.
const std::vector<Touch>& Input::touches() { return State().touches(); }

Vector2 Input::lastTouchPosition() { return State().lastTouchPosition(); }

void Input::DefineAxis(InputAxis axis) { InputSystem::DefineAxis(std::move(axis)); }

std::vector<InputAxis> Input::Axes() { return InputSystem::Axes(); }

}  // namespace engine
