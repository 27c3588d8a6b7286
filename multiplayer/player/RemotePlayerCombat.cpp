// The combat side of the networked player: hits on a player, deaths, kill credit, the killer's
// score award and the way back into the fight.
#include "multiplayer/player/RemotePlayer.h"

#include "backend/TitleKeys.h"
#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/ItemManager.h"
#include "core/items/WeaponInfo.h"
#include "core/player/PlayerStats.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/settings/PlatformManager.h"
#include "core/text/LocMan.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"
#include "missions/GameManager.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/zombies/BodyParts.h"
#include "missions/zombies/BodyPartType.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/TimerType.h"
#include "multiplayer/player/AvatarAim.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/hud/HUDManager.h"
#include "player/hud/UIDamage.h"
#include "player/hud/UIDamageIndicator.h"
#include "player/input/InputControl.h"
#include "player/input/SmoothMouseLook.h"
#include "player/manager/MissionSession.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponEffects.h"
#include "player/weapons/WeaponRules.h"
#include "store/AchievementManager.h"
#include "store/AchievementRequiredProperty.h"
#include "store/AdsManager.h"
#include "ui/HUDText.h"

#include <cmath>

using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;
using Score = PlayerScoreItem::ScoreItem;

namespace {

// Remote calls arrive in handlers that check the sender, then run the matching method on the
// player whose view the call names. The owning peer applies damage and keeps the last hitter's
// actor and user id, while the other peers show effects. Die splits into an owner path, which
// credits the killer and starts the respawn timer, and a replica path, which drops the avatar.
// When that timer ends, the owner sends Respawn to every peer. Links to flag, feed and spectator
// code go through the shared Hooks table, which the function registered here empties.
const bool registered = engine::GlobalState::Register("RemotePlayerCombatHooks", [] { RemotePlayer::Hooks() = {}; });

// The list is emptied only once it exceeds this size, so it can hold 31 entries; the next hit then
// clears it and leaves one.
constexpr std::size_t kMaxHits = 30;

// The sender the server stamped is the owner of the view the call names.
bool FromViewOwner(const services::rooms::RoomClient& client, const RpcInfo& info) {
  // The zero test comes first so that a call without a sender cannot match a view whose owner is
  // also reported as 0.
  return info.sender != 0 && client.ViewOwner(info.viewId) == info.sender;
}

// Without a room there is no known master, so the answer is false and the call gets refused.
bool FromMaster(const services::rooms::RoomClient& client, const RpcInfo& info) {
  const services::rooms::CurrentRoom* room = client.Room();
  return room && info.sender != 0 && info.sender == room->masterActor;
}

// Players whose ViewID is still 0 are skipped, because callers use the result's view as the
// address of a remote call. An empty id finds nobody, so it can't match a player whose ID has not
// been set.
RemotePlayer* FindByUserId(std::string_view userId) {
  if (userId.empty()) return nullptr;
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>())
    if (player->ID == userId && player->ViewID != 0) return player;
  return nullptr;
}

// The result points into the room's own player list, so use it at once and copy what you need; do
// not keep it across a wait or a change of membership.
const services::rooms::RoomMember* MemberByUserId(std::string_view userId) {
  if (!RoomConnection::HasClient() || userId.empty()) return nullptr;
  const services::rooms::CurrentRoom* room = RoomConnection::Client().Room();
  if (!room) return nullptr;
  for (const services::rooms::RoomMember& member : room->players)
    if (member.userId == userId) return &member;
  return nullptr;
}

PlayerManager* LocalManager() { return PlayerManager::Instance(); }

// The weapon the local player holds now, as its catalogue record.
const WeaponInfo* LocalWeapon() {
  // Null when there is no manager or no weapon is held, so callers have to test the result.
  const PlayerManager* manager = LocalManager();
  return manager ? manager->CurrentWeponInfo.get() : nullptr;
}

// This and the three mode queries below answer false while no GameManager exists, so code that
// depends on a mode is skipped then.
bool IsZombieGame() {
  const GameManager* game = GameManager::Instance();
  return game && game->IsZombieGame();
}

bool IsTeamGame() {
  const GameManager* game = GameManager::Instance();
  return game && game->IsTeamGame();
}

bool IsCaptureGame() {
  const GameManager* game = GameManager::Instance();
  return game && NetworkManager::IsCaptureGame(game->CurrentGameMode);
}

bool GameEnded() {
  const GameManager* game = GameManager::Instance();
  return game && game->IsGameEnded;
}

std::string Refused(std::string_view call, const RpcInfo& info, std::string_view why) {
  return std::string(call) + ": refused a call from actor " + std::to_string(info.sender) + " (" + std::string(why) + ")";
}

// The clip name is taken by value because the routine outlives the call that starts it; a
// reference to the caller's temporary string would dangle after the wait.
engine::Routine PlayAfter(float seconds, std::string clip, engine::Vector3 at) {
  co_await engine::WaitForSeconds(seconds);
  SoundManagerWrapper::PlaySoundAtVector(clip, at, 1.0f);
}

}  // namespace

// One table serves all players and is built on first use. An entry may be empty, and calling an
// empty one would throw, so test each hook before the call as the code below does.
RemotePlayer::CombatHooks& RemotePlayer::Hooks() {
  static CombatHooks hooks;
  return hooks;
}

// View 0 means that no view has been assigned, so it is rejected before the search; otherwise the
// first player not yet networked would match.
RemotePlayer* RemotePlayer::FindByView(std::int32_t viewId) {
  if (viewId == 0) return nullptr;
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>(true))
    if (player->ViewID == viewId) return player;
  return nullptr;
}

namespace {

// Whether a grenade or mine of that actor has gone off here and still lies in the scene: his
// hits then come from its blast, not from the weapon in his hands.
bool ThrewABlast(std::int32_t actor) {
  // Actor 0 is no player, so an explosive without an owner must not count as his.
  if (actor == 0) return false;
  for (const ExplodingObject* explosive : engine::FindObjectsOfType<ExplodingObject>())
    if (explosive->ownerActor == actor && explosive->detonated && explosive->ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE)
      return true;
  return false;
}

}  // namespace

// Each handler looks up the player by view first and silently drops a call for a view that has no
// player here. The sender checks follow, and a refused call is logged without changing anything.
// Some handlers keep a reference to the client, so the client has to outlive its registrations.
void RemotePlayer::RegisterCombatRpcs(services::rooms::RoomClient& client) {
  client.RegisterRpc("GotHitByPlayer", {ValueType::String, ValueType::Int32, ValueType::String},
                     [](const RpcInfo& info, const std::vector<Value>& args) {
                       RemotePlayer* victim = FindByView(info.viewId);
                       if (!victim) return;
                       const std::string& attacker = std::get<std::string>(args[2]);
                       const int damage = std::get<std::int32_t>(args[1]);
                       std::string shooter;
                       // For a barrel kill the shooter's id is extracted from the attacker string;
                       // otherwise the string is itself the id. Either way, shooter is what gets
                       // compared with the sender's user id.
                       const bool barrel = ExplodingObject::IsBarellKill(attacker, shooter);
                       if (!barrel) shooter = attacker;
                       std::optional<int> accepted;
                       // Blast damage above the limit is cut down to it rather than refused.
                       // Damage of zero or less, or a shooter other than the sender, leaves
                       // accepted empty and the hit is refused below.
                       if (barrel || ThrewABlast(info.sender)) {
                         // An explosion carries no weapon: its bound is the biggest blast.
                         if (shooter == info.senderUserId && damage > 0)
                           accepted = std::min(damage, MAX_EXPLOSION_HIT);
                       } else {
                         // The weapon is looked up from what this peer knows the sender to be
                         // holding, not from anything in the call. If the sender has no player
                         // here, weapon is null and AcceptReceivedHit decides with that.
                         const RemotePlayer* from = FindByUserId(info.senderUserId);
                         // The catalogue is held in a local so that a weapon pointer into it stays
                         // valid through the check. With no default inventory, an empty list is
                         // searched.
                         const ItemList catalogue = ItemManager::GetDefaultInventory().value_or(ItemList{});
                         const WeaponInfo* weapon =
                             from ? WeaponRules::FindCatalogueWeapon(from->currentWeapon, catalogue) : nullptr;
                         accepted = WeaponRules::AcceptReceivedHit({shooter, info.senderUserId, damage, weapon});
                       }
                       if (!accepted) {
                         engine::Log::Warning(Refused("GotHitByPlayer", info, "a hit its sender cannot have made: " +
                                                                                   std::to_string(damage) + " from '" +
                                                                                   attacker + "'"));
                         return;
                       }
                       // The full attacker string is passed on, not the extracted shooter, because
                       // GotHitByPlayer parses it again to learn whether a barrel did it.
                       victim->GotHitByPlayer(std::get<std::string>(args[0]), *accepted, attacker);
                     });
  client.RegisterRpc("GotHitByAI", {ValueType::String, ValueType::Float32},
                     [&client](const RpcInfo& info, const std::vector<Value>& args) {
                       RemotePlayer* victim = FindByView(info.viewId);
                       if (!victim) return;
                       const float damage = std::get<float>(args[1]);
                       if (!FromMaster(client, info)) {
                         engine::Log::Warning(Refused("GotHitByAI", info, "only the master's zombies hit"));
                         return;
                       }
                       // The finite test is needed besides the sign test: NaN compares false with
                       // 0, so `damage < 0.0f` alone would let it through to the player's health.
                       if (!std::isfinite(damage) || damage < 0.0f) {
                         engine::Log::Warning(Refused("GotHitByAI", info, "damage " + std::to_string(damage)));
                         return;
                       }
                       victim->GotHitByAI(std::get<std::string>(args[0]), damage);
                     });
  client.RegisterRpc("Die", {}, [&client](const RpcInfo& info, const std::vector<Value>&) {
    RemotePlayer* player = FindByView(info.viewId);
    if (!player) return;
    // Only the owner's word counts, so one peer cannot end another player's life by naming his
    // view.
    if (!FromViewOwner(client, info)) {
      engine::Log::Warning(Refused("Die", info, "only a player's own peer announces its death"));
      return;
    }
    player->Die();
  });
  client.RegisterRpc("Respawn", {}, [&client](const RpcInfo& info, const std::vector<Value>&) {
    RemotePlayer* player = FindByView(info.viewId);
    if (!player) return;
    if (!FromViewOwner(client, info)) {
      engine::Log::Warning(Refused("Respawn", info, "only a player's own peer brings it back"));
      return;
    }
    player->Respawn();
  });
  client.RegisterRpc("IncrementScore", {ValueType::Int32}, [](const RpcInfo& info, const std::vector<Value>& args) {
    RemotePlayer* killer = FindByView(info.viewId);
    // The award belongs on the killer's own peer, where his manager keeps the kills, score and
    // cash.
    if (!killer || !killer->IsMine) return;
    const int type = std::get<std::int32_t>(args[0]);
    // Only a victim that has just died credits its killer, once per kind and death.
    RemotePlayer* victim = FindByUserId(info.senderUserId);
    // This test also protects the shift below: only these two enum values get that far, so a
    // negative or huge type from the network never becomes a shift count.
    const bool kind = type == static_cast<int>(Score::ENEMY_KILL) || type == static_cast<int>(Score::BARRELL_KILL);
    if (!victim || victim == killer || !victim->IsDead || !kind) {
      engine::Log::Warning(Refused("IncrementScore", info, "no death of the sender to credit"));
      return;
    }
    // Each kind has its own bit. A barrel death may therefore credit ENEMY_KILL and BARRELL_KILL
    // once each, while a second ENEMY_KILL for the same death is refused. Respawn clears the bits
    // for the next life.
    const unsigned bit = 1u << static_cast<unsigned>(type);
    if (victim->creditsGiven_ & bit) {
      engine::Log::Warning(Refused("IncrementScore", info, "this death was credited already"));
      return;
    }
    victim->creditsGiven_ |= bit;
    killer->IncrementScore(type);
  });
}

// Sent to all peers because each has its own part: the victim's owner takes the damage and the
// others draw the impact. Without a view or a client there is nobody to address, and the hit is
// dropped.
void RemotePlayer::SendGotHitByPlayer(const std::string& colliderName, int damage, const std::string& attacker) const {
  if (ViewID == 0 || !RoomConnection::HasClient()) return;
  RoomConnection::Client().Rpc(ViewID, "GotHitByPlayer", RpcTarget::All, {colliderName, static_cast<std::int32_t>(damage), attacker});
}

// Compares the name of the collider that was hit with the name of the head part's object. A dead
// or unready player never counts as a headshot.
bool RemotePlayer::IsHeadshot(std::string_view colliderName) const {
  if (!IsReady || IsDead || !bodyParts) return false;
  const engine::Transform* head = bodyParts->GetBodyPart(BodyPartType::HEAD);
  return head && head->gameObject().name() == colliderName;
}

// On a replica this only shows the flesh effect at the named body part and leaves health alone. On
// the owner it records who hit, shows the direction and applies the damage.
void RemotePlayer::GotHitByPlayer(const std::string& colliderName, int damage, const std::string& attacker) {
  if (!IsReady) return;
  if (!IsMine) {
    if (colliderName.empty() || !PlayerAvatar) return;
    // The direct lookup is tried first; only if it fails are all descendants compared by name, and
    // the last one that matches is used.
    engine::Transform* part = PlayerAvatar->transform().Find(colliderName);
    if (!part) {
      for (engine::Transform* child : PlayerAvatar->GetComponentsInChildren<engine::Transform>(true))
        if (child->gameObject().name() == colliderName) part = child;
    }
    const NetworkManager* network = NetworkManager::Instance();
    WeaponEffects* effects = network ? network->weapEffects.Get() : nullptr;
    if (part && effects)
      if (engine::GameObject* flesh = effects->Impact("fleshImpact")) effects->ShowParticle(*flesh, part->position(), 1.2f);
    return;
  }
  // A hit that arrives after death must not replace the recorded killer or damage the body again.
  if (IsDead) return;
  if (hits.size() > kMaxHits) hits.clear();
  hits.push_back(attacker);
  std::string attackerId;
  // Overwritten by each hit, so at death it describes the last one. OwnerDeath uses it to add the
  // barrel credit and to choose the name in the feed.
  isLastBarell = ExplodingObject::IsBarellKill(attacker, attackerId);
  if (!isLastBarell) attackerId = attacker;
  FPSPlayer* body = LocalManager() ? LocalManager()->fpsPlayer.Get() : nullptr;
  // Clearing the zombie id goes together with the damage, since a player's hit is now the latest
  // one.
  const auto apply = [&] {
    lastHitAIID.clear();
    if (body) body->ApplyDamage(static_cast<float>(damage));
  };
  // The room is searched only when the hitter changes; repeated hits by the same player keep the
  // stored actor and id. If the id belongs to no room member and nobody was recorded before, the
  // damage is applied at once, without indicator or sound.
  if (lastHitPlayer == 0 || lastHitPlayerId != attackerId) {
    if (const services::rooms::RoomMember* member = MemberByUserId(attackerId)) {
      lastHitPlayer = member->actor;
      lastHitPlayerId = member->userId;
    } else if (lastHitPlayer == 0) {
      apply();
      return;
    }
  }
  if (const RemotePlayer* from = FindByUserId(attackerId)) UIDamage::Show(IndicatorType::DAMAGE, from->transform().position());
  // Both ends of the range follow the time scale: at 0.5 the value is drawn between 0.48 and 0.5.
  const float scale = engine::Time::timeScale();
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::FLESH_BULLET_IMPACT, 0.9f, engine::Random::Range(0.96f * scale, scale));
  apply();
}

// Runs on the owner only; replicas return at once. It clears the last player hit, so a death after
// a zombie's blow is not credited to someone who shot earlier.
void RemotePlayer::GotHitByAI(const std::string& zombieId, float damage) {
  if (!IsMine || !IsReady || IsDead) return;
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::PUNCH_HARD, 1.0f);
  if (PlayerManager* manager = LocalManager())
    if (FPSPlayer* body = manager->fpsPlayer.Get()) body->ApplyDamage(damage);
  lastHitAIID = zombieId;
  lastHitPlayer = 0;
  lastHitPlayerId.clear();
  if (Hooks().zombiePosition)
    if (const auto at = Hooks().zombiePosition(zombieId)) UIDamage::Show(IndicatorType::DAMAGE, *at);
}

// Runs on every peer that accepts the call. The IsDead test makes a repeated Die harmless: the
// death is counted once and one set of routines is started. Both colliders go off on all peers,
// and Respawn turns them on again.
void RemotePlayer::Die() {
  if (!MissionSession::IsNetworkGame()) return;
  IsReady = false;
  if (IsDead) return;
  IsDead = true;
  if (bodyCollider) bodyCollider->SetEnabled(false);
  if (fleshCollider) fleshCollider->SetEnabled(false);
  if (IsMine) {
    OwnerDeath();
  } else {
    ReplicaDeath();
  }
  StartCoroutine(MoveToSpawnPoint());
}

// Order matters here. The weapon is remembered before it is put away, the killer is resolved while
// the last-hit fields are still set, and those fields are cleared before the respawn timer starts.
void RemotePlayer::OwnerDeath() {
  NetworkManager* network = NetworkManager::Instance();
  services::rooms::RoomClient* client = RoomConnection::HasClient() ? &RoomConnection::Client() : nullptr;
  if (client && !client->IsMasterClient()) StartCoroutine(EndOfDeathAd());
  if (IsCaptureGame() && Hooks().dropCarriedFlag) Hooks().dropCarriedFlag(*this);

  PlayerManager* manager = LocalManager();
  FPSPlayer* body = manager ? manager->fpsPlayer.Get() : nullptr;
  // Only a life that ran out is a kill; the free team switch also ends a life, but nobody won it.
  const bool killed = body && body->hitPoints < 1.0f;
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseMovement(true);
  if (body && body->InputComponent) body->InputComponent->CancelInput();
  if (manager) {
    // SelectNoWeapon comes after this, because the current weapon has to be read while it is still
    // selected.
    if (PlayerWeapons* weapons = manager->GetPlayerWeapons()) manager->LastWeapon = weapons->currentWeapon;
    manager->SelectNoWeapon();
    // The manager's count leads and this player's Deaths copies it; without a manager the player
    // counts for himself.
    ++manager->Deaths;
    Deaths = manager->Deaths;
  } else {
    ++Deaths;
  }

  // Used to tell a kill by someone else from a death by one's own hand, which gives no credit and
  // is fed with the victim's name on both sides.
  const std::string localId = client ? client->UserId() : ID;
  CombatHooks& hooks = Hooks();
  if (lastHitPlayer != 0 && lastHitPlayerId != localId) {
    RemotePlayer* killer = FindByUserId(lastHitPlayerId);
    const services::rooms::RoomMember* member = MemberByUserId(lastHitPlayerId);
    const std::string killerName = member ? member->nickname : (killer ? killer->NickName : lastHitPlayerId);
    // Credit needs a killer present in the scene, a life that really ran out and a live client.
    // The feed lines below need none of these, so a killer who has left is still named. With 0.4
    // hit points left, killed is true; with 60 left after a team switch it is false.
    if (killer && killed && client) {
      client->Rpc(killer->ViewID, "IncrementScore", RpcTarget::Player, {static_cast<std::int32_t>(Score::ENEMY_KILL)},
                  lastHitPlayer);
      if (isLastBarell)
        client->Rpc(killer->ViewID, "IncrementScore", RpcTarget::Player,
                    {static_cast<std::int32_t>(Score::BARRELL_KILL)}, lastHitPlayer);
    }
    isLastBarell = false;
    if (IsTeamGame()) {
      if (hooks.addKilledByTeam) hooks.addKilledByTeam(curTeam, NickName, killer ? killer->curTeam : 0, killerName);
    } else if (hooks.addKilledBy) {
      hooks.addKilledBy(NickName, killerName, false);
    }
    if (hooks.spectatePlayer) hooks.spectatePlayer(killer);
  } else if (lastHitPlayer != 0) {
    if (hooks.addKilledBy) hooks.addKilledBy(NickName, NickName, false);
    if (hooks.spectatePlayer) hooks.spectatePlayer(nullptr);
  } else {
    // No player is recorded here, so the cause is a zombie if the mode has them and the last hit
    // was not a barrel; in other cases the barrel text is used.
    const std::string by = IsZombieGame() && !isLastBarell ? LocMan::Get("UI_A_ZOMBIE") : LocMan::Get("UI_BARRELL");
    if (hooks.addKilledBy) hooks.addKilledBy(NickName, by, true);
    if (hooks.spectatePlayer) hooks.spectatePlayer(nullptr);
  }
  // Cleared so that the next life starts without a killer; otherwise a later death by zombie would
  // be credited to this one.
  lastHitPlayer = 0;
  lastHitPlayerId.clear();
  if (!network) return;
  // Removed before added: the player's set-up subscribes the same handler under the same owner.
  if (NetworkTimer* timer = network->GetRespawnTimer()) {
    // The handler holds a Ref rather than a bare pointer, so a timer that ends after this player
    // is gone does nothing.
    const engine::Ref<RemotePlayer> self(this);
    timer->OnNetworkTimerFinished.Remove(this);
    timer->OnNetworkTimerFinished.Add(this, [self](TimerType type) {
      if (RemotePlayer* player = self.Get()) player->RespawnEvent(type);
    });
  }
  network->StartTimer(TimerType::RESPAWN);
}

// The position is copied first, so the delayed fall sound still plays where he died even if the
// player has been moved meanwhile.
void RemotePlayer::ReplicaDeath() {
  if (IsCaptureGame() && Hooks().hideCarriedFlag) Hooks().hideCarriedFlag(*this);
  const engine::Vector3 at = transform().position();
  SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::DEAD, at, 1.0f);
  StartCoroutine(PlayAfter(0.5f, std::string(SoundManagerWrapper::BODYFALL), at));
  SetAvatarAlive(false);
  StartCoroutine(HideAvatarLater());
}

// Used both ways, by ReplicaDeath with false and by Respawn with true. Gravity and kinematic are
// set as a pair: alive gives gravity on and kinematic off, dead the reverse.
void RemotePlayer::SetAvatarAlive(bool alive) {
  if (AvatarAim* aiming = aim.Get()) aiming->SetEnabled(alive);
  if (engine::Component* reach = ik.Get()) reach->SetEnabled(alive);
  if (engine::Animator* animator = GetComponentInChildren<engine::Animator>(true)) animator->SetEnabled(alive);
  if (engine::CapsuleCollider* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(alive);
  if (engine::Rigidbody* rigid = GetComponent<engine::Rigidbody>()) {
    rigid->SetUseGravity(alive);
    rigid->SetIsKinematic(!alive);
  }
  if (bodyParts) bodyParts->TurnPlayerRagdoll(alive);
}

engine::Routine RemotePlayer::HideAvatarLater() {
  co_await engine::WaitForSeconds(3.0f);
  // IsDead is tested again because a respawn may come within the three seconds, and the revived
  // avatar must not be hidden.
  if (IsDead && PlayerAvatar) PlayerAvatar->SetActive(false);
}

// Started by Die for owner and replica alike. The manager is fetched after the wait because it may
// not outlast the delay.
engine::Routine RemotePlayer::MoveToSpawnPoint() {
  co_await engine::WaitForSeconds(RESPAWN_REPOSITION_DELAY);
  NetworkManager* network = NetworkManager::Instance();
  if (!network) co_return;
  const NetworkManager::Placement placement = network->GetPlayerSpawnPoint();
  if (engine::GameObject* audio = engine::GameObject::Find("AudioManager")) audio->transform().SetPosition(placement.position);
  // The height is fixed: a spawn point at (10, 1, -3) puts the player at (10, 4, -3).
  transform().SetPosition({placement.position.x, 4.0f, placement.position.z});
}

engine::Routine RemotePlayer::EndOfDeathAd() {
  co_await engine::WaitForSeconds(2.0f);
  const std::string key(SaveManager::SaveSettings::START_AD_SHOWN_VANTOR);
  if (AdsManager::ShouldShowAd(key, static_cast<int>(TitleKeys::AdTime), false) && Hooks().showAdGame) Hooks().showAdGame();
}

void RemotePlayer::IncrementScore(int scoreType) {
  if (!IsMine) return;
  CoroutinePlayerScores(static_cast<Score>(scoreType));
  // An extra award on top of the credited kind: ENEMY_KILL with a melee weapon in hand starts two
  // score routines.
  if (const WeaponInfo* weapon = LocalWeapon(); weapon && weapon->IsMelee) CoroutinePlayerScores(Score::MELEE_KILL);
}

void RemotePlayer::CoroutinePlayerScores(Score type) { StartCoroutine(PlayerScores(type)); }

// Kills and achievements are counted before the table lookup, so a missing score entry loses the
// reward but not the kill. Cash is shown first and XP a tenth of a second later; both are booked
// only after that wait.
engine::Routine RemotePlayer::PlayerScores(Score type) {
  const WeaponInfo* weapon = LocalWeapon();
  // These two guards keep the award in line with the weapon in hand: no melee bonus with a gun and
  // no headshot with a melee weapon. With no weapon known, both pass.
  if (type == Score::MELEE_KILL && weapon && !weapon->IsMelee) co_return;
  if (type == Score::HEADSHOT && weapon && weapon->IsMelee) co_return;
  PlayerManager* manager = LocalManager();
  if (type == Score::ENEMY_KILL) {
    CalculateAchievements(Achievements::AchievementRequiredProperty::KILL_ENEMIES);
    if (manager) ++manager->PlayerKills;
  } else if (type == Score::HEADSHOT) {
    CalculateAchievements(Achievements::AchievementRequiredProperty::HEADSHOTS);
  }
  const std::optional<PlayerScoreItem> item = PlayerScoreItem::GetScoreItemByType(type);
  if (!item) {
    engine::Log::Warning("CoroutinePlayerScores: the score table has no entry of type " +
                         std::to_string(static_cast<int>(type)));
    co_return;
  }
  const auto titles = PlayerScoreItem::SCORE_TITLE_LOCALE();
  const auto key = titles.find(type);
  const std::string title = key != titles.end() ? LocMan::Get(key->second) : std::string();
  ui::HUDText* text = ScoreText();
  if (text) {
    text->fontSize = 30;
    text->iconName = "cash";
    text->iconSize = {80, 80};
    text->iconOffset = 8;
    text->Add("$" + std::to_string(item->CashReward.value()) + " " + title, SaveManager::Colors::COLOR_GREEN, 1.0f);
  }
  co_await engine::WaitForSeconds(0.1f);
  // Text and manager are fetched again, because pointers taken before the wait may no longer be
  // valid.
  if ((text = ScoreText())) {
    text->iconName = "star";
    text->Add(std::to_string(item->ScoreXP.value()) + " " + title, SaveManager::Colors::COLOR_XP, 2.0f);
  }
  if ((manager = LocalManager())) {
    manager->IncreasePlayerScore(*item);
    manager->AddCurrentCash(item->CashReward.value());
  }
}

// Made on first need and then reused through enemyHudText. It is a child of the player, three
// units up, so it follows him. The result is null when the HUD names no template, and callers have
// to allow for that.
ui::HUDText* RemotePlayer::ScoreText() {
  if (ui::HUDText* text = enemyHudText.Get()) return text;
  const HUDManager* hud = HUDManager::Instance();
  const std::string name = hud && !hud->FloatingTextTemplate.empty() ? hud->FloatingTextTemplate : std::string();
  engine::GameObject* made = name.empty() ? nullptr : engine::Instantiate(name, &transform());
  if (!made) return nullptr;
  made->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
  ui::HUDText* text = made->GetComponentInChildren<ui::HUDText>(true);
  if (!text) text = &made->AddComponent<ui::HUDText>();
  text->fontSize = 30;
  text->iconName = "revive";
  text->iconSize = {60, 60};
  text->iconOffset = 8;
  enemyHudText = text;
  return text;
}

void RemotePlayer::CalculateAchievements(Achievements::AchievementRequiredProperty property) {
  PlayerManager* manager = LocalManager();
  const GameManager* game = GameManager::Instance();
  if (!manager || !manager->CurrentPlayer || !manager->CurrentPlayer->AchievementMan || !game) return;
  Achievements::AchievementManager& achievements = *manager->CurrentPlayer->AchievementMan;
  achievements.IncrementProgress(game->CurrentGameType(), property, 1);
  // This property depends on the weapon as well, so it gets a second progress call with the weapon
  // held now.
  if (property == Achievements::AchievementRequiredProperty::HEADSHOT_USING_WEAPON)
    achievements.IncrementProgress(property, LocalWeapon());
}

void RemotePlayer::CalculateTotals(const std::string& statistic) {
  PlayerManager* manager = LocalManager();
  const GameManager* game = GameManager::Instance();
  if (!manager || !manager->CurrentPlayer || !manager->CurrentPlayer->Totals || !game) return;
  manager->CurrentPlayer->Totals->IncreaseStatInt(game->CurrentGameType(), statistic, 1);
}

void RemotePlayer::RespawnEvent(TimerType type) {
  // The handler receives the type of whichever timer ended, so anything other than RESPAWN is
  // ignored.
  if (type != TimerType::RESPAWN) return;
  if (Hooks().hidePopupLabel) Hooks().hidePopupLabel();
  if (ViewID == 0 || !RoomConnection::HasClient()) return;
  RoomConnection::Client().Rpc(ViewID, "Respawn", RpcTarget::All, {});
}

// Reached through the remote call on every peer, the owner's included. Replicas get their avatar
// back and stop there; the rest restores the local player's view, weapon and controls.
void RemotePlayer::Respawn() {
  IsDead = false;
  // Opens the credits for the next death; without this, later kills of this player would be
  // refused as already credited.
  creditsGiven_ = 0;
  if (bodyCollider) bodyCollider->SetEnabled(true);
  if (fleshCollider) fleshCollider->SetEnabled(true);
  if (!IsMine) {
    if (PlayerAvatar) PlayerAvatar->SetActive(true);
    SetAvatarAlive(true);
    StartCoroutine(SettleRespawnedReplica());
    return;
  }
  // After the match has ended the owner's controls stay paused, because the return comes before
  // PauseMovement(false).
  if (GameEnded()) return;
  hits.clear();
  engine::Time::SetTimeScale(1.0f);
  if (PlayerManager* manager = LocalManager()) manager->Reset();
  NetworkManager* network = NetworkManager::Instance();
  if (network) network->StartCoroutine(network->SelectWeapon());
  PlayerManager* manager = LocalManager();
  FPSPlayer* body = manager ? manager->fpsPlayer.Get() : nullptr;
  if (body) {
    if (engine::Rigidbody* rigid = body->GetComponent<engine::Rigidbody>()) rigid->SetFreezeRotation(true);
    if (SmoothMouseLook* look = body->MouseLookComponent.Get()) look->SetEnabled(true);
    body->SetCrosshairActive(true);
  }
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseMovement(false);
  if (body && body->InputComponent) {
    // Movement is given back while fire stays frozen as the GET_READY countdown starts.
    body->InputComponent->FreezeControls = false;
    body->InputComponent->FreezeFire = true;
  }
  if (network) network->StartTimer(TimerType::GET_READY);
  if (Hooks().stopSpectating) Hooks().stopSpectating();
}

// SetAvatarAlive(true) leaves the body under physics, so it can settle for two seconds. It is then
// made kinematic without gravity, and its weapon is asked for. If he died again meanwhile, nothing
// is touched.
engine::Routine RemotePlayer::SettleRespawnedReplica() {
  co_await engine::WaitForSeconds(2.0f);
  if (IsDead) co_return;
  if (engine::Rigidbody* rigid = GetComponent<engine::Rigidbody>()) {
    rigid->SetUseGravity(false);
    rigid->SetIsKinematic(true);
  }
  SendRequestCurrentWeapon();
}
