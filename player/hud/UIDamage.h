#pragma once

#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "player/hud/UIDamageIndicator.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}
namespace ui {
class UIWidget;
}

// The HUD's direction indicators: arrows toward where a hit came from (DAMAGE) or where a zombie
// appears (SPAWN), a full-screen flash and a camera shake. One per HUD; callers use the static
// operations, which act on the shared instance.
class UIDamage : public Singleton<UIDamage> {
 public:
  struct ShakeEffect {
    engine::Ref<engine::Transform> camera;
    int repeats = 20;
    float speed = 40.0f;
    engine::Vector2 distance{0.2f, 0.2f};
    int currentRepeats = 0;
    engine::Vector3 mCameraPos{0.0f};
    engine::Vector3 shakePos{0.0f};
  };

  engine::Ref<engine::Transform> target;
  std::string targetTag = "Player";
  std::string damageIndicator;  // template names
  std::string spawnIndicator;
  engine::Ref<ui::UIWidget> screenFlash;
  float damageFadeSpeed = 0.2f;
  float screenFadeSpeed = 1.0f;
  float minAlpha = 0.0f;
  float refreshRate = 0.001f;
  ShakeEffect shakeEffect;

  std::vector<engine::Ref<UIDamageIndicator>> mList;    // showing
  std::vector<engine::Ref<UIDamageIndicator>> mUnused;  // hidden, taken again by the next Show
  int counter = 0;
  bool updatingDamage = false;
  bool updatingFlash = false;
  bool shaking = false;

  static UIDamage* instance() { return Instance(); }

  static void Show(IndicatorType type, const engine::Vector3& attackDirection);
  static void Show(IndicatorType type, const engine::Vector3& attackDirection, UIDamageIndicator*& dmg);
  static void Show(IndicatorType type, const engine::Vector3& attackDirection, bool showScreenFlash,
                   float minimunScreenAlpha, bool shake, UIDamageIndicator*& dmg);
  static UIDamageIndicator* Create(IndicatorType type);
  static void ScreenFlash();
  static void Shake();
  static void SetMinScreenAlpha(float alpha);
  static void ClearScreen();
  // Takes an indicator off the screen; it waits hidden for the next indicator of its kind.
  void Delete(UIDamageIndicator* ent);

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine UpdateDamage();
  engine::Routine ShowScreenFlash();
  engine::Routine ShakeCamera();
  bool initialised_ = false;
  bool targetSearched_ = false;
};
