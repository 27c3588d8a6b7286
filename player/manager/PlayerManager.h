#pragma once

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "core/player/PlayerScoreItem.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}
namespace ui {
class UILabel;
class UISprite;
class UITweener;
}  // namespace ui
class Boosts;
class CustomizationInfo;
class FPSPlayer;
class HUDButton;
class NetworkedAvatar;
class PickupInfo;
class PlayerWeapons;
class UserInfo;
class WeaponBehavior;
class WeaponInfo;

// The local player's match state: the profile record for the fight, the loadout, the health
// maximum, the cash, kills and score earned, the timed boosts, the kill streak, the weapon and
// ammunition display, the weapon-usage counter and the end-of-fight saves.
class PlayerManager : public Singleton<PlayerManager> {
 public:
  static constexpr const char* UNARMED = "!Unarmed";
  // How often the low-health heartbeat is asked to play (seconds of real time).
  static constexpr float HEARTBEAT_INTERVAL = 1.0f;

  bool WasPurchaseMadeInGame = false;
  std::shared_ptr<UserInfo> CurrentPlayer;
  float MaxArmor = 0.0f;
  float MaxHealth = 0.0f;
  int Deaths = 0;
  int PlayerKills = 0;
  int CurrentCash = 0;
  int CurrentKilledZombies = 0;
  int GrenadeDmg = 0;
  int MineDmg = 0;
  std::unique_ptr<::Boosts> Boosts;
  std::shared_ptr<WeaponInfo> Weapon1, Weapon2, Melee;
  std::shared_ptr<CustomizationInfo> Custom1;
  std::vector<engine::Ref<HUDButton>> HudButtons;
  std::shared_ptr<WeaponInfo> CurrentWeponInfo;
  engine::Ref<WeaponBehavior> CurrentWeaponBeh;
  bool IsWeaponInitialized = false;
  bool IsDead = false;
  engine::Ref<engine::ParticleSystem> BarrellSmoke, MuzzleSmoke;
  engine::Ref<engine::GameObject> Unarmed;
  engine::Ref<FPSPlayer> fpsPlayer;
  std::vector<PlayerScoreItem> PlayerScores;
  bool HasPlayerScores = false;
  engine::Ref<PlayerWeapons> playerWeapons;
  std::vector<engine::Ref<engine::GameObject>> newWeapons;
  engine::Ref<ui::UILabel> lblWeapon, lblAmmo, lblKillStreak, lblKillStreakSubtitle;
  engine::Ref<ui::UISprite> sprWeapon;
  int killStreak = 0, lastKillStreak = 0;
  bool countKillStreak = false;
  bool countWeaponUsage = false;
  int ammo = 0, bulletsLeft = 0;
  int meleeWeapon = 0;
  int LastWeapon = 0;
  bool wasInit = false;
  bool alreadySwitched = false;
  std::atomic<bool> isChangingWepon{false};

  PlayerManager();
  ~PlayerManager() override;

  // The body on the same object; setting keeps an existing value.
  FPSPlayer* FPSPlayerObj() const { return fpsPlayer.Get(); }
  void SetFPSPlayerObj(FPSPlayer* body);
  PlayerWeapons* GetPlayerWeapons() const { return playerWeapons.Get(); }

  void Init();
  void Reset();
  void Die();
  void SetCurrentHealthLabel(float cur);
  void SetArmor(float armor);
  void SetAmmo(int n);
  void SetBulletsLeft(int n);
  void SetBulletsLabel();
  int BuyAmmo();
  void AddAmmo(int amount);
  void AddCurrentCash(int cash);
  void SetCash(int cash);
  void IncreasePlayerScore(const PlayerScoreItem& item);
  void AddKilledZombies() { ++CurrentKilledZombies; }
  void AddKillStreak();
  void StopKillStreak() { countKillStreak = false; }
  void SelectLastWeapon();
  void SelectNoWeapon();
  void AutoSelectNoAmmo();
  void SwitchToMelee();
  void StartCountWeaponUsage();
  void StopCountWeaponUsage();
  void SaveAmmoCoroutine();
  void SaveWeaponUsageCoroutine();
  void SaveHUDOwned();
  void Shutdown();
  // Shadows off for every renderer under the player's parent; muzzle flashes at twice the size.
  void DisableShadows();
  engine::Routine ReturnBleed();
  void DisableHolster() {}

  // Loadout, boosts and explosives.
  void LoadWeaponsResources();
  void AddAmmoToAllWeapons();
  bool CanSpawnNewExplosives(int type) const;
  void ThrowExplosive(int obj);
  bool NeedsMedkit(float amount) const;
  void UseMedkit(float amount);
  void DecreaseAmountOwned(const PickupInfo& pi);

  // Routines (also started by name).
  engine::Routine ChangeCurrentWeaponInfo();
  engine::Routine SaveAmmoToInventory();
  engine::Routine SaveWeaponUsage();
  engine::Routine KillStreakCheck();
  engine::Routine CountWeaponUsage();
  engine::Routine ClearAlreadySwitched();
  // Whether an end-of-fight save routine is running.
  bool IsSaving() const { return savesRunning_.load() > 0; }
  // The player's part of a finished fight's save, on the main thread: the last weapon into the
  // record, then the ammunition and the weapon usage, each after the inventory saves before it.
  // `step` is told each step's name as it starts. The manager is looked up afresh at each step.
  static engine::Routine SaveLoadout(std::shared_ptr<UserInfo> record, std::function<void(std::string)> step);

  void Awake() override;
  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;

  // Whether a timed boost of that kind runs; the weapons ask it for endless ammunition.
  bool BoostActive(int kind) const;
  // The local networked avatar in a match; nullptr in solo play.
  NetworkedAvatar* LocalAvatar() const;

 private:
  void SetInfinity(bool shown) const;
  engine::RoutineHandle usageRoutine_;
  float lastHeartbeat_ = -1e9f;
  int lastAutoBuyFrame_ = -1;
  // Guards the profile's weapon records and numbers between the main thread and the saves.
  mutable std::mutex recordMutex_;
  std::atomic<int> savesRunning_{0};
};
