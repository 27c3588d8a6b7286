#pragma once

// The per-frame arithmetic of aiming and weapon motion: bob amounts stepping toward their
// targets, idle sway, the kick-back after a shot, the sway limits and the landing dip. The aim,
// sway and camera components and the tests call these with the frame time.
class WeaponMotionRules {
 public:
  // One step toward a target: up by step when below, then down by step when above.
  static float Approach(float value, float target, float step);

  // The weapon's depth target: the kick-back within 0.1 s of the last shot, else 0.
  static float KickBackTarget(float now, float shootStartTime, bool aiming, float kickBackAmtZoom,
                              float kickBackAmtUnzoom);
  // Idle sway offsets at game time t: aiming a gun sways least, swimming most.
  struct Idle {
    float x = 0.0f;
    float y = 0.0f;
  };
  static Idle IdleSway(float t, bool aimingGun, bool swimming);
  // Aiming is allowed only for a gun that is not the empty hand, with the other conditions met.
  static bool CanAim(bool aimPressed, float health, float sinceSwitch, float readyTime, bool reloading,
                     float gunAnimTime, bool gun, int weaponNumber, float sinceLastReload, float reloadLastTime);

  // Bob amounts toward a state's targets: horizontal and vertical by 0.5 dt, pitch, roll and yaw
  // by 0.75 dt.
  struct BobAmounts {
    float horizontal = 0.075f;  // GBamt
    float vertical = 0.075f;    // HBamt
    float pitch = 0.1f;         // HPamt
    float roll = 0.125f;        // HRamt
    float yaw = 0.125f;         // HYamt
  };
  struct BobTargets {
    float horizontal, vertical, pitch, roll, yaw, speed;
  };
  static constexpr BobTargets Walk{0.11f, 0.075f, 0.0175f, 0.01f, 0.01f, 12.0f};
  static constexpr BobTargets Crouch{0.11f, 0.075f, 0.025f, 0.055f, 0.055f, 8.0f};
  static constexpr BobTargets Prone{0.25f, 0.075f, 0.04f, 0.03f, 0.1f, 8.0f};
  static constexpr BobTargets Zoom{0.016f, 0.0075f, 0.001f, 0.008f, 0.008f, 8.0f};
  static constexpr BobTargets Sprint{0.135f, 0.16f, 0.12f, 0.075f, 0.075f, 19.0f};
  static void ApproachBob(BobAmounts& amounts, const BobTargets& targets, float dt);
  // In the air every positive amount shrinks.
  static void ShrinkBobInAir(BobAmounts& amounts, float dt);
  // What the walk bobs get this frame: their speeds (horizontal half the vertical) and their
  // amounts, scaled by the frame time so that the bob's height does not depend on it. Aiming and
  // sprinting pair the vertical bob with the vertical amount; the walk, crouch and prone cases
  // pair it with the horizontal one.
  struct BobWrite {
    float verticalSpeed, horizontalSpeed, verticalAmount, horizontalAmount, roll, yaw, pitch;
  };
  static BobWrite WriteBob(const BobAmounts& amounts, float bobSpeed, float dt, bool walkPairing);
  // The weapon's lift in a jump or a long fall: up for the first 0.175 s in the air, then down.
  static float JumpMove(bool jumping, float fallDistance, bool aiming, float sinceAirTime);

  // The gun sway's limits for the weapon in hand.
  struct Swing {
    float amount = 0.0f;  // swingAmt
    float speed = 0.0f;   // swingSpeed
    float roll = 0.0f;    // rollSpeed
  };
  static Swing SwingFor(bool running, bool aimingGun, float swayAmount, float rollSwayAmount,
                        float swayAmountUnzoomed, float swayAmountZoomed);

  // The landing dip of the camera: starts on touching ground, dips for half of landTime and
  // returns for the other half.
  struct Landing {
    bool landState = false;
    float landStartTime = 0.0f;
    float landValue = 0.0f;
  };
  // One frame; answers the weapon's drop (jumpAmt): landValue / 192 aiming, / 96 otherwise.
  static float StepLanding(Landing& landing, float now, float dt, float fallDistance, bool jumping, float landTime,
                           float landAmt, bool aiming);
  // The camera's return speed: eight times faster in the first second of a level.
  static float ReturnSpeed(float sinceLevelLoad) { return sinceLevelLoad < 1.0f ? 32.0f : 4.0f; }
};
