/*
 * Runs the view a dead player gets: following a living player, or looking from the level's
 * overhead camera. SpectatePlayer chooses between them, and a periodic check moves from the first
 * to the second when the followed object disappears. Delayed routines bring up the overhead view
 * and the respawn button; they share IsSpectating, which they test again after waiting, and their
 * handles, which StopSpectating uses to cancel them. RespawnNow charges gold and then raises the
 * respawn timer's finished event, while StopSpectating puts the view away.
 */
#include "multiplayer/hud/UISpectator.h"

#include "backend/CloudManager.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/ItemManager.h"
#include "core/items/WeaponInfo.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/Camera.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "missions/LevelManager.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/hud/MatchHudHooks.h"
#include "multiplayer/hud/SpectateCameraRig.h"
#include "multiplayer/player/RemotePlayer.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/PlayerManager.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <algorithm>
#include <cctype>

namespace {

const bool registered =
    engine::GlobalState::Register("UISpectatorWeapon", [] { UISpectator::CurrentRemoteWeapon() = nullptr; });

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const engine::MessageTable* UISpectator::Messages() const {
  static const auto table = engine::MessageTable::Of<UISpectator>({{"RespawnNow", &UISpectator::RespawnNow}});
  return &table;
}

// An optional source for the watched player's weapon ID; while it is empty, SpectatePlayer leaves
// the weapon display untouched.
std::function<std::string(const RemotePlayer&)>& UISpectator::CurrentRemoteWeapon() {
  static std::function<std::string(const RemotePlayer&)> weapon;
  return weapon;
}

// Found on first use and kept; the search is repeated while the reference is empty. The result can
// still be null, so callers test it.
engine::Camera* UISpectator::LevelCamera() {
  if (!levelCamera)
    if (LevelManager* level = engine::FindObjectOfType<LevelManager>()) levelCamera = level->spectateCam;
  return levelCamera.Get();
}

PlayerManager* UISpectator::LocalManager() {
  if (!pm)
    if (NetworkManager* network = NetworkManager::Instance()) pm = network->playerMan;
  return pm.Get();
}

// A player is followed only if the list holds more than one and he is remote, alive and ready. In
// every other case, null included, the overhead view is started instead.
void UISpectator::SpectatePlayer(RemotePlayer* player) {
  const NetworkManager* network = NetworkManager::Instance();
  const bool company = network && network->PlayersList.size() > 1;
  if (company && player && !player->IsMine && !player->IsDead && player->IsReady) {
    Mode = SpectateMode::Player;
    respawnButton_ = StartCoroutine(ShowRespawnButton());
    // Set before the target check starts, because that routine's loop ends as soon as it finds
    // this false.
    IsSpectating = true;
    RestartTargetCheck();
    if (engine::GameObject* panel = container.Get()) panel->SetActive(true);
    if (SpectateCameraRig* rig = spectateCam.Get()) {
      rig->transform().SetParent(nullptr);
      rig->SetTarget(&player->gameObject());
    }
    if (ui::UISprite* flag = textCountryFlag.Get()) flag->SetSpriteName(player->countryIcon);
    if (ui::UILabel* name = playerName.Get()) name->SetText(player->NickName);
    if (const auto& weapon = CurrentRemoteWeapon()) ShowWeapon(weapon(*player));
    if (ui::UILabel* level = lblPlayerLVL.Get()) level->SetText(LocMan::Get("UI_LVL") + " " + std::to_string(player->LVL));
    // The fraction is cut off, not rounded: a health of 37.9 shows as 37.
    if (ui::UILabel* health = lblHealth.Get()) health->SetText(std::to_string(static_cast<int>(player->Health)));
    MatchHudHooks::SetSpectateHUD(true);
    if (SpectateCameraRig* rig = spectateCam.Get()) {
      rig->gameObject().SetActive(true);
      rig->audioListener = true;
    }
    return;
  }
  IsSpectating = true;
  overhead_ = StartCoroutine(SpectateOverhead());
}

// IDs are compared without regard to case, so "Rifle_A" finds "rifle_a". The first match decides:
// if it is not a weapon the search ends there. With no match the label and icon keep what they
// showed before.
void UISpectator::ShowWeapon(const std::string& weaponId) {
  if (weaponId.empty()) return;
  const std::optional<ItemList> items = ItemManager::GetDefaultInventory();
  if (!items) return;
  const std::string wanted = Lower(weaponId);
  for (const ItemPtr& item : *items) {
    if (!item || Lower(item->ID) != wanted) continue;
    const auto* weapon = dynamic_cast<const WeaponInfo*>(item.get());
    if (!weapon) return;
    if (ui::UILabel* label = lblWeapon.Get()) label->SetText(weapon->Name);
    if (ui::UISprite* sprite = sprWeapon.Get()) {
      sprite->SetSpriteName(weapon->Icon);
      sprite->SetDimensions(WEAPON_ICON_WIDTH, WEAPON_ICON_HEIGHT);
    }
    return;
  }
}

// The button's routine starts its own wait only after this one has ended, so in the overhead view
// the button appears two VIEW_DELAYs after the start, against one when following a player.
engine::Routine UISpectator::SpectateOverhead() {
  co_await engine::WaitForSeconds(VIEW_DELAY);
  Mode = SpectateMode::Overhead;
  respawnButton_ = StartCoroutine(ShowRespawnButton());
  // Spectating may have ended during the wait; the level camera must then stay as it is.
  if (!IsSpectating) co_return;
  StopTargetCheck();
  if (engine::Camera* camera = LevelCamera()) {
    camera->gameObject().SetActive(true);
    camera->SetEnabled(true);
    levelCameraListener = true;
  }
  MatchHudHooks::SetSpectateHUD(true);
}

engine::Routine UISpectator::ShowRespawnButton() {
  co_await engine::WaitForSeconds(VIEW_DELAY);
  if (!IsSpectating) co_return;
  if (engine::GameObject* button = btnRespawn.Get()) button->SetActive(true);
  if (ui::UILabel* price = lblPrice.Get()) price->SetText(std::to_string(SaveManager::DefaultValues::RESPAWN_PRICE.value()));
}

// Stops the earlier check first, so following another player never leaves two of them running.
void UISpectator::RestartTargetCheck() {
  StopTargetCheck();
  checkTargetNull = true;
  targetCheck_ = StartCoroutine(CheckTargetNull());
}

void UISpectator::StopTargetCheck() {
  checkTargetNull = false;
  if (!targetCheck_.empty()) StopCoroutine(targetCheck_);
  targetCheck_ = {};
}

engine::Routine UISpectator::CheckTargetNull() {
  while (checkTargetNull && IsSpectating) {
    co_await engine::WaitForSeconds(TARGET_CHECK_INTERVAL);
    const SpectateCameraRig* rig = spectateCam.Get();
    // All conditions are tested again after the wait, since the view may have changed meanwhile. A
    // rig without a target in player mode means the followed object is gone.
    if (checkTargetNull && IsSpectating && Mode == SpectateMode::Player && rig && !rig->HasTarget()) {
      // Cleared before the overhead view is started, which ends the loop and keeps the switch from
      // being made twice.
      checkTargetNull = false;
      overhead_ = StartCoroutine(SpectateOverhead());
    }
  }
}

// Repeated each late frame, so a crosshair switched on earlier in the frame goes off again while
// spectating.
void UISpectator::LateUpdate() {
  if (!IsSpectating) return;
  if (PlayerManager* manager = LocalManager())
    if (FPSPlayer* body = manager->fpsPlayer.Get()) body->SetCrosshairActive(false);
}

// Reached by name through the message table. Nothing is charged until the profile is found and the
// transaction check passes; a refusal leaves the button up for another try.
void UISpectator::RespawnNow() {
  SoundManagerWrapper::PlayClickSound();
  PlayerManager* manager = LocalManager();
  UserInfo* profile = manager && manager->CurrentPlayer ? manager->CurrentPlayer.get() : nullptr;
  if (!profile) {
    engine::Log::Warning("RespawnNow: no player record");
    return;
  }
  const int price = SaveManager::DefaultValues::RESPAWN_PRICE.value();
  int missing = 0;
  if (!profile->CheckTransaction(CoinType::GOLD, price, missing)) return;
  // Hidden before the charge, so the button takes no second press for the same respawn.
  if (engine::GameObject* button = btnRespawn.Get()) button->SetActive(false);
  profile->SubtractCoinFromInstance(CoinType::GOLD, price);
  // Has to follow the subtraction, because it stores the balance held in the profile at this
  // point.
  SaveManager::SetInt(SaveManager::SaveSettings::GOLD, profile->Geld.value());
  if (CloudManager* cloud = CloudManager::Live()) cloud->SendUpdateToTheCloud();
  if (NetworkManager* network = NetworkManager::Instance())
    if (NetworkTimer* timer = network->GetRespawnTimer()) timer->Stop();
  StartCoroutine(RespawnLater());
}

engine::Routine UISpectator::RespawnLater() {
  co_await engine::WaitForSeconds(VIEW_DELAY);
  // The local player's respawn listens to the respawn timer's end; the paid one ends it early.
  if (NetworkManager* network = NetworkManager::Instance())
    if (NetworkTimer* timer = network->GetRespawnTimer()) timer->OnNetworkTimerFinished.Raise(TimerType::RESPAWN);
}

// Also works when no view is up: empty handles are skipped and the rest only switches things off.
void UISpectator::StopSpectating() {
  // A view or an offer still on its way belongs to the life that just ended.
  for (engine::RoutineHandle* pending : {&overhead_, &respawnButton_}) {
    if (!pending->empty()) StopCoroutine(*pending);
    *pending = {};
  }
  if (engine::GameObject* button = btnRespawn.Get()) button->SetActive(false);
  // Comes before the rig's target is cleared, because an empty target in player mode is just what
  // makes the check start the overhead view.
  StopTargetCheck();
  IsSpectating = false;
  levelCameraListener = false;
  if (engine::Camera* camera = LevelCamera()) camera->SetEnabled(false);
  if (SpectateCameraRig* rig = spectateCam.Get()) {
    rig->transform().SetParent(nullptr);
    rig->SetTarget(nullptr);
    rig->audioListener = false;
    rig->gameObject().SetActive(false);
  }
  if (engine::GameObject* panel = container.Get()) panel->SetActive(false);
  MatchHudHooks::SetSpectateHUD(false);
}
