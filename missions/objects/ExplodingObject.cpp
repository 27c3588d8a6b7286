/*
 * Runs a mine, grenade or shootable barrel from its throw or first shot to its removal. Init
 * resets the state and launches the thrown kinds; then a grenade goes off by timer, a mine by the
 * scan in LateUpdate, and a barrel when DamageBeczka brings its health to zero. These paths meet
 * in Detonate, where `detonated` lets one blast through and the damage goes to DamageInRadius in
 * solo play or NetworkBlast in a match. In a match, calls that change the object go out through
 * Send and come in through ReceiveRpc.
 */
#include "missions/objects/ExplodingObject.h"

#include "backend/TitleKeys.h"
#include "core/SoundManagerWrapper.h"
#include "core/SpawnPoolWrapper.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "missions/zombies/AIZombie.h"
#include "missions/zombies/BodyDamage.h"
#include "missions/zombies/BodyParts.h"
#include "missions/MissionHooks.h"
#include "player/hud/HUDManager.h"
#include "player/manager/MatchSession.h"
#include "player/manager/MissionSession.h"
#include "player/manager/NetworkedAvatar.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/WeaponRules.h"
#include "ui/UIFollowTarget.h"
#include "ui/UIProgressBar.h"
#include "ui/UITools.h"

#include <algorithm>
#include <set>

namespace {
MissionHooks& Hooks() { return MissionHooks::Current(); }

std::string_view KindName(ExplosionObjectType type) {
  switch (type) {
    case ExplosionObjectType::MINE: return "MINE";
    case ExplosionObjectType::GRENADE: return "GRENADE";
    case ExplosionObjectType::SHOOT_AND_EXPLODE: return "SHOOT_AND_EXPLODE";
  }
  // Reached only by a value outside the enum; the log line in Detonate then shows no name.
  return "";
}
}  // namespace

const engine::MessageTable* ExplodingObject::Messages() const {
  // Detonate and Destroy are also the names this file passes to Invoke, so the spellings have to
  // agree.
  static const auto table = engine::MessageTable::Of<ExplodingObject>({
      {"Detonate", &ExplodingObject::Detonate},
      {"Destroy", &ExplodingObject::Destroy},
      {"ExplodeGrenade", &ExplodingObject::ExplodeGrenade},
      {"Init", &ExplodingObject::Init},
  });
  return &table;
}

void ExplodingObject::Awake() {
  if (MaxHealth != TitleKeys::CachedBarrelHP) {
    // A cached barrel health below 1 counts as not set: 0 gives 200, while 350 gives 350. Health
    // follows the new maximum, so the object starts full.
    MaxHealth = TitleKeys::CachedBarrelHP < 1 ? 200.0f : TitleKeys::CachedBarrelHP;
    Health = MaxHealth;
  }
}

void ExplodingObject::Send(std::string_view rpc, const std::vector<std::any>& args, bool buffered) const {
  MissionHooks& hooks = Hooks();
  // In solo play nothing is sent, so callers that need the effect there have to call the method
  // directly.
  if (!hooks.NetworkGame() || !hooks.sendRpc) return;
  hooks.sendRpc(viewName, rpc, args, buffered);
}

// Can run more than once on a barrel: ApplyDamage calls it for solo shots and Detonate calls it
// before the blast. It clears `detonated`, so a caller must check that flag first.
void ExplodingObject::Init(const engine::Vector3&) {
  myTransf = &transform();
  MissionHooks& throwHooks = Hooks();
  if (ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE && !damageTaken_ && throwHooks.thrownExplosiveDamage) {
    // The kit's damage is taken once, and damageTaken_ keeps a later Init from replacing it. A kit
    // value of 0 or less leaves Damage as it was.
    if (const int kit = throwHooks.thrownExplosiveDamage(ObjectType == ExplosionObjectType::MINE); kit > 0) Damage = kit;
    damageTaken_ = true;
  }
  if (ObjectType != ExplosionObjectType::GRENADE) transform().SetLocalRotation(engine::Euler(-90.0f, 0.0f, 0.0f));
  MissionHooks& hooks = Hooks();
  // This starts the grenade's fuse. In a match the timer is not started here but when the call
  // arrives in ReceiveRpc.
  if (ObjectType == ExplosionObjectType::GRENADE) {
    if (hooks.NetworkGame())
      Send("ExplodeGrenade", {}, false);
    else
      ExplodeGrenade();
  }
  if (!col) col = GetComponent<engine::Collider>();
  if (ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE) {
    rigid = GetComponent<engine::Rigidbody>();
    part = GetComponentInChildren<engine::ParticleSystem>(true);
    if (part) part->Stop();
  }
  if (col) col->SetEnabled(true);
  detonated = triggered = lockList = false;
  // A barrel is not thrown, so its preparation ends here.
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE) return;
  const float c = ObjectType == ExplosionObjectType::GRENADE ? THROW_GRENADE : THROW_MINE;
  // Without a given direction the object flies along its own forward axis, which for a mine is
  // read after the turn made above.
  if (engine::SqrMagnitude(sprayDir) == 0.0f) sprayDir = transform().forward();
  if (rigid) {
    rigid->SetUseGravity(true);
    rigid->SetIsKinematic(false);
    // Motion left from before is cleared, so that it does not add to the throw.
    rigid->SetVelocity(engine::Vec3::Zero);
    rigid->SetAngularVelocity(engine::Vec3::Zero);
    // VelocityChange ignores mass while Impulse is divided by it. With a sprayDir of length 1 and
    // a body of mass 2, a grenade starts at speed 10 in a match and at 5 in solo play.
    rigid->AddForce(sprayDir * c, hooks.NetworkGame() ? engine::ForceMode::VelocityChange : engine::ForceMode::Impulse);
  }
  if (part) part->Play();
  if (ObjectType == ExplosionObjectType::MINE) StartCoroutine(SetInit());
}

// Arms a mine one second after its throw. LateUpdate does not scan before `init` is true, so
// whatever stands near the mine during that second does not set it off.
engine::Routine ExplodingObject::SetInit() {
  co_await engine::WaitForSeconds(1.0f);
  init = true;
}

void ExplodingObject::ExplodeGrenade() { Invoke("Detonate", DetonateDelay); }

// Proximity fuse of a mine: once armed, it scans its radius every frame until a target qualifies.
// After that `triggered` holds back further scans while the detonation is pending.
void ExplodingObject::LateUpdate() {
  if (ObjectType != ExplosionObjectType::MINE) return;
  MissionHooks& hooks = Hooks();
  if (!init || detonated || triggered) return;
  if (hooks.NetworkGame() ? hooks.GameEnded() : hooks.Paused() || hooks.PlayerDead()) return;
  if (hooks.NetworkGame()) {
    // Only the owner's "Detonate" counts with the other peers, so only the owner looks.
    const MatchSession* match = MatchSession::Current();
    if (!match || !match->IsNetworkInitialized() || !OwnedHere()) return;
  }
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(transform().position(), TriggerRadius, blastMask, engine::QueryTriggerInteraction::Collide)) {
    if (hooks.NetworkGame()) {
      if (!TriggersInMatch(*c)) continue;
      NetworkDetonate();
    } else {
      // In solo play only a body part of a living zombie sets the mine off; other colliders are
      // passed over.
      BodyDamage* receiver = c->GetComponent<BodyDamage>();
      if (!receiver || !receiver->Parent || receiver->Parent->IsDead) continue;
      Invoke("Detonate", DetonateDelay);
      triggered = true;
    }
    // Both branches set the flag once a target is accepted, and one target is enough.
    if (triggered) break;
  }
}

// Decides whether a collider may set off a mine in a match. A zombie's body part counts only in a
// zombie game and while the zombie lives; other colliders must belong to a live player whom the
// match rules let this mine hurt.
bool ExplodingObject::TriggersInMatch(const engine::Collider& collider) const {
  if (const BodyDamage* part = collider.GetComponent<BodyDamage>()) {
    const AIZombie* zombie = part->Parent.Get();
    const MissionSession* session = MissionSession::Current();
    return zombie && !zombie->IsDead && session && session->IsZombieGame();
  }
  const WeaponHitReceiver* player = collider.gameObject().GetComponent<WeaponHitReceiver>();
  return player && player->WeaponHitKind() == WeaponHitReceiver::Kind::PlayerPart && player->IsLiveTarget() &&
         MayHurtPlayer(*player);
}

bool ExplodingObject::MayHurtPlayer(const WeaponHitReceiver& player) const {
  const MissionSession* session = MissionSession::Current();
  const MatchSession* match = MatchSession::Current();
  const bool teamGame = session && session->IsTeamGame();
  const bool deathmatch = match && match->IsDeathmatch();
  // A barrel hurts every team; a mine or grenade only its owner's enemies. Its owner is the
  // local player wherever this is asked.
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE) return teamGame || deathmatch;
  // The owner's team comes from the local avatar, and is 0 when there is no manager or avatar.
  const PlayerManager* manager = PlayerManager::Instance();
  const NetworkedAvatar* owner = manager ? manager->LocalAvatar() : nullptr;
  const int ownerTeam = owner ? owner->curTeam : 0;
  return WeaponRules::CanHitPlayer(teamGame, deathmatch, ownerTeam, player.TargetTeam(), true) ==
         WeaponRules::PlayerHit::Allowed;
}

bool ExplodingObject::OwnedHere() const {
  const MissionHooks& hooks = Hooks();
  const int local = hooks.localActor ? hooks.localActor() : 0;
  // Actor 0 means that no local actor is known. It is refused first, because a missing master also
  // gives 0 below and the two would compare equal.
  if (local == 0) return false;
  // An object without an owner belongs to the master: with ownerActor 0 and master 1, actor 1 gets
  // true and actor 2 gets false.
  const int owner = ownerActor != 0 ? ownerActor : hooks.masterActor ? hooks.masterActor() : 0;
  return owner == local;
}

void ExplodingObject::NetworkDetonate() {
  // `triggered` stops a second send while the first is on its way. Detonate itself tests only
  // `detonated`, so the call still takes effect when it arrives.
  if (detonated || triggered) return;
  Send("Detonate", {}, true);
  triggered = true;
}

void ExplodingObject::ApplyDamage(std::string_view userId, float damage) {
  // The `detonated` test has to come before Init, which clears the flag and would make a spent
  // barrel live again.
  if (ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE || detonated) return;
  if (!Hooks().NetworkGame()) {
    Init(engine::Vec3::Zero);
    DamageBeczka({}, damage);
    return;
  }
  // ReceiveRpc reads these with any_cast, which converts nothing, so they must stay a std::string
  // followed by a float.
  Send("DamageBeczka", {std::string(userId), damage}, true);
}

void ExplodingObject::DamageBeczka(std::string_view userId, float damage) {
  if (detonated) return;
  InitHealthBar();
  // The hit is tested at full strength but subtracted at half. From 200 health, a hit of 60 leaves
  // 170, while a hit of 200 empties the barrel at once.
  if (Health - damage > 0)
    Health -= damage * 0.5f;
  else
    Health = 0;
  if (Health <= 0) {
    // Stored before Detonate, because NetworkBlast uses the shooter to choose the peer that
    // reports the damage.
    userWhoShoot = std::string(userId);
    Detonate();
  }
  // The maximum is checked because it divides: 170 of 200 fills the bar to 0.85.
  if (healthBar && MaxHealth > 0) {
    healthBar->SetValue(Health / MaxHealth);
    SetHealthBarEnabled(true);
    StartCoroutine(HideHealthBar());
  }
}

// Builds the bar at the first damage and keeps it for later hits. If the HUD, its template or the
// new object is missing, healthBar stays null and the callers go on without a bar.
void ExplodingObject::InitHealthBar() {
  if (healthBar) return;
  if (!pivot) pivot = transform().Find("Pivot");
  // A bar object that turned out to hold no progress bar is not created a second time.
  if (childHpBar) return;
  HUDManager* hud = HUDManager::Instance();
  if (!hud || hud->HealthBar.empty()) return;
  engine::GameObject* bar = ui::UITools::AddChild(hud->gameObject(), hud->HealthBar);
  if (!bar) return;
  childHpBar = bar;
  healthBar = bar->GetComponentInChildren<ui::UIProgressBar>(true);
  ui::UIFollowTarget* follow = bar->GetComponent<ui::UIFollowTarget>();
  if (!follow) follow = &bar->AddComponent<ui::UIFollowTarget>();
  follow->target = pivot.Get() ? pivot.Get() : &transform();
  // Stays hidden until DamageBeczka has a value to show.
  bar->SetActive(false);
}

void ExplodingObject::SetHealthBarEnabled(bool on) {
  // The bar's own object is switched: its parent is the whole HUD.
  if (healthBar && childHpBar) childHpBar->SetActive(on);
}

engine::Routine ExplodingObject::HideHealthBar() {
  co_await engine::WaitForSeconds(2.0f);
  SetHealthBarEnabled(false);
}

void ExplodingObject::Detonate() {
  MissionHooks& hooks = Hooks();
  if (detonated) return;
  // A match that is over, or in solo play a pause or a dead player, drops the call instead of
  // postponing it.
  if (hooks.NetworkGame() ? hooks.GameEnded() : hooks.Paused() || hooks.PlayerDead()) return;
  // A barrel is prepared first: its preparation clears the flag that guards this call.
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE) Init(engine::Vec3::Zero);
  detonated = true;
  if (part) part->Stop();
  engine::Vector3 at = transform().position();
  // Only the effect is raised by two units; the sound below plays at the object's own position.
  at.y += 2.0f;
  SpawnPoolWrapper::SpawnParticle(SpawnPoolWrapper::PARTICLES, SpawnPoolWrapper::PREFAB_EXPLOSION, at);
  SoundManagerWrapper::PlaySoundAtVector(
      ObjectType == ExplosionObjectType::GRENADE ? SoundManagerWrapper::BIG_EXPLODE : SoundManagerWrapper::METAL_EXPLODE,
      transform().position(), 1.0f);
  engine::Log::Warning("Obj type: " + std::string(KindName(ObjectType)) + "GetDmg dmg: " + std::to_string(GetDmg()));
  // The list holds the targets of one blast, so it starts empty.
  alreadySent.clear();
  if (hooks.NetworkGame())
    NetworkBlast();
  else
    DamageInRadius();
  // The object remains until Destroy runs, but from here on its colliders take no hits or
  // contacts.
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE && hooks.NetworkGame()) {
    // Set before sending, so that the owner's own call removes the object when it comes back
    // instead of asking again. On other peers it stays false, and Destroy passes because they are
    // not the owner.
    removalAsked_ = OwnedHere();
    Send("Destroy", {}, true);
  } else {
    Invoke("Destroy", DespawnDelay);
  }
}

void ExplodingObject::NetworkBlast() {
  MatchSession* match = MatchSession::Current();
  if (!match) return;
  const bool barrel = ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE;
  const std::string local = match->LocalUserId();
  // Every peer sees the blast, but only the peer of the player it is booked to tells it: a hit
  // on a player counts only from that player's peer, and a zombie would take the damage once
  // for every peer that told it.
  if (barrel ? userWhoShoot.empty() || userWhoShoot != local : !OwnedHere()) return;
  // A barrel's kill id holds the shooter and a mark: shooter "u7" gives "u7{*}beczka", which
  // IsBarellKill takes apart again. A mine or grenade reports the plain user id.
  const std::string killer =
      barrel ? userWhoShoot + std::string(KILL_SEPARATOR) + std::string(BARELL) : local;
  const int damage = barrel ? Damage : GetDmg();
  const engine::Vector3 centre = transform().position();
  std::set<const BodyParts*> players;
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(centre, TriggerRadius, blastMask, engine::QueryTriggerInteraction::Collide)) {
    if (const BodyDamage* part = c->GetComponent<BodyDamage>()) {
      const AIZombie* zombie = part->Parent.Get();
      // A zombie is reported by its id, so one without an id is skipped, and one already listed
      // was reached through another body part.
      if (!zombie || zombie->ID.empty() ||
          std::find(alreadySent.begin(), alreadySent.end(), zombie->ID) != alreadySent.end())
        continue;
      alreadySent.push_back(zombie->ID);
      MatchSession::ZombieHit hit;
      hit.zombieId = zombie->ID;
      hit.damage = damage;
      hit.direction = zombie->transform().position();
      hit.attackerPos = centre;
      hit.attackerId = killer;
      hit.explosion = true;
      match->SendZombieHit(hit);
      continue;
    }
    const WeaponHitReceiver* player = c->gameObject().GetComponent<WeaponHitReceiver>();
    if (!player || player->WeaponHitKind() != WeaponHitReceiver::Kind::PlayerPart) continue;
    const BodyParts* body = c->GetComponentInParent<BodyParts>(true);
    const engine::Transform* spine = body ? body->Spine.Get() : nullptr;
    // The insert fails for a body already met, so a player with several colliders in range is
    // reported at most once.
    if (!spine || !players.insert(body).second) continue;
    if (!player->TargetReady() || !MayHurtPlayer(*player)) continue;
    alreadySent.push_back(player->TargetId());
    // The receiver is an interface, so the cast looks for the component behind it and gives null
    // if there is none.
    match->SendPlayerHit({dynamic_cast<const engine::Component*>(player), spine->gameObject().name(), damage, killer});
  }
}

void ExplodingObject::DamageInRadius() {
  // A solo blast is the player's weapon against the zombies: it hurts neither the player nor the
  // barrels around it.
  const engine::Vector3 centre = transform().position();
  const float damage = static_cast<float>(GetDmg());
  std::set<const AIZombie*> hit;
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(centre, TriggerRadius, blastMask, engine::QueryTriggerInteraction::Collide)) {
    BodyDamage* receiver = c->GetComponent<BodyDamage>();
    if (!receiver) continue;
    AIZombie* zombie = receiver->Parent.Get();
    // One blast hurts a zombie once, however many of its body parts it reaches.
    if (!zombie || !hit.insert(zombie).second) continue;
    receiver->ApplyDamage(damage, zombie->transform().position(), centre, true);
  }
}

void ExplodingObject::Destroy() {
  // In a match the owner removes the object for everyone: its call comes back here on every peer,
  // its own included.
  if (Hooks().NetworkGame() && !removalAsked_ && OwnedHere()) {
    removalAsked_ = true;
    Send("Destroy", {}, true);
    return;
  }
  // The bar hangs under the HUD and not under this object, so it has to be destroyed separately.
  if (childHpBar) engine::Destroy(*childHpBar);
  engine::Destroy(gameObject());
}

// Ends the steering that Throw switched on, 0.6 seconds after this routine starts.
engine::Routine ExplodingObject::StopThrow() {
  co_await engine::WaitForSeconds(0.6f);
  throwObj = false;
}

// Sets the velocity outright instead of adding to it. With force.x 1, gravity of 9.81 and a
// forward z of 1, the result is (15, 4.905, 15).
void ExplodingObject::SetForce(const engine::Vector3& force) {
  if (rigid)
    rigid->SetVelocity({force.x * 15.0f, engine::Magnitude(engine::Physics::gravity()) * 0.5f,
                        transform().forward().z * 15.0f});
}

void ExplodingObject::FixedUpdate() {
  // Overwriting the velocity at each physics step keeps gravity from bending the path while
  // `throwObj` is set.
  if (throwObj && rigid) rigid->SetVelocity(sprayDir);
}

void ExplodingObject::OnCollisionEnter(const engine::Collision& collision) {
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE || !collision.collider) return;
  if (collision.collider->gameObject().layer() == engine::LayerMask::NameToLayer("World Collision"))
    SoundManagerWrapper::PlaySoundAtVector("grenade_hit", transform().position(), 1.0f);
}

// Recognises the kill ids NetworkBlast builds for barrels and returns the shooter in playerId,
// which is empty whenever the result is false.
bool ExplodingObject::IsBarellKill(std::string_view id, std::string& playerId) {
  playerId.clear();
  if (id.find(KILL_SEPARATOR) == std::string_view::npos) return false;
  std::vector<std::string> parts;
  std::string current;
  for (const char ch : id) {
    // Each of the three separator characters cuts on its own: "u7{*}beczka" becomes "u7", "", ""
    // and "beczka", and the first part is the player. With nothing before the separator the id is
    // rejected below.
    if (ch == '{' || ch == '*' || ch == '}') {
      parts.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  parts.push_back(current);
  if (parts.size() < 2 || parts.front().empty()) return false;
  playerId = parts.front();
  return true;
}

// Returns true only when the call was carried out by name; solo play, an unknown name, a refused
// sender and unusable arguments give false.
bool ExplodingObject::ReceiveRpc(std::string_view name, int senderActor, const std::vector<std::any>& args) {
  MissionHooks& hooks = Hooks();
  if (!hooks.NetworkGame()) return false;
  const int master = hooks.masterActor ? hooks.masterActor() : -1;
  const bool trusted = senderActor == ownerActor || senderActor == master;
  if (name == "Init" || name == "ExplodeGrenade") {
    if (!trusted) return false;
    if (name == "Init") Init(engine::Vec3::Zero);
    else ExplodeGrenade();
    return true;
  }
  // Unknown names leave here, before the sender check, so they are not logged as refusals.
  if (name != "DamageBeczka" && name != "Detonate" && name != "Destroy") return false;
  if (!trusted) {
    engine::Log::Warning("ExplodingObject: " + std::string(name) + " refused from actor " + std::to_string(senderActor));
    return false;
  }
  if (name == "Detonate") {
    Detonate();
  } else if (name == "Destroy") {
    Destroy();
  } else {
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so a malformed
    // call is turned away before it touches the health.
    const std::string* user = args.size() == 2 ? std::any_cast<std::string>(&args[0]) : nullptr;
    const float* damage = args.size() == 2 ? std::any_cast<float>(&args[1]) : nullptr;
    if (!user || !damage) return false;
    DamageBeczka(*user, *damage);
  }
  return true;
}
