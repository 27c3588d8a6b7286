/*
 * Turns touch controls, HUD buttons, keyboard and mouse into the fields of InputControl. Init
 * looks up the player, crosshair and buttons, and Update then refreshes the fields each frame:
 * buttons and stick are merged into moveX and moveY, mouse and accelerated stick into lookX and
 * lookY, then fire, weapon, zoom and reload follow. VantorWSA does similar work, mostly from
 * engine::Input. CancelInput and ResumeInput set and clear FreezeControls on the player's input
 * component, or on this one if there is none.
 */
#include "player/input/InputControl.h"

#include "core/settings/SettingsManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "player/body/FPSPlayer.h"
#include "player/hud/HUDButton.h"
#include "player/manager/PlayerManager.h"
#include "ui/Crosshair.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

namespace {

// Finds by object name, so renaming a HUD object in the scene leaves its button null, which
// Pressed reads as not pressed.
HUDButton* ButtonNamed(std::string_view name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  return object ? object->GetComponent<HUDButton>() : nullptr;
}

HUDButton* SettingsShootButton() {
  SettingsManager* settings = SettingsManager::Instance();
  if (!settings || !settings->ShootButton()) return nullptr;
  return settings->ShootButton()->GetComponent<HUDButton>();
}

bool Pressed(const engine::Ref<HUDButton>& button) { return button && button->IsPressed; }

}  // namespace

const engine::MessageTable* InputControl::Messages() const {
  // The table is built once and shared by all instances; it ties these methods to the names they
  // are called by.
  static const auto table = engine::MessageTable::Of<InputControl>({
      {"WaitLoad", &InputControl::WaitLoad},
      {"CancelInput", &InputControl::CancelInput},
  });
  return &table;
}

void InputControl::Init() {
  if (PlayerManager* manager = PlayerManager::Instance()) {
    fpsPlayer = manager->fpsPlayer;
    if (fpsPlayer) crosshair = fpsPlayer->CrosshairGuiObjInstance;
  }
  BtnReload = ButtonNamed("btnReload");
  BtnZoom = ButtonNamed("btnAim");
  BtnPrevWeapon = ButtonNamed("btnSwitchPrev");
  BtnNextWeapon = ButtonNamed("btnSwitchNext");
  // An assigned BtnShoot is kept when the settings have no shoot button yet; Update tries again
  // while it is empty.
  if (HUDButton* shoot = SettingsShootButton()) BtnShoot = shoot;
  StartCoroutine(WaitLoad());
}

engine::Routine InputControl::WaitLoad() {
  co_await engine::WaitForSeconds(2.0f);
  hasLoaded = true;
}

// Zeroes the commands only; the next Update reads the controls again, so a direction still held
// comes back.
void InputControl::ClearCommands() {
  fireHold = reloadPress = selectNextPress = selectPrevPress = false;
  leftHold = rightHold = forwardHold = backHold = false;
  lookX = lookY = moveX = moveY = 0.0f;
}

// Clears this object's commands, but freezes the InputComponent of the manager's player, which may
// be another instance.
void InputControl::CancelInput() {
  ClearCommands();
  PlayerManager* manager = PlayerManager::Instance();
  if (manager && manager->fpsPlayer && manager->fpsPlayer->InputComponent)
    manager->fpsPlayer->InputComponent->FreezeControls = true;
  else
    FreezeControls = true;
}

void InputControl::ResetInput() { ClearCommands(); }

void InputControl::ResumeInput() {
  PlayerManager* manager = PlayerManager::Instance();
  if (manager && manager->fpsPlayer && manager->fpsPlayer->InputComponent)
    manager->fpsPlayer->InputComponent->FreezeControls = false;
  else
    FreezeControls = false;
}

// The direction is kept and the length rescaled: with zone 0.25 a push of 0.625 gives (0.625 -
// 0.25) / 0.75 = 0.5. The zero test avoids dividing by a zero length when zone is 0.
Vector2 InputControl::ApplyDeadzone(const Vector2& stick, float zone) {
  const float m = glm::length(stick);
  if (m < zone || m <= 0.0f) return Vector2(0.0f);
  return (stick / m) * ((m - zone) / (1.0f - zone));
}

// The factors 0.25 and 4 cancel, leaving value * |value| * dt * 60: half a push at 60 frames per
// second gives 0.25, and a negative value stays negative.
float InputControl::AccelerateInput(float value, float smoothDeltaTime) {
  return value * 0.25f * (std::fabs(value) * 4.0f) * smoothDeltaTime * 60.0f;
}

float InputControl::AccelerateInput(float value) const {
  return AccelerateInput(value, engine::Time::smoothDeltaTime());
}

void InputControl::AnimateCrosshair(float delta, float speed) {
  if (!crosshair) return;
  crosshair->CurrentSpread =
      std::clamp(crosshair->CurrentSpread + delta * speed * crosshair->SpreadSpeed, crosshair->MinSpread,
                 crosshair->MaxSpread);
}

// Unlike the two-argument overload, this searches the scene when no crosshair is set, and repeats
// the search on each such call because the result is not stored.
void InputControl::AnimateCrosshair(float delta) {
  ui::Crosshair* target = crosshair ? crosshair.Get() : engine::FindObjectOfType<ui::Crosshair>();
  if (!target) return;
  target->CurrentSpread =
      std::clamp(target->CurrentSpread + target->SpreadSpeed * delta, target->MinSpread, target->MaxSpread);
}

void InputControl::AnimateCrosshair() { AnimateCrosshair(engine::Time::deltaTime()); }

void InputControl::AnimateClick(float amount) {
  if (crosshair) crosshair->Spread(amount);
}

void InputControl::Update() {
  using engine::TouchControls;
  leftHold = TouchControls::GetButton("Left");
  rightHold = TouchControls::GetButton("Right");
  forwardHold = TouchControls::GetButton("Forward");
  backHold = TouchControls::GetButton("Back");
  moveXButton = (leftHold && !rightHold) ? -1.0f : (rightHold && !leftHold) ? 1.0f : 0.0f;
  moveYButton = (forwardHold && !backHold) ? 1.0f : (backHold && !forwardHold) ? -1.0f : 0.0f;

  moveInput = ApplyDeadzone(Vector2(TouchControls::GetAxis("Joystick Move X"), TouchControls::GetAxis("Joystick Move Y")),
                            deadzone);
  // The dead zone works on the stick as the finger holds it; the curve then shapes what is
  // left, so a half-pushed stick still turns the view.
  const Vector2 look = ApplyDeadzone(
      Vector2(TouchControls::GetAxis("Joystick Look X"), TouchControls::GetAxis("Joystick Look Y")), deadzone);
  lookInput = Vector2(AccelerateInput(look.x), AccelerateInput(look.y));
  // A button and the stick pushed the same way could add up to 2, so the sum is limited to a full
  // push.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  lookX = TouchControls::GetAxisRaw("Mouse X") + lookInput.x;
  lookY = TouchControls::GetAxisRaw("Mouse Y") + lookInput.y;

  if (!BtnShoot)
    if (HUDButton* shoot = SettingsShootButton()) BtnShoot = shoot;
  const SettingsManager* settings = SettingsManager::Instance();
  // With Autofire on, fireHold is only read here, not written, so its value has to be set
  // elsewhere.
  if (settings && settings->Autofire) {
    if (fireHold) AnimateClick(2.0f);
  } else if (!FreezeFire) {
    fireHold = Pressed(BtnShoot);
    if (fireHold) AnimateClick(2.0f);
  }
  selectNextPress = Pressed(BtnNextWeapon);
  selectPrevPress = Pressed(BtnPrevWeapon);
  zoomHold = Pressed(BtnZoom);
  if (!FreezeReload) reloadPress = Pressed(BtnReload);
}

void InputControl::VantorWSA() {
  using engine::Input;
  leftHold = Input::GetButton("Left");
  rightHold = Input::GetButton("Right");
  forwardHold = Input::GetButton("Forward");
  backHold = Input::GetButton("Back");
  moveXButton = (leftHold && !rightHold) ? -1.0f : (rightHold && !leftHold) ? 1.0f : 0.0f;
  moveYButton = (forwardHold && !backHold) ? 1.0f : (backHold && !forwardHold) ? -1.0f : 0.0f;
  moveInput = ApplyDeadzone(Vector2(Input::GetAxis("Joystick Move X"), Input::GetAxis("Joystick Move Y")), deadzone);
  moveX = moveXButton + moveInput.x;
  moveY = moveYButton + moveInput.y;
  lookInput = Vector2(engine::TouchControls::GetAxis("Mouse X"), engine::TouchControls::GetAxis("Mouse Y"));
  // Touch look wins; the mouse is read only when both touch axes are zero.
  if (glm::length(lookInput) > 0.0f) {
    lookX = lookInput.x;
    lookY = lookInput.y;
  } else {
    lookX = Input::GetAxisRaw("Mouse X");
    lookY = Input::GetAxisRaw("Mouse Y");
  }
  zoomHold = Input::GetButtonDown("Zoom");
  const SettingsManager* settings = SettingsManager::Instance();
  if (!(settings && settings->Autofire) && !FreezeFire) fireHold = Input::GetButton("Fire");
  if (fireHold) AnimateClick(2.0f);
  if (!FreezeReload) reloadPress = Input::GetButton("Reload");
  selectNextPress = Input::GetButtonDown("Select Next Weapon");
  selectPrevPress = Input::GetButtonDown("Select Previous Weapon");
  mouseWheel = Input::GetAxis("Mouse ScrollWheel");
  bool* numbered[] = {&selectWeap0Press, &selectWeap1Press, &selectWeap2Press, &selectWeap3Press, &selectWeap4Press,
                      &selectWeap5Press, &selectWeap6Press, &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
  // The table's order has to match the number in the input name, so slot 0 comes first although
  // its field is declared last.
  for (int i = 0; i < 10; ++i) *numbered[i] = Input::GetButtonDown("Select Weapon " + std::to_string(i));
}
