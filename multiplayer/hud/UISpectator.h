#pragma once

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
}
namespace ui {
class UILabel;
class UISprite;
}  // namespace ui
class PlayerManager;
class RemotePlayer;
class SpectateCameraRig;

enum class SpectateMode { Player = 0, Overhead = 1 };

// The dead player's view in a match: it follows the killer with the free-look camera and shows
// his name, country, weapon, level and health, or, with nobody to follow, the level's overhead
// camera. A second after it starts it offers an early respawn for gold.
class UISpectator : public Singleton<UISpectator> {
 public:
  static constexpr float VIEW_DELAY = 1.0f;
  static constexpr float TARGET_CHECK_INTERVAL = 0.3f;
  static constexpr int WEAPON_ICON_WIDTH = 708;
  static constexpr int WEAPON_ICON_HEIGHT = 393;

  SpectateMode Mode = SpectateMode::Player;
  bool IsSpectating = false;
  engine::Ref<engine::GameObject> container;
  engine::Ref<SpectateCameraRig> spectateCam;
  engine::Ref<ui::UISprite> textCountryFlag;
  engine::Ref<ui::UISprite> sprWeapon;
  engine::Ref<ui::UILabel> playerName;
  engine::Ref<ui::UILabel> lblWeapon;
  engine::Ref<ui::UILabel> lblPlayerLVL;
  engine::Ref<ui::UILabel> lblHealth;
  engine::Ref<engine::Camera> levelCamera;
  bool levelCameraListener = false;
  engine::Ref<engine::GameObject> btnRespawn;
  engine::Ref<ui::UILabel> lblPrice;
  engine::Ref<PlayerManager> pm;
  bool checkTargetNull = false;

  // The weapon id a followed player holds now; the weapon models fill it.
  static std::function<std::string(const RemotePlayer&)>& CurrentRemoteWeapon();

  void SpectatePlayer(RemotePlayer* player);
  engine::Routine SpectateOverhead();
  void StopSpectating();
  // The early-respawn button.
  void RespawnNow();
  // Shows the weapon of the default inventory with that id, when it is one.
  void ShowWeapon(const std::string& weaponId);

  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine ShowRespawnButton();
  engine::Routine CheckTargetNull();
  engine::Routine RespawnLater();
  void RestartTargetCheck();
  void StopTargetCheck();
  engine::Camera* LevelCamera();
  PlayerManager* LocalManager();

  engine::RoutineHandle targetCheck_;
  engine::RoutineHandle overhead_;
  engine::RoutineHandle respawnButton_;
};
