/*
 * Picks the control type at start and passes stick events on to the local player's input. Enabling
 * subscribes listeners that call the public Move and TouchMove methods, and these go through
 * Forward, which fetches the input anew for each event. The cursor, input and help hooks come from
 * GameHooks and may be unset, in which case that step is skipped. ControlType, set by SetControls,
 * decides what the pause methods act on.
 */
#include "core/settings/PlatformManager.h"

#include "core/GameHooks.h"
#include "core/settings/PlayerInputTarget.h"
#include "core/settings/SettingsManager.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

namespace {

void ShowCursor(bool show) {
  if (const auto& hook = GameHooks::Current().setShowCursor) hook(show);
}

// Null when no hook is set or when the hook returns no input, so callers test the result.
PlayerInputTarget* LocalInput() {
  const auto& hook = GameHooks::Current().localPlayerInput;
  return hook ? hook() : nullptr;
}

void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void PlatformManager::Start() {
  engine::Application::SetTargetFrameRate(60);
  SetControls();
}

// Keyboard and mouse need both the editor and DebugKeyboard; anything else gives touch.
// SettingsManager calls this when it applies settings, and the SetTouchSens call back into it does
// not return here, so the two cannot loop.
void PlatformManager::SetControls() {
  ControlType = engine::Application::isEditor() && DebugKeyboard ? ControllerType::KB_MOUSE : ControllerType::TOUCH;
  if (ControlType == ControllerType::TOUCH)
    if (SettingsManager* settings = SettingsManager::Instance()) settings->SetTouchSens();
}

void PlatformManager::LateUpdate() {
  // Without a help panel the key does nothing, and the pause hook is not called either.
  if (!engine::Input::GetKeyDown(engine::KeyCode::F1) || !panelKeyboardHelp) return;
  panelKeyboardHelp->SetActive(true);
  if (const auto& hook = GameHooks::Current().pauseKeyboardHelp) hook();
}

void PlatformManager::PauseControls(bool flag) {
  if (ControlType == ControllerType::KB_MOUSE) ShowCursor(!flag);
}

void PlatformManager::PauseMovement(bool flag) {
  PlayerInputTarget* input = LocalInput();
  // The freeze flags are the inverse of flag: PauseMovement(false) freezes firing under touch, but
  // shows the cursor and freezes the controls under keyboard and mouse.
  if (ControlType == ControllerType::TOUCH) {
    if (input) input->SetFreezeFire(!flag);
  } else {
    ShowCursor(!flag);
    if (input) input->SetFreezeControls(!flag);
  }
  // Comes last so that it overrides a cursor hidden just above.
  if (engine::Application::isEditor() && DebugTouch) ShowCursor(true);
}

void PlatformManager::SetMobileJoystick(bool active) { SetObjectActive(JoystickObj, active); }

void PlatformManager::SetTouchSwipe(bool active) { SetObjectActive(SwipeGameObj, active); }

void PlatformManager::MoveStart() {
  Forward([](PlayerInputTarget& input) { input.MoveStart(); });
}
void PlatformManager::Move(float x, float y) {
  Forward([x, y](PlayerInputTarget& input) { input.SetJoystickInput({x, y}); });
}
void PlatformManager::MoveSpeed(float x, float y) {
  Forward([x, y](PlayerInputTarget& input) { input.MoveSpeed(x, y); });
}
void PlatformManager::MoveEnd() {
  Forward([](PlayerInputTarget& input) { input.MoveEnd(); });
}
void PlatformManager::TouchMoveStart() {
  Forward([](PlayerInputTarget& input) { input.TouchMoveStart(); });
}
void PlatformManager::TouchMove(float x, float y) {
  Forward([x, y](PlayerInputTarget& input) { input.SetTouchpadInput({x, y}); });
}
void PlatformManager::TouchMoveSpeed(float x, float y) {
  Forward([x, y](PlayerInputTarget& input) { input.TouchMoveSpeed(x, y); });
}
void PlatformManager::TouchMoveEnd() {
  Forward([](PlayerInputTarget& input) { input.TouchMoveEnd(); });
}

// Events act only once the bootstrap has named the local player's body.
void PlatformManager::Forward(const std::function<void(PlayerInputTarget&)>& call) const {
  if (!FPSPlayerObj) return;
  if (PlayerInputTarget* input = LocalInput()) call(*input);
}

void PlatformManager::OnEnable() {
  if (!joystickStick.empty()) {
    engine::TouchControls::StickListener listener;
    // The listeners capture this, so they must not outlive the manager; OnDisable ends the
    // subscriptions.
    listener.moveStart = [this] { MoveStart(); };
    listener.move = [this](engine::Vector2 v) { Move(v.x, v.y); };
    listener.moveSpeed = [this](engine::Vector2 v) { MoveSpeed(v.x, v.y); };
    listener.moveEnd = [this] { MoveEnd(); };
    joystickSubscription_ = engine::TouchControls::Subscribe(joystickStick, std::move(listener));
  }
  if (!touchPadStick.empty()) {
    engine::TouchControls::StickListener listener;
    listener.moveStart = [this] { TouchMoveStart(); };
    listener.move = [this](engine::Vector2 v) { TouchMove(v.x, v.y); };
    listener.moveSpeed = [this](engine::Vector2 v) { TouchMoveSpeed(v.x, v.y); };
    listener.moveEnd = [this] { TouchMoveEnd(); };
    touchPadSubscription_ = engine::TouchControls::Subscribe(touchPadStick, std::move(listener));
  }
}

void PlatformManager::OnDisable() {
  // 0 stands for no subscription, as when a stick name is empty; resetting both keeps a second
  // call from unsubscribing again.
  if (joystickSubscription_) engine::TouchControls::Unsubscribe(joystickSubscription_);
  if (touchPadSubscription_) engine::TouchControls::Unsubscribe(touchPadSubscription_);
  joystickSubscription_ = touchPadSubscription_ = 0;
}
