#pragma once

#include "core/settings/LookSensitivityTarget.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class FPSPlayer;
class InputControl;

// Turns the input's look commands into the view's rotation: accumulated yaw and pitch with the
// weapon's recoil, limited, eased toward the target at a fixed rate per 1/60 s.
class SmoothMouseLook : public LookSensitivityTarget {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<InputControl> InputComponent;
  engine::Ref<engine::GameObject> playerObj;
  float sensitivity = 4.0f;
  float sensitivityAmt = 4.0f;
  float minimumX = -360.0f, maximumX = 360.0f;
  float minimumY = -45.0f, maximumY = 35.0f;
  float rotationX = 0.0f, rotationY = 0.0f;
  float inputY = 0.0f;
  float smoothSpeed = 0.35f;
  engine::Quaternion originalRotation{1, 0, 0, 0};
  engine::Ref<engine::Transform> myTransform;
  float recoilX = 0.0f, recoilY = 0.0f;
  bool hasLoaded = false;

  static bool CountRotationNow();
  static void SetCountRotationNow(bool value);

  void Init();
  void SetInitialLookAt(float rotY);
  void SetAllowedRotation(float minX, float maxX);
  float GetAllowedMinimumX() const { return minimumX; }
  float GetAllowedMaximumX() const { return maximumX; }
  // The remainder of angle / 360 (sign kept), clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  engine::Routine WaitLoad();

  // The new yaw and pitch for one frame's look command, recoil folded in and limits applied.
  void Accumulate(float lookX, float lookY, float timeScale);

  void SetLookSensitivity(float value) override {
    sensitivity = value;
    sensitivityAmt = value;
  }
  void OnEnable() override;
  void Update() override;
  const engine::MessageTable* Messages() const override;
};
