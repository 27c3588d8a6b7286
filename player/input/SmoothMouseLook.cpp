/*
 * Turns the player's view from the look input. Init fixes the base rotation, from the map's yaw if
 * there is one, and links the input component; Update then adds the look to rotationX and
 * rotationY through Accumulate, puts recoil on top and eases the transform toward the result.
 * Recoil is kept apart from the player's own angles until Accumulate folds it in. The guided
 * tutorial gets the start rotation from Init and, while counting is on, the rotation of each
 * updated frame.
 */
#include "player/input/SmoothMouseLook.h"

#include "core/Helpers.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "player/body/FPSPlayer.h"
#include "player/input/InputControl.h"
#include "player/input/PlayerTutorialHooks.h"
#include "player/input/LevelCameraSettings.h"
#include "player/manager/MatchSession.h"
#include "player/manager/MissionSession.h"
#include "player/manager/PlayerManager.h"

#include <atomic>
#include <cmath>

namespace {
std::atomic<bool> countRotationNow{false};
}

bool SmoothMouseLook::CountRotationNow() { return countRotationNow.load(); }
void SmoothMouseLook::SetCountRotationNow(bool value) { countRotationNow.store(value); }

const engine::MessageTable* SmoothMouseLook::Messages() const {
  static const auto table = engine::MessageTable::Of<SmoothMouseLook>({
      {"WaitLoad", &SmoothMouseLook::WaitLoad},
      {"SetInitialLookAt", &SmoothMouseLook::SetInitialLookAt},
  });
  return &table;
}

// fmod keeps the sign, so 370 becomes 10 and -400 becomes -40 before the limits apply.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  angle = std::fmod(angle, 360.0f);
  return engine::Mathf::Clamp(angle, min, max);
}

void SmoothMouseLook::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  if (FPSPlayerComponent) {
    playerObj = &FPSPlayerComponent->gameObject();
    InputComponent = FPSPlayerComponent->InputComponent;
  }
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
  myTransform = &transform();
  originalRotation = transform().localRotation();
  // The map's yaw replaces the transform's own rotation; this precedes the tutorial hook, which
  // has to receive the final base rotation.
  if (const LevelCameraSettings* level = engine::FindObjectOfType<LevelCameraSettings>()) {
    originalRotation = engine::Euler(0.0f, level->LookAtY(), 0.0f);
  } else {
    engine::Log::Error("SmoothMouseLook: ScenemManager is null!");
  }
  if (PlayerTutorialHooks::Unfinished())
    if (const auto& hooks = PlayerTutorialHooks::Current(); hooks.setInitialRotation)
      hooks.setInitialRotation(engine::EulerAngles(originalRotation));
  sensitivityAmt = sensitivity;
  Helpers::SetCursor(false);
  StartCoroutine(WaitLoad());
}

void SmoothMouseLook::SetInitialLookAt(float rotY) { originalRotation = engine::Euler(0.0f, rotY, 0.0f); }

void SmoothMouseLook::SetAllowedRotation(float minX, float maxX) {
  minimumX = minX;
  maximumX = maxX;
}

engine::Routine SmoothMouseLook::WaitLoad() {
  co_await engine::WaitForSeconds(2.0f);
  hasLoaded = true;
}

void SmoothMouseLook::OnEnable() { Helpers::SetCursor(false); }

void SmoothMouseLook::Accumulate(float lookX, float lookY, float t) {
  const float s = sensitivityAmt;
  rotationX += lookX * s * t;
  rotationY += lookY * s * t;
  // Recoil moves into the player's angle without changing their sum. With maximumY 80, a step of 5
  // and recoilY 76, 75 < 76 folds it in.
  if (maximumY - lookY * s * t < recoilY) {
    rotationY += recoilY;
    recoilY = 0.0f;
  }
  if (maximumX - lookX * s * t < recoilX) {
    rotationX += recoilX;
    recoilX = 0.0f;
  }
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  // Shifting the limits by recoilY keeps the sum within minimumY..maximumY: with limits -60 and 60
  // and recoilY 5, rotationY ends in -65..55.
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;
}

void SmoothMouseLook::Update() {
  // A paused game leaves before any look is added, so the angles and recoil stay as they are.
  if (MissionSession::IsNetworkGame()) {
    if (const MatchSession* match = MatchSession::Current(); match && match->IsPaused()) return;
  } else if (const MissionSession* mission = MissionSession::Current(); mission && mission->IsPaused()) {
    return;
  }
  const float t = engine::Time::timeScale();
  const float smoothDt = engine::Time::smoothDeltaTime();
  // The easing below divides by t, so a stopped clock has to leave here.
  if (t <= 0.0f || smoothDt <= 0.0f) {
    Helpers::SetCursor(true);
    return;
  }
  const MissionSession* mission = MissionSession::Current();
  Helpers::SetCursor(!(mission ? mission->ShowCursor() : true));
  const float lookX = InputComponent ? InputComponent->lookX : 0.0f;
  const float lookY = InputComponent ? InputComponent->lookY : 0.0f;
  Accumulate(lookX, lookY, t);
  if (InputComponent) {
    const float a = lookX + lookY;
    if (a > 0.0f) InputComponent->AnimateCrosshair(a / 60.0f);
    if (a < 0.0f) InputComponent->AnimateCrosshair(std::fabs(a) / 60.0f);
  }
  const engine::Quaternion yaw = engine::AngleAxis(rotationX + recoilX, engine::Vec3::Up);
  const engine::Quaternion pitch = engine::AngleAxis(rotationY + recoilY, -engine::Vec3::Right);
  // Yaw comes before pitch, so pitch turns about the already yawed sideways axis.
  const engine::Quaternion target = originalRotation * yaw * pitch;
  // At time scale 1 and 60 frames per second the blend factor is just smoothSpeed.
  const engine::Quaternion eased = engine::Slerp(transform().rotation(), target, smoothSpeed * smoothDt * 60.0f / t);
  const engine::Vector3 euler = engine::EulerAngles(eased);
  // Roll is dropped, because easing between two rotations can tilt the view.
  transform().SetRotation(engine::Euler(euler.x, euler.y, 0.0f));
  if (CountRotationNow() && PlayerTutorialHooks::Unfinished())
    if (const auto& hooks = PlayerTutorialHooks::Current(); hooks.reportRotation)
      hooks.reportRotation(transform().eulerAngles());
}
