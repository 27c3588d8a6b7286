/*
 * Runs the local player's loadout, its counters and their display on the HUD. Init creates the
 * profile, finds the scene's labels and the weapon holder, loads the equipped weapons and starts
 * the kill-streak and usage routines. LateUpdate then follows the weapon in hand and has its
 * inventory record looked up on a worker thread; that record, CurrentWeponInfo, steers the
 * ammunition label, purchases and usage counting. SaveLoadout stores last weapon, ammunition and
 * usage in turn, while savesRunning_ counts the saves in progress. recordMutex_ is held while
 * purchases, usage counting and saves touch the records.
 */
#include "player/manager/PlayerManager.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/TitleData.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/ItemManager.h"
#include "core/items/ItemOperation.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/settings/SettingsManager.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "player/manager/Boosts.h"
#include "player/hud/CharacterManager.h"
#include "player/body/FPSPlayer.h"
#include "player/hud/HUDButton.h"
#include "player/manager/MatchSession.h"
#include "player/manager/MissionSession.h"
#include "player/manager/NetworkedAvatar.h"
#include "player/manager/PlacedExplosive.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponTemplates.h"
#include "ui/BleedBehavior.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITweener.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {

// The character passes through unsigned char because std::tolower is undefined for negative
// values, which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The weapon object's name as the inventory knows it: "(Clone)" removed, trimmed, lower case.
std::string WeaponKey(const engine::GameObject& object) {
  std::string name = object.name();
  // 7 is the length of "(Clone)". The trim comes after the removal, so "Shotgun (Clone)" becomes
  // "shotgun" without a trailing space.
  if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
  return Lower(Trim(name));
}

// The key must already be in lower case, as WeaponKey returns it; only the item's ID is lowered
// here. The first item with that ID ends the search, and one that is not a weapon gives nullptr.
std::shared_ptr<WeaponInfo> FindWeaponRecord(const std::optional<ItemList>& items, const std::string& key) {
  if (!items) return nullptr;
  for (const auto& item : *items)
    if (item && Lower(item->ID) == key) return std::dynamic_pointer_cast<WeaponInfo>(item);
  return nullptr;
}

// Takes the first equipped item of the slot that really is a T. Null entries need no test of their
// own, since casting a null pointer gives null.
template <class T>
std::shared_ptr<T> FirstEquipped(const std::optional<ItemList>& items, HUDSlot slot) {
  if (!items) return nullptr;
  for (const auto& item : *items)
    if (auto typed = std::dynamic_pointer_cast<T>(item); typed && typed->EquipSlot == slot && typed->IsEquipped)
      return typed;
  return nullptr;
}

// Compares the ID exactly, with case, unlike FindWeaponRecord. The result is 0 when no pickup
// carries the ID.
int PickupValue(const std::optional<ItemList>& items, std::string_view id) {
  if (!items) return 0;
  for (const auto& item : *items)
    if (item && item->ID == id)
      if (auto pickup = std::dynamic_pointer_cast<PickupInfo>(item)) return pickup->Value;
  return 0;
}

// A missing object and a missing component both give nullptr, which is why the labels found this
// way are tested before each use.
template <class T>
T* ComponentOfObjectNamed(std::string_view name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

const engine::MessageTable* PlayerManager::Messages() const {
  static const auto table = engine::MessageTable::Of<PlayerManager>({
      {"Die", &PlayerManager::Die},
      {"KillStreakCheck", &PlayerManager::KillStreakCheck},
      {"CountWeaponUsage", &PlayerManager::CountWeaponUsage},
      {"ClearAlreadySwitched", &PlayerManager::ClearAlreadySwitched},
      {"ReturnBleed", &PlayerManager::ReturnBleed},
  });
  return &table;
}

PlayerManager::PlayerManager() = default;
PlayerManager::~PlayerManager() = default;

void PlayerManager::Awake() {
  fpsPlayer = GetComponent<FPSPlayer>();
  HudButtons.clear();
}

// Fills an empty reference only: a body that Awake found on the same object is kept.
void PlayerManager::SetFPSPlayerObj(FPSPlayer* body) {
  if (!fpsPlayer) fpsPlayer = body;
}

// False until Init has created Boosts, so the callers need no check of their own.
bool PlayerManager::BoostActive(int kind) const { return Boosts && Boosts->CheckIsActive(kind); }

// Null in a solo game, so code that writes through the result fills the streamed fields in network
// games only.
NetworkedAvatar* PlayerManager::LocalAvatar() const {
  return MissionSession::IsNetworkGame() ? GetComponent<NetworkedAvatar>() : nullptr;
}

// The order matters: Boosts takes the new profile, and LoadWeaponsResources needs the profile, the
// boosts, the weapon holder and the smoke effects. wasInit is set last, which keeps LateUpdate
// idle until all of them are in place.
void PlayerManager::Init() {
  newWeapons.clear();
  CurrentPlayer = std::make_shared<UserInfo>();
  playerWeapons = engine::FindObjectOfType<PlayerWeapons>(true);
  CurrentCash = 0;
  BarrellSmoke = ComponentOfObjectNamed<engine::ParticleSystem>("BarrelSmoke");
  MuzzleSmoke = ComponentOfObjectNamed<engine::ParticleSystem>("MuzzleSmoke");
  lblWeapon = ComponentOfObjectNamed<ui::UILabel>("lblWeapon");
  lblAmmo = ComponentOfObjectNamed<ui::UILabel>("lblAmmo");
  lblKillStreak = ComponentOfObjectNamed<ui::UILabel>("lblKillStreak");
  lblKillStreakSubtitle = ComponentOfObjectNamed<ui::UILabel>("lblStreak");
  sprWeapon = ComponentOfObjectNamed<ui::UISprite>("sprWeapon");
  // The leading :: names the class, because inside this class the member Boosts hides it.
  Boosts = std::make_unique<::Boosts>(CurrentPlayer);
  LoadWeaponsResources();
  if (lblKillStreak) lblKillStreak->SetText(std::to_string(killStreak));
  for (HUDButton* button : engine::FindObjectsOfType<HUDButton>(true)) button->Init();
  // The routine's loop tests this flag on entry, so it is set before the routine starts.
  countKillStreak = true;
  StartCoroutine(KillStreakCheck());
  Reset();
  wasInit = true;
}

void PlayerManager::Reset() {
  IsDead = false;
  int h = CurrentPlayer ? CurrentPlayer->Health.value() : 100;
  if (BoostActive(static_cast<int>(PickupType::HEALTH_BOOST))) {
    Helpers::DebugLogWarning("PickupType.HEALTH_BOOST: health boost active");
    // Integer arithmetic drops the half: 100 becomes 150, and 75 becomes 75 + 37 = 112.
    h = h + h / 2;
  }
  MaxHealth = static_cast<float>(h);
  if (NetworkedAvatar* avatar = LocalAvatar()) avatar->MaxHealth = MaxHealth;
  if (fpsPlayer) {
    // Healing and the medkit test stop at this life's maximum.
    fpsPlayer->maximumHitPoints = MaxHealth;
    fpsPlayer->SetHealthForNewLife(MaxHealth);
  }
  // Does nothing while the counter already runs, so a new life does not start a second one.
  StartCountWeaponUsage();
}

void PlayerManager::Die() { IsDead = true; }

void PlayerManager::SetCurrentHealthLabel(float cur) {
  if (NetworkedAvatar* avatar = LocalAvatar()) avatar->Health = cur;
  const int health = engine::Mathf::RoundToInt(cur);
  CharacterManager* hud = CharacterManager::Instance();
  if (hud) hud->SetHealthLocal(health, static_cast<int>(MaxHealth));
  // The rounded value chooses the band: 19 and below plays the heartbeat and raises the blood, 21
  // and above clears both, and exactly 20 leaves them as they were. A health of 19.6 rounds to 20
  // and so changes neither.
  if (health < 20) {
    // Once per interval: the body reports its health every frame.
    const float now = engine::Time::realtimeSinceStartup();
    if (now - lastHeartbeat_ >= HEARTBEAT_INTERVAL) {
      SoundManagerWrapper::PlaySound("heartbeat-02a", 0.6f, 1.5f);
      lastHeartbeat_ = now;
    }
    ui::BleedBehavior::minBloodAmount = 0.42f;
  } else if (health > 20) {
    ui::BleedBehavior::minBloodAmount = 0.0f;
    // Stopped once on recovering: the body reports its health every frame, and a search of the
    // playing sounds each frame costs more than the whole walk.
    if (lastHeartbeat_ > -1e8f) SoundManagerWrapper::StopSound("heartbeat-02a");
    // A time far in the past does two jobs: the next low report plays the heartbeat at once, and
    // the test above sees that there is no sound left to stop.
    lastHeartbeat_ = -1e9f;
  }
  // The HUD was handed the raw number above, so a negative one is replaced by 0 here.
  if (health < 0 && hud) hud->SetHealthLocal(0, static_cast<int>(MaxHealth));
}

void PlayerManager::SetArmor(float armor) {
  if (CharacterManager* hud = CharacterManager::Instance())
    hud->SetArmor(static_cast<int>(armor), static_cast<int>(MaxArmor));
}

// ammo is the count of spare rounds and bulletsLeft that of the magazine. Both setters redraw the
// whole label, because it shows the two together.
void PlayerManager::SetAmmo(int n) {
  ammo = n;
  SetBulletsLabel();
}

void PlayerManager::SetBulletsLeft(int n) {
  bulletsLeft = n;
  SetBulletsLabel();
}

void PlayerManager::SetInfinity(bool shown) const {
  const MissionSession* session = MissionSession::Current();
  engine::GameObject* sprite = session ? session->InfinitySprite() : nullptr;
  // Called every frame from LateUpdate, so the sprite is switched only when its state differs.
  if (sprite && sprite->activeSelf() != shown) sprite->SetActive(shown);
}

void PlayerManager::SetBulletsLabel() {
  const bool infinite = BoostActive(static_cast<int>(PickupType::INFINITE_AMMO));
  const bool meleeOrPistol = CurrentWeponInfo && (CurrentWeponInfo->IsMelee || CurrentWeponInfo->IsPistol);
  // Only this branch shows spare rounds, as in "12 / 90", and can buy more. A weapon whose record
  // is not known yet also lands here, because meleeOrPistol is then false.
  if (!infinite && !meleeOrPistol) {
    if (lblAmmo) lblAmmo->SetText(std::to_string(bulletsLeft) + " / " + std::to_string(ammo));
    if (ammo <= 0) {
      const SettingsManager* settings = SettingsManager::Instance();
      // The weapon reports its magazine and its spare rounds one after the other: one purchase
      // per frame is what the player asked for.
      if (settings && settings->AutoBuyAmmo && lastAutoBuyFrame_ != engine::Time::frameCount()) {
        // Noted before the purchase, so a label update that arrives during BuyAmmo in the same
        // frame does not buy again.
        lastAutoBuyFrame_ = engine::Time::frameCount();
        BuyAmmo();
      }
      if (lblAmmo) lblAmmo->SetColor(CurrentWeponInfo ? SaveManager::Colors::COLOR_RED : SaveManager::Colors::COLOR_WHITE);
    } else if (lblAmmo) {
      lblAmmo->SetColor(SaveManager::Colors::COLOR_WHITE);
    }
    return;
  }
  // Infinite boost, melee weapon or pistol: the text stops after the slash, as in "12 / ", and the
  // infinity sprite stands in for the number.
  if (lblAmmo) {
    lblAmmo->SetColor(SaveManager::Colors::COLOR_WHITE);
    lblAmmo->SetText(std::to_string(bulletsLeft) + " / ");
  }
  const MissionSession* session = MissionSession::Current();
  if (engine::GameObject* sprite = session ? session->InfinitySprite() : nullptr; sprite && !sprite->activeSelf())
    sprite->SetActive(true);
}

// Returns the price paid, or -1 when nothing was bought: no known weapon, a melee weapon, no
// profile, or a refused transaction.
int PlayerManager::BuyAmmo() {
  if (!CurrentWeponInfo || CurrentWeponInfo->IsMelee || !CurrentPlayer) return -1;
  const int price = CurrentWeponInfo->AmmoBuyPrice;
  // One lock spans the check and the subtraction, so no other holder of it can change the records
  // between the two.
  std::lock_guard lock(recordMutex_);
  int missing = 0;
  if (!CurrentPlayer->CheckTransaction(CoinType::CASH, price, missing)) return -1;
  SoundManagerWrapper::PlaySound("pickup_ammo", 0.9f);
  AddAmmo(CurrentWeponInfo->AmmoBuyAmount);
  CurrentPlayer->SubtractCoinFromInstance(CoinType::CASH, price);
  return price;
}

void PlayerManager::AddAmmo(int amount) {
  if (WeaponBehavior* weapon = CurrentWeaponBeh.Get()) {
    weapon->AddAmmo(amount);
    // The count is read back from the weapon instead of being added up here, so it follows what
    // the weapon holds after the call.
    ammo = weapon->ammo;
  }
}

void PlayerManager::AddCurrentCash(int cash) {
  CurrentCash += cash;
  if (CharacterManager* hud = CharacterManager::Instance()) hud->SetCashLocal(CurrentCash);
}

void PlayerManager::SetCash(int cash) {
  CurrentCash = cash;
  if (CharacterManager* hud = CharacterManager::Instance()) hud->SetCashLocal(CurrentCash);
}

void PlayerManager::IncreasePlayerScore(const PlayerScoreItem& item) {
  using Kind = PlayerScoreItem::ScoreItem;
  // A boss kill has no row of its own and is added to the boss damage row; the item itself keeps
  // its BOSS_KILL type.
  const Kind row = item.Type == Kind::BOSS_KILL ? Kind::BOSS_DAMAGE : item.Type;
  const auto it = std::find_if(PlayerScores.begin(), PlayerScores.end(), [&](const PlayerScoreItem& r) { return r.Type == row; });
  // A kind without a row is dropped, and the avatar's totals stay as they are.
  if (it == PlayerScores.end()) return;
  it->AddItem(item);
  if (NetworkedAvatar* avatar = LocalAvatar()) {
    // Both totals are computed again over all rows, so they match the table whatever the item
    // added.
    avatar->ScoreXP = PlayerScoreItem::GetTotalScore(PlayerScores);
    avatar->Kills = PlayerScoreItem::GetTotalKills(PlayerScores);
  }
}

void PlayerManager::AddKillStreak() {
  if (lblKillStreakSubtitle) lblKillStreakSubtitle->gameObject().SetActive(true);
  if (lblKillStreak) {
    lblKillStreak->gameObject().SetActive(true);
    ++killStreak;
    if (auto* tween = lblKillStreak->GetComponent<ui::UITweener>()) {
      // Rewinding first lets a kill that falls into a running animation start it afresh.
      tween->ResetToBeginning();
      tween->PlayForward();
    }
    lblKillStreak->SetText(std::to_string(killStreak));
  } else {
    // The streak counts on without a label, so KillStreakCheck works the same in a scene that has
    // none.
    ++killStreak;
  }
}

engine::Routine PlayerManager::KillStreakCheck() {
  while (countKillStreak) {
    co_await engine::WaitForSeconds(3.0f);
    // An unchanged count over a whole interval ends the streak. With a first kill at 1 s, the
    // check at 3 s sees 1 against 0 and keeps it, and the check at 6 s sees 1 against 1 and clears
    // it. A streak therefore lapses between 3 and 6 seconds after its last kill.
    if (killStreak == lastKillStreak) {
      killStreak = 0;
      if (lblKillStreak) lblKillStreak->gameObject().SetActive(false);
      if (lblKillStreakSubtitle) lblKillStreakSubtitle->gameObject().SetActive(false);
    }
    lastKillStreak = killStreak;
  }
}

void PlayerManager::LateUpdate() {
  if (!wasInit || IsDead || !playerWeapons || !playerWeapons->CurrentWeaponBehaviorComponent) return;
  CurrentWeaponBeh = playerWeapons->CurrentWeaponBehaviorComponent;
  if (!sprWeapon) return;
  const std::string key = Lower(CurrentWeaponBeh->gameObject().name());
  // The object's name equals its item ID apart from case, since LoadWeaponsResources has stripped
  // the "(Clone)" suffix. isChangingWepon holds back further searches while one is out on its
  // worker, otherwise each frame until its return would start another.
  if ((!CurrentWeponInfo || Lower(CurrentWeponInfo->ID) != key) && !isChangingWepon) {
    isChangingWepon = true;
    StartCoroutine(ChangeCurrentWeaponInfo());
  }
  bool infinity = false;
  if (BoostActive(static_cast<int>(PickupType::INFINITE_AMMO))) {
    if (lblAmmo) lblAmmo->SetText(std::to_string(bulletsLeft) + " / ");
    infinity = true;
  } else if (CurrentWeponInfo && (CurrentWeponInfo->IsMelee || CurrentWeponInfo->IsPistol)) {
    if (lblAmmo) {
      lblAmmo->SetColor(SaveManager::Colors::COLOR_WHITE);
      lblAmmo->SetText(std::to_string(bulletsLeft) + " / ");
    }
    infinity = true;
  }
  SetInfinity(infinity);
  if (CurrentWeponInfo) {
    sprWeapon->SetSpriteName(CurrentWeponInfo->Icon);
    sprWeapon->SetDimensions(510, 266);
    if (lblWeapon) lblWeapon->SetText(CurrentWeponInfo->Name);
  }
}

// The name is read and the profile pointer copied before the switch to the worker, so the search
// there touches neither scene objects nor this object's members. The local shared pointer also
// keeps the profile alive if CurrentPlayer is replaced meanwhile.
engine::Routine PlayerManager::ChangeCurrentWeaponInfo() {
  std::string key;
  if (CurrentWeaponBeh) key = WeaponKey(CurrentWeaponBeh->gameObject());
  const std::shared_ptr<UserInfo> profile = CurrentPlayer;
  co_await engine::ToWorker();
  std::shared_ptr<WeaponInfo> found;
  if (profile) found = FindWeaponRecord(profile->Inventory.AsList(), key);
  co_await engine::ToMain();
  // Back on the main thread, where the labels read this field. A weapon without an inventory
  // record stores null, which the readers test for.
  CurrentWeponInfo = found;
  isChangingWepon = false;
}

void PlayerManager::SelectLastWeapon() {
  if (!playerWeapons) return;
  int n = CurrentPlayer ? CurrentPlayer->LastWeapon : 0;
  // The saved number may come from an older loadout: anything outside this one's weapon list
  // takes the first weapon.
  const int count = static_cast<int>(playerWeapons->weaponOrder.size());
  // Entry 0 is the unarmed object and is not accepted as a last weapon. With three entries, 1 and
  // 2 are kept, while 0, 3 and negative numbers become 1.
  if (n <= 0 || n >= count) n = 1;
  playerWeapons->SetWeapon(n);
}

void PlayerManager::SelectNoWeapon() {
  // Weapon 0 is the unarmed entry, so usage stops being counted before the switch to it.
  StopCountWeaponUsage();
  if (playerWeapons) playerWeapons->SetWeapon(0);
}

void PlayerManager::AutoSelectNoAmmo() {
  if (BoostActive(static_cast<int>(PickupType::INFINITE_AMMO))) return;
  if (NetworkedAvatar* avatar = LocalAvatar(); avatar && (avatar->IsDead || !avatar->IsReady)) return;
  // Either a spare round or a loaded one is enough to stay with the weapon in hand.
  if (CurrentWeaponBeh && (CurrentWeaponBeh->ammo > 0 || CurrentWeaponBeh->bulletsLeft > 0)) return;
  int chosen = -1;
  std::string chosenName;
  for (std::size_t i = 0; i < newWeapons.size(); ++i) {
    if (!newWeapons[i]) continue;
    const WeaponBehavior* weapon = newWeapons[i]->GetComponent<WeaponBehavior>();
    if (!weapon) continue;
    Helpers::DebugLog("Weapon " + newWeapons[i]->name() + " ammo: " + std::to_string(weapon->ammo) +
                      " left: " + std::to_string(weapon->bulletsLeft));
    // The first match in list order wins, so the first weapon goes before the second. More than
    // one round is required: a weapon with 1 spare and 1 loaded is passed over. For entry 0, the
    // unarmed object, spare rounds do not count.
    if ((i > 0 && weapon->ammo > 1) || weapon->bulletsLeft > 1) {
      chosen = static_cast<int>(i);
      chosenName = newWeapons[i]->name();
      break;
    }
  }
  // With nothing to fire, melee is the fallback. It returns before alreadySwitched is looked at,
  // so the two-second hold does not delay it.
  if (chosen < 0) {
    SwitchToMelee();
    return;
  }
  Helpers::DebugLog("Found weapon that has ammo: " + chosenName);
  if (alreadySwitched) return;
  // Holds off another automatic switch until ClearAlreadySwitched lifts the flag two seconds
  // later.
  alreadySwitched = true;
  StartCoroutine(ClearAlreadySwitched());
  if (playerWeapons) playerWeapons->SetWeapon(chosen);
}

engine::Routine PlayerManager::ClearAlreadySwitched() {
  co_await engine::WaitForSeconds(2.0f);
  alreadySwitched = false;
}

void PlayerManager::SwitchToMelee() {
  if (NetworkedAvatar* avatar = LocalAvatar(); avatar && (avatar->IsDead || !avatar->IsReady))
    Helpers::DebugLogWarning("Trying switch to melee");
  // meleeWeapon is an index into newWeapons, set while loading. Index 0 is the unarmed entry, so a
  // usable melee index starts at 1.
  if (CurrentWeponInfo && !CurrentWeponInfo->IsMelee && meleeWeapon >= 1 && playerWeapons) {
    Helpers::DebugLog("Success switching to melee");
    playerWeapons->SetWeapon(meleeWeapon);
  }
}

void PlayerManager::StartCountWeaponUsage() {
  if (countWeaponUsage) return;
  countWeaponUsage = true;
  usageRoutine_ = StartCoroutine(CountWeaponUsage());
}

engine::Routine PlayerManager::CountWeaponUsage() {
  while (countWeaponUsage) {
    const auto started = std::chrono::steady_clock::now();
    co_await engine::WaitForSeconds(5.0f);
    // Nothing is credited while the weapon's record is unknown; the loop goes back to waiting.
    if (!CurrentWeponInfo) continue;
    // Taken after the wait and released at the end of the pass, so the lock is not held while the
    // routine is suspended.
    std::lock_guard lock(recordMutex_);
    for (const auto& weapon : {Weapon1, Weapon2, Melee})
      if (weapon && weapon->ID == CurrentWeponInfo->ID) {
        // The 5 matches the seconds waited above. The weapon in hand at the end of the interval
        // gets all of them, even when it was drawn a moment before.
        weapon->AddUsage(5);
        break;
      }
    Helpers::DebugLogTime(started, "CountWeaponUsage");
  }
}

void PlayerManager::StopCountWeaponUsage() {
  countWeaponUsage = false;
  // Clearing the flag alone would leave the routine in its wait. If counting started again before
  // that wait ended, the old routine would find the flag set and count alongside the new one.
  StopCoroutine(usageRoutine_);
}

engine::Routine PlayerManager::SaveLoadout(std::shared_ptr<UserInfo> record, std::function<void(std::string)> step) {
  // Asks for the manager anew at each test, so the wait ends when the manager has gone instead of
  // following an old pointer.
  const auto saving = [] {
    const PlayerManager* manager = Instance();
    return manager && manager->IsSaving();
  };
  step("last weapon");
  // Weapon 0 is not recorded, so a player saved while unarmed keeps the last real weapon.
  PlayerManager* player = Instance();
  if (player && player->playerWeapons && player->playerWeapons->currentWeapon > 0)
    record->SetLastWeapon(player->playerWeapons->currentWeapon);

  step("ammunition");
  if (player) player->SaveAmmoCoroutine();
  // The pause gives the save that was just started time to begin before its progress is tested;
  // without it the wait could end too early.
  co_await engine::WaitForSeconds(0.3f);
  co_await engine::WaitWhile(saving);

  step("weapon usage");
  // Fetched again because the manager may have been destroyed during the waits.
  player = Instance();
  if (player) {
    // Counting stops before the usage is copied, so no credit is added to the live records after
    // the copy.
    player->StopCountWeaponUsage();
    player->SaveWeaponUsageCoroutine();
  }
  co_await engine::WaitForSeconds(0.3f);
  co_await engine::WaitWhile(saving);
}

void PlayerManager::SaveAmmoCoroutine() {
  // Under the infinite boost the spare count is not written, and the stored number stays as it
  // was.
  if (BoostActive(static_cast<int>(PickupType::INFINITE_AMMO))) return;
  StartCoroutine(SaveAmmoToInventory());
}

engine::Routine PlayerManager::SaveAmmoToInventory() {
  // Each way out of the routine lowers this count again, the early return without a profile
  // included; a missed one would leave SaveLoadout waiting.
  ++savesRunning_;
  const std::shared_ptr<UserInfo> profile = CurrentPlayer;
  if (!profile) {
    --savesRunning_;
    co_return;
  }
  co_await engine::ToWorker();
  const std::optional<ItemList> items = profile->Inventory.AsList();
  for (std::size_t i = 0; i < newWeapons.size(); ++i) {
    // Each pass visits both threads: the weapon object is read on the main thread, and the record
    // is searched for and changed on the worker. Passes that skip may end on either one, so each
    // begins by asking for the main thread.
    co_await engine::ToMain();
    engine::GameObject* object = newWeapons[i].Get();
    const WeaponBehavior* weapon = object ? object->GetComponent<WeaponBehavior>() : nullptr;
    if (!weapon) continue;
    const std::string key = WeaponKey(*object);
    const int spare = weapon->ammo;
    co_await engine::ToWorker();
    const auto record = FindWeaponRecord(items, key);
    // Melee weapons and pistols have no spare count worth storing, as the label shows them as
    // infinite.
    if (!record || record->IsMelee || record->IsPistol) continue;
    // The stored record is changed in one step under the list's lock, so a change made to
    // another field meanwhile is kept.
    std::lock_guard lock(recordMutex_);
    // The lock ends with this pass, before the next switch of threads. It must not last across
    // one, since a mutex has to be released on the thread that locked it.
    profile->Inventory.Change([&](ItemList& list) {
      for (auto& item : list)
        if (auto stored = std::dynamic_pointer_cast<WeaponInfo>(item); stored && stored->ID == record->ID) {
          stored->Ammo = spare;
          return true;
        }
      // Reached when the record has left the inventory since the list was read; nothing is altered
      // then.
      return false;
    });
  }
  co_await engine::ToMain();
  --savesRunning_;
}

void PlayerManager::SaveWeaponUsageCoroutine() { StartCoroutine(SaveWeaponUsage()); }

engine::Routine PlayerManager::SaveWeaponUsage() {
  ++savesRunning_;
  const std::shared_ptr<UserInfo> profile = CurrentPlayer;
  std::vector<std::shared_ptr<WeaponInfo>> weapons;
  {
    // Copies: the usage counter may still add to the live records on the main thread.
    std::lock_guard lock(recordMutex_);
    for (const auto& weapon : {Weapon1, Weapon2, Melee})
      if (weapon) weapons.push_back(std::make_shared<WeaponInfo>(*weapon));
  }
  // The lock above ended with its block, before this switch, and the one below is taken and
  // released on the worker. The copies can be read here without holding back the usage counter.
  co_await engine::ToWorker();
  if (profile) {
    std::lock_guard lock(recordMutex_);
    profile->Inventory.SetUsage(weapons);
  }
  co_await engine::ToMain();
  --savesRunning_;
}

void PlayerManager::SaveHUDOwned() {
  const std::vector<HUDButton*> buttons = engine::FindObjectsOfType<HUDButton>(true);
  if (buttons.empty()) {
    engine::Log::Error("SaveHUDOwned btns is null!");
    return;
  }
  for (HUDButton* button : buttons)
    if (button->slot == HUDSlot::ITEM_PRIMARY || button->slot == HUDSlot::ITEM_SECONDARY) button->SaveOwned();
}

void PlayerManager::Shutdown() {
  // The transform is left out, so the object keeps its place in the scene while its other
  // components stop, this manager among them.
  for (engine::Component* component : gameObject().Components())
    if (component != &transform()) component->SetEnabled(false);
}

void PlayerManager::DisableShadows() {
  engine::Transform* parent = transform().parent();
  // Starts one level up when there is a parent, so renderers beside the player object are covered
  // as well as those below it.
  engine::GameObject& top = parent ? parent->gameObject() : gameObject();
  for (engine::Renderer* renderer : top.GetComponentsInChildren<engine::Renderer>(true)) {
    renderer->castShadows = false;
    renderer->receiveShadows = false;
  }
  for (engine::Transform* child : top.GetComponentsInChildren<engine::Transform>(true))
    if (child->name() == "muzzle_flash") child->SetLocalScale(engine::Vector3(2.0f));
}

engine::Routine PlayerManager::ReturnBleed() {
  co_await engine::WaitForSeconds(0.5f);
  ui::BleedBehavior::BloodAmount = engine::Mathf::Lerp(0.5f, 0.0f, engine::Time::deltaTime() * 0.5f);
}

// ---- Loadout, boosts and explosives ----

void PlayerManager::LoadWeaponsResources() {
  if (!CurrentPlayer) return;
  const std::optional<ItemList> inventory = CurrentPlayer->Inventory.AsList();
  const std::optional<ItemList> customization = CurrentPlayer->Customization.AsList();
  Weapon1 = FirstEquipped<WeaponInfo>(inventory, HUDSlot::WEAPON_FIRST);
  Weapon2 = FirstEquipped<WeaponInfo>(inventory, HUDSlot::WEAPON_SECOND);
  Custom1 = FirstEquipped<CustomizationInfo>(customization, HUDSlot::CUSTOMIZATION_FACE);
  Melee = FirstEquipped<WeaponInfo>(inventory, HUDSlot::MELEE_FIRST);
  GrenadeDmg = PickupValue(inventory, "frag_grenade");
  MineDmg = PickupValue(inventory, "mine");
  Helpers::DebugLogWarning("Mine dmg: " + std::to_string(MineDmg) + " grenade dmg: " + std::to_string(GrenadeDmg));

  newWeapons.clear();
  // Entry 0 belongs to the unarmed object and is kept even when that is null, so real weapons
  // start at 1. Empty slots leave no gap: without a second weapon, the melee weapon is number 2
  // instead of 3.
  newWeapons.emplace_back(Unarmed.Get());
  for (const auto& slot : {Weapon1, Weapon2, Melee}) {
    if (!slot) continue;
    // An id from the save may name only a weapon's template, never another object's.
    if (!WeaponTemplates::Contains(slot->ID)) {
      engine::Log::Warning("LoadWeaponsResources: no weapon template for item id '" + slot->ID + "'; slot left empty");
      continue;
    }
    if (engine::GameObject* object = engine::Instantiate(slot->ID)) newWeapons.emplace_back(object);
  }

  PlayerWeapons* holder = playerWeapons.Get();
  const bool infinite = BoostActive(static_cast<int>(PickupType::INFINITE_AMMO));
  for (const auto& ref : newWeapons) {
    engine::GameObject* object = ref.Get();
    if (!object) continue;
    WeaponBehavior* weapon = object->GetComponent<WeaponBehavior>();
    if (!weapon) continue;
    weapon->muzzleSmokeParticles = MuzzleSmoke;
    weapon->barrelSmokeParticles = BarrellSmoke;
    if (fpsPlayer) weapon->playerObj = &fpsPlayer->gameObject();
    if (holder) weapon->weaponObj = &holder->gameObject();
    weapon->force = 0.0f;
    weapon->weaponDropObj.clear();
    if (holder) object->transform().SetParent(&holder->transform(), false);
    // The clean name is what the record search below, the search for the melee index and
    // LateUpdate compare with item IDs.
    std::string name = object->name();
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    object->SetName(Trim(name));

    const auto record = FindWeaponRecord(inventory, Lower(object->name()));
    if (!record) {
      // The unarmed object is expected to have no record. A weapon without one keeps its
      // template's values and is still initialised below.
      if (object->name() != UNARMED)
        engine::Log::Error("LoadWeaponsResources: requested WeaponInfo not found in inventory. Requuested id: " +
                           object->name());
    } else {
      const std::string& id = record->ID;
      if (record->IsMelee) {
        weapon->range = 2.0f;
      } else if (weapon->range < 1.0f) {
        weapon->range = 100.0f;
        engine::Log::Warning(object->name() + " is not melee and does not have a range set. Setting range to 100");
      }
      // A stored count above the weapon's own maximum is replaced by 180; under the infinite boost
      // it is left alone.
      if (record->Ammo > weapon->maxAmmo && !infinite) {
        record->Ammo = 180;
        engine::Log::Warning("Ammo higher than allowed for weapon " + id);
      }
      Helpers::DebugLog("WeaponUpgrade: " + record->Name + " ammo before " + std::to_string(weapon->ammo) +
                        " wi ammo: " + std::to_string(record->Ammo));
      weapon->ammo = record->Ammo;
      Helpers::DebugLog("WeaponUpgrade: " + record->Name + " ammo after " + std::to_string(weapon->ammo));
      weapon->AmmoBuyAmount = record->AmmoBuyAmount;
      weapon->AmmoBuyPrice = record->AmmoBuyPrice;
      weapon->record = record;
      const int rank = record->CurrentUpgradeRank;
      // Rank 1 is the unimproved weapon. At rank 3 the fire interval falls by 0.003, the reload
      // animation gains 0.06 and the reload time loses 0.06, while a range of 100 grows by 100 * 6
      // / 10 to 160.
      if (rank > 1) {
        const float r = static_cast<float>(rank);
        weapon->fireRate += r * -0.001f;
        weapon->reloadAnimSpeed += r * 0.02f;
        weapon->reloadTime += r * -0.02f;
        if (!record->IsMelee) weapon->range = weapon->range + weapon->range * (r + 3.0f) / 10.0f;
      }
      int damage = static_cast<int>(ItemManager::GetUpgradeValue(record->Damage, record->UpgradeMultiplier, rank));
      // The limit is applied before the boost below, so a boosted weapon can exceed it: 150 may
      // become 195.
      if (damage > 180) {
        damage = 150;
        engine::Log::Warning("weapDmg higher than allowed for weapon " + id);
      }
      weapon->Damage = damage;
      if (BoostActive(static_cast<int>(PickupType::MORE_DAMAGE_20)))
        weapon->Damage = Boosts::GetIncreasedDamage(static_cast<int>(PickupType::MORE_DAMAGE_20), weapon->Damage);
      // Comes after the rank's change, so the floor of 0.09 applies to the final interval: 0.1 at
      // rank 2 is 0.098, less 0.08 is 0.018, raised to 0.09.
      if (BoostActive(static_cast<int>(PickupType::FASTER_FIRE_RATE_30)) && !record->IsMelee)
        weapon->fireRate = Boosts::GetIncreasedFireRate(static_cast<int>(PickupType::FASTER_FIRE_RATE_30), weapon->fireRate);
      if (BoostActive(static_cast<int>(PickupType::FASTER_RELOAD_30)) && !record->IsMelee)
        Boosts::SetIncreasedReload(static_cast<int>(PickupType::FASTER_RELOAD_30), *weapon);
    }
    // Runs once the values above are set, and before the weapon is enabled, so Init sees the
    // upgraded and boosted numbers.
    weapon->Init();
    weapon->SetEnabled(true);
  }

  if (holder) {
    // The holder needs the list before its Init, and SelectLastWeapon checks the saved number
    // against the size of this same list.
    holder->weaponOrder = newWeapons;
    holder->Init();
    engine::Log::Info("Last weapon id: " + std::to_string(CurrentPlayer->LastWeapon));
    SelectLastWeapon();
  }
  if (Melee) {
    const std::string key = Lower(Melee->ID);
    // Searched by name because the melee weapon's position depends on which slots were filled. If
    // its template was not loaded, meleeWeapon keeps its earlier value.
    for (std::size_t i = 0; i < newWeapons.size(); ++i)
      if (newWeapons[i] && Lower(Trim(newWeapons[i]->name())) == key) meleeWeapon = static_cast<int>(i);
  }
  if (holder) holder->SetEnabled(true);
  IsWeaponInitialized = true;
}

void PlayerManager::AddAmmoToAllWeapons() {
  if (BoostActive(static_cast<int>(PickupType::INFINITE_AMMO))) return;
  if (CurrentWeponInfo && CurrentWeponInfo->IsPistol) return;
  const int n = TitleData::GetCachedAsInt("ammo_add");
  if (n <= 0 || newWeapons.empty()) return;
  for (const auto& ref : newWeapons) {
    if (!ref) continue;
    WeaponBehavior* weapon = ref->GetComponent<WeaponBehavior>();
    // A swing delay above zero marks a weapon that is swung, which gets nothing. The limit is
    // tested before adding: a weapon with 49 spare rounds is given the full amount, one with 50
    // none.
    if (weapon && !(weapon->meleeSwingDelay > 0.0f) && weapon->ammo < 50) weapon->AddAmmo(n);
  }
}

bool PlayerManager::CanSpawnNewExplosives(int type) const {
  int count = 0;
  for (const PlacedExplosive* explosive : engine::FindObjectsOfType<PlacedExplosive>())
    if (explosive->ExplosiveKind() == type) ++count;
  Helpers::DebugLog("CanSpawnNewExplosives: total explosives " + std::to_string(count) + " of type " +
                    (type == PlacedExplosive::MINE ? "MINE" : type == PlacedExplosive::GRENADE ? "GRENADE" : "OTHER"));
  return SaveManager::DefaultValues::MAX_EXPLOSIVES_ON_SCREEN.value() >= count;
}

void PlayerManager::ThrowExplosive(int obj) {
  SoundManagerWrapper::PlaySound("grenade_throw", 1.0f);
  if (obj != PlacedExplosive::GRENADE && obj != PlacedExplosive::MINE) return;
  const bool grenade = obj == PlacedExplosive::GRENADE;
  // In a network game the match creates the explosive for every player, this one included, so
  // nothing is created here as well. Without a registered match only the sound is played.
  if (MissionSession::IsNetworkGame()) {
    MatchSession* match = MatchSession::Current();
    const engine::Vector3 at = (fpsPlayer ? fpsPlayer->transform().position() : transform().position()) +
                               engine::Vector3(0.5f, 2.0f, -0.5f);
    if (match) match->SpawnNetworkExplosive(grenade ? "GrenadeNetwork" : "MineNetwork", at);
    return;
  }
  const MissionSession* session = MissionSession::Current();
  const std::string name = session ? (grenade ? session->GrenadeTemplate() : session->MineTemplate()) : std::string();
  // An empty name covers both a missing mission and a scene that sets no template, and the log
  // entry is the same for each.
  if (name.empty() || !engine::Resources::HasTemplate(name)) {
    engine::Log::Error(std::string("ThrowExplosive: no ") + (grenade ? "grenade" : "mine") + " template");
    return;
  }
  // The two kinds appear on opposite sides of the player, 0.9 to the left or right on the x axis
  // and 1.2 up. The offset is in world axes and does not turn with the player.
  const engine::Vector3 at =
      transform().position() + (grenade ? engine::Vector3(-0.9f, 1.2f, 0.0f) : engine::Vector3(0.9f, 1.2f, 0.0f));
  if (engine::GameObject* created = engine::Instantiate(name, at, engine::Identity()))
    created->SendMessage("Init", engine::MessageArg(engine::Vector3(0.0f)), engine::SendMessageOptions::DontRequireReceiver);
}

bool PlayerManager::NeedsMedkit(float amount) const {
  if (!fpsPlayer) return false;
  // True only if the whole amount fits below the maximum: with a maximum of 100 and a kit of 25,
  // 74 needs one and 75 does not.
  return fpsPlayer->hitPoints + amount < fpsPlayer->maximumHitPoints;
}

void PlayerManager::UseMedkit(float amount) {
  if (fpsPlayer) fpsPlayer->HealPlayer(amount);
}

void PlayerManager::DecreaseAmountOwned(const PickupInfo& pi) {
  // One-time purchases and expirable items are not used up by count, so their owned amount is left
  // alone.
  if (pi.IsOneTimePurchase || pi.GetIsExpirable() || !CurrentPlayer) return;
  std::lock_guard lock(recordMutex_);
  CurrentPlayer->UpdateItem(pi.ID, ItemOperation(ItemOperationType::DECREMENT_PICKUP_OWNED, 1));
}
