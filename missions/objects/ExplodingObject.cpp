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
#include "missions/MissionHooks.h"
#include "player/hud/HUDManager.h"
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
  return "";
}
}  // namespace

const engine::MessageTable* ExplodingObject::Messages() const {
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
    MaxHealth = TitleKeys::CachedBarrelHP < 1 ? 200.0f : TitleKeys::CachedBarrelHP;
    Health = MaxHealth;
  }
}

void ExplodingObject::Send(std::string_view rpc, const std::vector<std::any>& args, bool buffered) const {
  MissionHooks& hooks = Hooks();
  if (!hooks.NetworkGame() || !hooks.sendRpc) return;
  hooks.sendRpc(viewName, rpc, args, buffered);
}

void ExplodingObject::Init(const engine::Vector3&) {
  myTransf = &transform();
  MissionHooks& throwHooks = Hooks();
  if (ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE && !damageTaken_ && throwHooks.thrownExplosiveDamage) {
    if (const int kit = throwHooks.thrownExplosiveDamage(ObjectType == ExplosionObjectType::MINE); kit > 0) Damage = kit;
    damageTaken_ = true;
  }
  if (ObjectType != ExplosionObjectType::GRENADE) transform().SetLocalRotation(engine::Euler(-90.0f, 0.0f, 0.0f));
  MissionHooks& hooks = Hooks();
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
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE) return;
  const float c = ObjectType == ExplosionObjectType::GRENADE ? THROW_GRENADE : THROW_MINE;
  if (engine::SqrMagnitude(sprayDir) == 0.0f) sprayDir = transform().forward();
  if (rigid) {
    rigid->SetUseGravity(true);
    rigid->SetIsKinematic(false);
    rigid->SetVelocity(engine::Vec3::Zero);
    rigid->SetAngularVelocity(engine::Vec3::Zero);
    rigid->AddForce(sprayDir * c, hooks.NetworkGame() ? engine::ForceMode::VelocityChange : engine::ForceMode::Impulse);
  }
  if (part) part->Play();
  if (ObjectType == ExplosionObjectType::MINE) StartCoroutine(SetInit());
}

engine::Routine ExplodingObject::SetInit() {
  co_await engine::WaitForSeconds(1.0f);
  init = true;
}

void ExplodingObject::ExplodeGrenade() { Invoke("Detonate", DetonateDelay); }

void ExplodingObject::LateUpdate() {
  if (ObjectType != ExplosionObjectType::MINE) return;
  MissionHooks& hooks = Hooks();
  if (!init || detonated || triggered) return;
  if (hooks.NetworkGame() ? hooks.GameEnded() : hooks.Paused() || hooks.PlayerDead()) return;
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(transform().position(), TriggerRadius, blastMask, engine::QueryTriggerInteraction::Collide)) {
    BodyDamage* receiver = c->GetComponent<BodyDamage>();
    if (!receiver || !receiver->Parent || receiver->Parent->IsDead) continue;
    if (hooks.NetworkGame()) {
      NetworkDetonate();
    } else {
      Invoke("Detonate", DetonateDelay);
      triggered = true;
    }
    if (triggered) break;
  }
}

void ExplodingObject::NetworkDetonate() {
  if (detonated || triggered) return;
  Send("Detonate", {}, true);
  triggered = true;
}

void ExplodingObject::ApplyDamage(std::string_view userId, float damage) {
  if (ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE || detonated) return;
  if (!Hooks().NetworkGame()) {
    Init(engine::Vec3::Zero);
    DamageBeczka({}, damage);
    return;
  }
  Send("DamageBeczka", {std::string(userId), damage}, true);
}

void ExplodingObject::DamageBeczka(std::string_view userId, float damage) {
  if (detonated) return;
  InitHealthBar();
  if (Health - damage > 0)
    Health -= damage * 0.5f;
  else
    Health = 0;
  if (Health <= 0) {
    userWhoShoot = std::string(userId);
    Detonate();
  }
  if (healthBar && MaxHealth > 0) {
    healthBar->SetValue(Health / MaxHealth);
    SetHealthBarEnabled(true);
    StartCoroutine(HideHealthBar());
  }
}

void ExplodingObject::InitHealthBar() {
  if (healthBar) return;
  if (!pivot) pivot = transform().Find("Pivot");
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
  if (hooks.NetworkGame() ? hooks.GameEnded() : hooks.Paused() || hooks.PlayerDead()) return;
  // A barrel is prepared first: its preparation clears the flag that guards this call.
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE) Init(engine::Vec3::Zero);
  detonated = true;
  if (part) part->Stop();
  engine::Vector3 at = transform().position();
  at.y += 2.0f;
  SpawnPoolWrapper::SpawnParticle(SpawnPoolWrapper::PARTICLES, SpawnPoolWrapper::PREFAB_EXPLOSION, at);
  SoundManagerWrapper::PlaySoundAtVector(
      ObjectType == ExplosionObjectType::GRENADE ? SoundManagerWrapper::BIG_EXPLODE : SoundManagerWrapper::METAL_EXPLODE,
      transform().position(), 1.0f);
  engine::Log::Warning("Obj type: " + std::string(KindName(ObjectType)) + "GetDmg dmg: " + std::to_string(GetDmg()));
  alreadySent.clear();
  if (!hooks.NetworkGame()) DamageInRadius();
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE && hooks.NetworkGame())
    Send("Destroy", {}, true);
  else
    Invoke("Destroy", DespawnDelay);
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
  if (childHpBar) engine::Destroy(*childHpBar);
  if (!Hooks().NetworkGame()) engine::Destroy(gameObject());
}

engine::Routine ExplodingObject::StopThrow() {
  co_await engine::WaitForSeconds(0.6f);
  throwObj = false;
}

void ExplodingObject::SetForce(const engine::Vector3& force) {
  if (rigid)
    rigid->SetVelocity({force.x * 15.0f, engine::Magnitude(engine::Physics::gravity()) * 0.5f,
                        transform().forward().z * 15.0f});
}

void ExplodingObject::FixedUpdate() {
  if (throwObj && rigid) rigid->SetVelocity(sprayDir);
}

void ExplodingObject::OnCollisionEnter(const engine::Collision& collision) {
  if (ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE || !collision.collider) return;
  if (collision.collider->gameObject().layer() == engine::LayerMask::NameToLayer("World Collision"))
    SoundManagerWrapper::PlaySoundAtVector("grenade_hit", transform().position(), 1.0f);
}

bool ExplodingObject::IsBarellKill(std::string_view id, std::string& playerId) {
  playerId.clear();
  if (id.find(KILL_SEPARATOR) == std::string_view::npos) return false;
  std::vector<std::string> parts;
  std::string current;
  for (const char ch : id) {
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
    const std::string* user = args.size() == 2 ? std::any_cast<std::string>(&args[0]) : nullptr;
    const float* damage = args.size() == 2 ? std::any_cast<float>(&args[1]) : nullptr;
    if (!user || !damage) return false;
    DamageBeczka(*user, *damage);
  }
  return true;
}
