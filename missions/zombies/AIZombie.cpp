/*
 * Runs a zombie from spawn to ragdoll, in single-player missions and in networked matches. Init
 * binds components and HUD pieces, and SetStats then fills in the numbers and sets wasInit, which
 * attacks, most hits and Die wait for. LateUpdate measures the range once a frame, and a polling
 * coroutine reads that result to chase or attack. An attack merely starts an animation; the blow
 * lands when CurrentEvent calls SendDamage. Hits lower currentHealth and at zero go through
 * SendDieRPC, which calls Die directly or sends the death over the network.
 */
#include "missions/zombies/AIZombie.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/SpawnPoolWrapper.h"
#include "core/ThreadSafeRandom.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TagManager.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "missions/zombies/BodyDamage.h"
#include "missions/zombies/BodyParts.h"
#include "missions/zombies/DistanceTools.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/MissionHooks.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/objects/MoneyPickup.h"
#include "missions/zombies/RemoteAIController.h"
#include "missions/zombies/ZombieNetwork.h"
#include "missions/zombies/ZombieTypeName.h"
#include "backend/CloudManager.h"
#include "player/manager/NetworkedAvatar.h"
#include "core/player/PlayerScoreItem.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "player/hud/HUDManager.h"
#include "player/hud/UIDamage.h"
#include "ui/HUDText.h"
#include "ui/UIFollowTarget.h"
#include "ui/UIProgressBar.h"
#include "ui/UITools.h"

#include <algorithm>
#include <cmath>
#include <random>

using engine::Vector3;

namespace {

constexpr std::string_view kTagNpc = "NPC";

// Draws from lo to hi with hi included: the distribution leaves out its upper bound, so that bound
// is moved to the next float above hi.
float UniformReal(float lo, float hi) {
  std::uniform_real_distribution<float> draw(lo, std::nextafter(hi, hi + 1.0f));
  return draw(ThreadSafeRandom::ThisThreadsRandom());
}

MissionHooks& Hooks() { return MissionHooks::Current(); }

}  // namespace

const engine::MessageTable* AIZombie::Messages() const {
  // Built once and shared by all zombies. The strings passed to Invoke, InvokeRepeating and
  // CancelInvoke in this class appear here as keys, so a renamed key has to change in both places.
  static const auto table = engine::MessageTable::Of<AIZombie>({
      {"RollDicePlaySound", &AIZombie::RollDicePlaySound},
      {"EndAnimation", &AIZombie::EndAnimation},
      {"HideHealthBar", &AIZombie::HideHealthBar},
      {"AliveSoundPlay", &AIZombie::AliveSoundPlay},
      {"PlayBossSound", &AIZombie::PlayBossSound},
      {"DetermineLoot", &AIZombie::DetermineLoot},
      {"Deaktivirung", &AIZombie::Deaktivirung},
      {"Slice", &AIZombie::Slice},
      {"PlaySmack", &AIZombie::PlaySmack},
      {"Die", &AIZombie::Die},
  });
  return &table;
}

// In a match SetStats calls this; in a mission it has to run before SetStats, which then relies on
// remoteAI and playerTransform being set. wasInit stays untouched here, so attacks hold off until
// the stats arrive.
void AIZombie::Init() {
  numberOfShots = 0;
  thisTransform = &transform();
  animator = GetComponent<engine::Animator>();
  col = GetComponent<engine::CapsuleCollider>();
  rig = GetComponent<engine::Rigidbody>();
  hash_animate = engine::Animator::StringToHash(ANIMATE);
  hash_animate_int = engine::Animator::StringToHash(ANIMATE_INT);

  remoteAI = GetComponent<RemoteAIController>();
  if (remoteAI) remoteAI->Init();
  bodyParts = GetComponent<BodyParts>();
  // The tag is registered first if it does not exist yet, so that SetTag names a known one.
  if (!engine::TagManager::Exists(kTagNpc)) engine::TagManager::Add(std::string(kTagNpc));
  gameObject().SetTag(kTagNpc);
  if (bodyParts) bodyParts->Init();
  pivot = transform().Find("Pivot");

  MissionHooks& hooks = Hooks();
  // Only missions take an ID from the registry and enter the zombie there; Die removes it again
  // under the same condition.
  if (!hooks.NetworkGame()) {
    EnemyRegistry& registry = EnemyRegistry::Current();
    ID = registry.GetUniqueID();
    registry.AddEnemy(*this);
  }
  // Cancelling first keeps a second Init from stacking another repeating sound timer on the first.
  // The null checks below do the same for the HUD pieces.
  CancelInvoke("RollDicePlaySound");
  InvokeRepeating("RollDicePlaySound", 0.0f, 3.0f);
  SetParentInChildren();
  if (!healthBar) InitHealthBar();
  if (!enemyFloatingText) InitFloatingText();

  if (!hooks.NetworkGame()) {
    playerTransform = hooks.Player();
    timerExecute = true;
    StartCoroutine(CheckDistance());
  }
}

void AIZombie::InitHealthBar() {
  HUDManager* hud = HUDManager::Instance();
  if (!hud || hud->HealthBar.empty()) return;
  engine::GameObject* bar = ui::UITools::AddChild(hud->gameObject(), hud->HealthBar);
  if (!bar) return;
  healthBar = bar->GetComponentInChildren<ui::UIProgressBar>(true);
  ui::UIFollowTarget* follow = bar->GetComponent<ui::UIFollowTarget>();
  if (!follow) follow = &bar->AddComponent<ui::UIFollowTarget>();
  // Follows the pivot when the model has one, otherwise the zombie's own transform. Init looks the
  // pivot up before it calls this.
  follow->target = pivot.Get() ? pivot.Get() : &transform();
  // The bar's own object is switched: its parent is the whole HUD.
  hpBarParent = bar;
}

void AIZombie::InitFloatingText() {
  HUDManager* hud = HUDManager::Instance();
  if (!hud || hud->FloatingTextTemplate.empty()) return;
  engine::GameObject* object = ui::UITools::AddChild(hud->gameObject(), hud->FloatingTextTemplate);
  if (!object) return;
  object->transform().SetLocalPosition(object->transform().localPosition() + Vector3{0.0f, 3.0f, 0.0f});
  ui::HUDText* text = object->GetComponentInChildren<ui::HUDText>(true);
  if (!text) return;
  text->iconSize = {60.0f, 60.0f};
  text->iconOffset = 8.0f;
  text->iconName = "revive";
  text->fontSize = 30;
  if (ui::UIFollowTarget* follow = object->GetComponent<ui::UIFollowTarget>())
    follow->target = pivot.Get() ? pivot.Get() : &transform();
  // Stored only after the text component was found, so the other methods can take a non-null
  // reference as a finished label.
  enemyFloatingText = text;
}

engine::Routine AIZombie::ShowSpawnIndicator() {
  co_await engine::WaitForSeconds(UniformReal(1.0f, 2.0f));
  // The position is read after the wait, so the marker belongs to where the zombie is by then,
  // shifted 3 to 12 units along x.
  const Vector3 p = transform().position();
  UIDamageIndicator* shown = nullptr;
  UIDamage::Show(IndicatorType::SPAWN, {p.x + UniformReal(3.0f, 12.0f), p.y, p.z}, shown);
  spawnIndicator = shown;
  StartCoroutine(DeleteSpawnIndicator());
}

engine::Routine AIZombie::DeleteSpawnIndicator() {
  co_await engine::WaitForSeconds(10.0f);
  UIDamage* hud = engine::FindObjectOfType<UIDamage>();
  // The marker may be gone after ten seconds, so both it and the HUD are checked before the
  // delete.
  if (hud && spawnIndicator) hud->Delete(spawnIndicator.Get());
  spawnIndicator.Reset(nullptr);
}

engine::Routine AIZombie::ShowScoreTexts(int kind) {
  // Callers pass a MissionHooks::Score cast to int, so the two enums must give the same number to
  // the same event.
  const auto type = static_cast<PlayerScoreItem::ScoreItem>(kind);
  const std::optional<PlayerScoreItem> row = PlayerScoreItem::GetScoreItemByType(type);
  // Boss damage is booked on each counted hit but shows no text; a kind without a score row shows
  // none either.
  if (!row || type == PlayerScoreItem::ScoreItem::BOSS_DAMAGE) co_return;
  const auto title = PlayerScoreItem::SCORE_TITLE_LOCALE().find(type);
  const std::string name = title != PlayerScoreItem::SCORE_TITLE_LOCALE().end() ? LocMan::Get(title->second) : std::string();
  const bool long_ = type == PlayerScoreItem::ScoreItem::BOSS_KILL || type == PlayerScoreItem::ScoreItem::BARRELL_KILL;
  const float stay = long_ ? 2.0f : -1.5f;
  const int cash = row->CashReward;
  const int xp = row->ScoreXP;
  if (ui::HUDText* text = enemyFloatingText.Get()) {
    text->iconName = "cash";
    text->Add("$" + std::to_string(cash) + " " + name, SaveManager::Colors::COLOR_GREEN, stay);
  }
  co_await engine::WaitForSeconds(0.1f);
  // The label is fetched again because it can be destroyed during the wait. For a kill, this
  // second line comes after 0.1 s and RemoveHudPieces destroys the label after 0.4 s, so both
  // lines get shown.
  if (ui::HUDText* text = enemyFloatingText.Get()) {
    text->iconName = "star";
    text->Add(std::to_string(xp) + " " + name, SaveManager::Colors::COLOR_XP, stay);
  }
}

engine::Routine AIZombie::RemoveHudPieces() {
  co_await engine::WaitForSeconds(0.4f);
  if (hpBarParent) engine::Destroy(*hpBarParent);
  if (enemyFloatingText) engine::Destroy(enemyFloatingText->gameObject());
  if (indicator) indicator->gameObject().SetActive(false);
}

void AIZombie::SetParentInChildren() {
  // Passing true includes inactive children, so body parts that are switched off also report their
  // hits to this zombie.
  for (BodyDamage* receiver : GetComponentsInChildren<BodyDamage>(true)) receiver->Parent = this;
}

void AIZombie::SetStats(float health, float dmg, float speed, float pause, float headShotBoost, bool isSpawnOnStart) {
  // In a match this is the call that runs Init, and it must come first because the lines below use
  // remoteAI and the health bar.
  if (Hooks().NetworkGame()) Init();
  // Signs are dropped from health, damage and speed: a health of -80 gives 80 for both the maximum
  // and the current value. The pause and the headshot factor are kept as given.
  maxHealth = currentHealth = std::fabs(health);
  damage = std::fabs(dmg);
  headShotBoostDmg = headShotBoost;
  moveSpeed = std::fabs(speed);
  pauseDelay = pause;
  if (remoteAI) remoteAI->SetAgentSettings(moveSpeed, 0.0f, stopDistance);
  SetHealthBar();
  // The bar stays hidden until the first hit, when RestartHideTimer shows it.
  SetHealthBarEnabled(false);
  if (!Hooks().NetworkGame()) {
    if (isSpawnOnStart)
      StartCoroutine(SetTargetDelay());
    else if (remoteAI)
      remoteAI->target = playerTransform.Get();
  }
  // From here on attacks, animations, hits and Die are let through. It is set after the numbers
  // are in place, so none of them sees half-filled stats.
  wasInit = true;
  updateStats = true;
  StartCoroutine(ShowSpawnIndicator());
}

void AIZombie::SetWaypoint(engine::Transform& waypoint) {
  customWaypoint = &waypoint;
  if (remoteAI) remoteAI->target = &waypoint;
}

void AIZombie::SelectTarget() {
  if (Hooks().GameEnded() || !playerTransform) return;
  if (remoteAI) remoteAI->target = playerTransform.Get();
}

void AIZombie::SelectCurrentTarget(std::string_view playerId) {
  if (!wasInit || Hooks().GameEnded()) return;
  // Repeated updates for the player already being chased end here. Once that player's transform is
  // gone, the same ID is looked up again.
  if (currentTargetID == playerId && playerTransform) return;
  currentTargetID = std::string(playerId);
  ZombieNetwork* network = ZombieNetwork::Current();
  NetworkedAvatar* target = network && !playerId.empty() ? network->FindPlayer(playerId) : nullptr;
  if (target) {
    playerTransform = &target->transform();
    remotePlayer = target;
    LastTargetSelected = CloudManager::GetServerTime();
  } else {
    // With no such player in the match, the previous transform and remotePlayer stay in use.
    engine::Log::Warning("SelectCurrentTarget: newTarget is null!");
  }
  // timerExecute doubles as the mark that the loop is running, so later target changes do not
  // start a second one.
  if (!timerExecute) {
    timerExecute = true;
    StartCoroutine(CheckDistanceNetwork());
  }
}

void AIZombie::RequestChooseTarget() {
  ZombieNetwork* network = ZombieNetwork::Current();
  // Only the master client picks targets, so that peers do not send competing choices for the same
  // zombie.
  if (!network || !network->IsMasterClient() || IsDead) return;
  const std::string id = network->GetRandomTarget(*this);
  if (id.empty()) return;
  engine::Log::Info("Player transorm is null, sending target update from master, new target: " + id);
  network->SendTargetUpdate(ID, id);
  LastTargetSelected = engine::DateTime::Now();
}

// Takes over health and target only; the position and rotation that come along are not used here.
void AIZombie::UpdateStats(std::string_view playerId, const Vector3&, const engine::Quaternion&, float health) {
  currentHealth = health;
  SelectCurrentTarget(playerId);
}

std::array<float, 5> AIZombie::GetStatsAsArray() const {
  // Same order as the first five parameters of SetStats, but with the current health instead of
  // the maximum, so a wounded zombie is passed on wounded.
  return {currentHealth, damage, moveSpeed, pauseDelay, headShotBoostDmg};
}

std::string AIZombie::GetZombieTypeAsString() const {
  return bodyParts ? std::string(ZombieTypeName(bodyParts->ZombieType)) : std::string();
}

void AIZombie::SetHealthBar() {
  // The bar takes a fraction: 30 of 120 health gives 0.25. The check on maxHealth avoids dividing
  // by zero before SetStats has run.
  if (healthBar && maxHealth > 0) healthBar->SetValue(currentHealth / maxHealth);
}

void AIZombie::SetHealthBarEnabled(bool on) {
  // A dead zombie's bar is left alone, so a hide timer still pending does nothing and
  // RemoveHudPieces decides when the bar goes.
  if (!IsDead && healthBar && hpBarParent) hpBarParent->SetActive(on);
}

bool AIZombie::IsWithinAttackDistance() {
  if (!playerTransform) return false;
  // Also writes the measured distance into distanceFromPlayer. With the default values a boss
  // reaches 6 units and any other zombie 4.
  return DistanceTools::IsWithinDistance(transform(), *playerTransform, IsBoss ? bossAttackDistance : attackDistance,
                                         distanceFromPlayer);
}

bool AIZombie::IsWithingReachDistance() const {
  if (!playerTransform) return false;
  const float d = engine::Distance(transform().position(), playerTransform->position());
  // True in a ring rather than a disc: with reachDistance at 2, distances from 2 to 4 count and
  // 1.5 does not.
  return reachDistance <= d && d <= reachDistance + 2.0f;
}

void AIZombie::LateUpdate() {
  SetHealthBar();
  if (IsDead) return;
  // The one place that sets WithinAttackRange. The decision loops and ExecuteAttack read this
  // stored result instead of measuring again.
  WithinAttackRange = IsWithinAttackDistance();
  if (WithinAttackRange && playerTransform) {
    Vector3 look = playerTransform->position();
    // The target point is brought to the zombie's own height so that it turns without tilting up
    // or down.
    look.y = transform().position().y;
    const Vector3 dir = look - transform().position();
    // Standing exactly on the player leaves no direction to look in, so the old rotation is kept.
    if (engine::SqrMagnitude(dir) > 1e-6f) transform().SetRotation(engine::LookRotation(dir));
  }
}

engine::Routine AIZombie::CheckDistance() {
  // The first pass only checks timerExecute and waits, so the first decision falls after Init has
  // had time to return.
  for (bool first = true;; first = false) {
    if (!first) {
      MissionHooks& hooks = Hooks();
      if ((!hooks.NetworkGame() && hooks.Paused()) || hooks.PlayerDead()) co_await engine::NextFrame();
      if (!IsDead) {
        if (WithinAttackRange)
          ExecuteAttack();
        else if (remoteAI)
          remoteAI->target = playerTransform.Get();
      }
    }
    if (!timerExecute) co_return;
    co_await engine::WaitForSeconds(0.01f);
  }
}

// Runs until timerExecute is cleared, by Die or StopDistance. A finished game only makes the
// passes idle; it does not end the loop.
engine::Routine AIZombie::CheckDistanceNetwork() {
  while (timerExecute) {
    if (!IsDead && !Hooks().GameEnded()) {
      if (playerTransform && WithinAttackRange)
        ExecuteAttack();
      else
        SelectTarget();
    }
    co_await engine::WaitForSeconds(0.01f);
  }
}

void AIZombie::ExecuteAttack() {
  if (!wasInit || Hooks().GameEnded()) return;
  // In a match, a dead or not yet ready player is not attacked.
  if (Hooks().NetworkGame())
    if (const NetworkedAvatar* target = remotePlayer.Get(); target && (target->IsDead || !target->IsReady)) return;
  if (!WithinAttackRange) {
    SelectTarget();
    return;
  }
  const int r = Helpers::RandomRange(0, 2);
  if (r == 0)
    ExecuteAnimation(ATTACK_SWIPE_LEFT);
  else if (r == 1)
    ExecuteAnimation(ATTACK_SWIPE_RIGHT);
  else if (!bodyParts || bodyParts->ZombieType != ZombieType::MUTANT)
    ExecuteAnimation(ATTACK_BASH);
}

void AIZombie::ExecuteAnimation(std::uint8_t animation) {
  if (!wasInit || !animator) return;
  // The flag and the number belong together: the number names the animation, and EndAnimation
  // resets both.
  animator->SetBool(hash_animate, true);
  animator->SetInteger(hash_animate_int, animation);
}

void AIZombie::EndAnimation() {
  if (!wasInit || !animator) return;
  animator->SetBool(hash_animate, false);
  animator->SetInteger(hash_animate_int, 0);
}

// Called at moments within an attack animation: kind 1 is the sound of the swing, kind 0 the blow
// itself. Other values do nothing.
void AIZombie::CurrentEvent(std::uint8_t kind) {
  if (!wasInit) return;
  if (kind == 1)
    SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::WHOOSH, transform().position(), 1.0f);
  else if (kind == 0)
    SendDamage(damage);
}

void AIZombie::SendDamage(float amount) {
  MissionHooks& hooks = Hooks();
  if (hooks.GameEnded()) return;
  if (hooks.NetworkGame()) {
    // The master alone lands the zombies' blows; the victim's own peer applies them.
    ZombieNetwork* network = ZombieNetwork::Current();
    // The other peers play the same attack animation, so without this check one blow would be sent
    // once per peer.
    if (!network || !network->IsMasterClient() || !playerTransform) return;
    NetworkedAvatar* target = remotePlayer.Get();
    if (!target || (target->IsDead && target->IsReady)) return;
    network->SendAttack(*target, ID, amount);
    return;
  }
  if (!playerTransform) return;
  // The existing arrow is handed to Show and whatever pointer comes back is stored, since Show can
  // change it.
  UIDamageIndicator* shown = indicator.Get();
  UIDamage::Show(IndicatorType::DAMAGE, transform().position(), shown);
  indicator = shown;
  if (hooks.applyPlayerDamage) hooks.applyPlayerDamage(playerTransform->gameObject(), amount);
  SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::PUNCH_HARD, transform().position(), 1.0f);
}

engine::Routine AIZombie::SetTargetDelay() {
  co_await engine::WaitForSeconds(UniformReal(2.0f, 5.0f));
  // Checked after the wait, because the player's transform can disappear in the meantime.
  if (!playerTransform) {
    engine::Log::Warning("SetTargetDelay: playerWaypoint is null");
    co_return;
  }
  if (remoteAI) remoteAI->target = playerTransform.Get();
}

engine::Routine AIZombie::SetTargetDelay(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (!playerTransform) {
    engine::Log::Warning("SetTargetDelay: playerWaypoint is null");
    co_return;
  }
  if (moveSpeed > 0 && remoteAI) remoteAI->target = playerTransform.Get();
}

void AIZombie::RollDicePlaySound() {
  MissionHooks& hooks = Hooks();
  if (!hooks.NetworkGame() && (hooks.Paused() || hooks.PlayerDead())) return;
  std::uniform_int_distribution<int> draw(0, 99);
  // The draw runs from 0 to 99 and 0 to 50 pass, so the sound plays in 51 of 100 rolls, with one
  // roll every three seconds.
  if (draw(ThreadSafeRandom::ThisThreadsRandom()) > 50) return;
  SoundManagerWrapper::PlaySoundAtVector(IsBoss ? SoundManagerWrapper::BOSS_ATTACK : SoundManagerWrapper::ZOMBIE_ATTACK,
                                         transform().position(), 1.0f);
}

void AIZombie::AliveSoundPlay() {
  SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::ZOMBIE_ATTACK, transform().position(), 1.0f);
}

void AIZombie::PlayBossSound() {
  SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::BOSS_ATTACK, transform().position(), 1.0f);
}

// ---- Damage ----

void AIZombie::ApplyDamage(float dmg, const Vector3& direction, const Vector3& attackerPos, const engine::RaycastHit& hit) {
  // Forwards the hit by collider name and without a player ID. The damage loses its fraction on
  // the way: 12.7 counts as 12.
  const std::string name = hit.collider ? hit.collider->gameObject().name() : std::string();
  ApplyDamage(static_cast<int>(dmg), direction, attackerPos, name, std::string_view());
}

void AIZombie::RestartHideTimer() {
  SetHealthBarEnabled(true);
  // Each hit starts the two seconds afresh: with hits at 0 s and 1.5 s the bar disappears at 3.5
  // s.
  CancelInvoke("HideHealthBar");
  Invoke("HideHealthBar", 2.0f);
}

bool AIZombie::AcceptsHit(MissionHooks& hooks, std::string_view playerId) {
  if (!wasInit) return false;
  if (hooks.NetworkGame()) {
    if (IsDead) return false;
    // Has to be stored before any scoring, because CanCountScoresOnNetwork decides from this ID
    // whose hit it was.
    lastHitByPlayer = std::string(playerId);
    return true;
  }
  return !hooks.Paused() && !hooks.PlayerDead() && !IsDead;
}

void AIZombie::NoteHit(const Vector3& direction, const Vector3& attackerPos) {
  LastAttackPos = attackerPos;
  LastAttackDir = direction;
  RestartHideTimer();
}

void AIZombie::ApplyDamage(int dmg, const Vector3& direction, const Vector3& attackerPos, std::string_view colliderName,
                           std::string_view playerId) {
  MissionHooks& hooks = Hooks();
  if (!AcceptsHit(hooks, playerId)) return;
  NoteHit(direction, attackerPos);
  EndAnimation();
  PlayRandomGotHitAnimation();
  // Without body parts the hit counts as a body hit, so no headshot bonus applies.
  const BodyPartType zone = bodyParts ? bodyParts->GetHitReaction(colliderName) : BodyPartType::SPINE;
  // Only this overload counts shots. The count must rise before SendDieRPC, since Die treats a
  // count of exactly one as a one-shot kill.
  ++numberOfShots;
  if (IsBoss) Score(static_cast<int>(MissionHooks::Score::BOSS_DAMAGE));
  if (zone == BodyPartType::HEAD) {
    // The boost is a factor, not an addition: 20 damage with a boost of 2.5 takes 50 health. The
    // result stops at zero.
    currentHealth = std::max(currentHealth - headShotBoostDmg * static_cast<float>(dmg), 0.0f);
    if (CanCountScoresOnNetwork()) {
      // Booked at once, so that the headshot that kills still counts.
      Score(static_cast<int>(MissionHooks::Score::HEADSHOT));
      if (hooks.increaseStat) hooks.increaseStat("tot_headshots");
      if (hooks.incrementAchievement) hooks.incrementAchievement("HEADSHOTS");
    }
  } else {
    currentHealth = std::max(currentHealth - static_cast<float>(dmg), 0.0f);
  }
  if (currentHealth <= 0) SendDieRPC();
  SetHealthBar();
  // In a mission the Die call above has already run and set IsDead, so a killed zombie starts no
  // stagger or new chase here.
  if (hooks.NetworkGame() || IsDead) return;
  if (!hooks.Tutorial() && pauseDelay > 0) StartCoroutine(PauseOnHit());
  // PauseOnHit picks the target again when it ends, so this delayed retarget is for hits without a
  // pause in force.
  if (!pauseOnHit) StartCoroutine(SetTargetDelay(2.0f));
}

// Carries no player ID and leaves lastHitByPlayer alone, so in a match the credit for a kill
// follows the last hit that did name a player.
void AIZombie::ApplyDamage(float dmg, const Vector3& direction, const Vector3& attackerPos, bool canExplode) {
  MissionHooks& hooks = Hooks();
  if (!hooks.NetworkGame() && (hooks.Paused() || hooks.PlayerDead())) return;
  if (IsDead) return;
  NoteHit(direction, attackerPos);
  PlayRandomGotHitAnimation();
  // Each blast overwrites the flag, so the last one before death decides, unless Die turns it on
  // for a one-shot kill.
  CanExplode = canExplode;
  currentHealth = std::max(currentHealth - dmg, 0.0f);
  if (currentHealth <= 0) SendDieRPC();
  SetHealthBar();
  if (!IsDead && !hooks.Tutorial() && pauseDelay > 0) StartCoroutine(PauseOnHit());
}

void AIZombie::ApplyDamage(float dmg, const Vector3& direction, const Vector3& attackerPos, bool canExplode,
                           std::string_view playerId) {
  MissionHooks& hooks = Hooks();
  if (!AcceptsHit(hooks, playerId)) return;
  NoteHit(direction, attackerPos);
  PlayRandomGotHitAnimation();
  CanExplode = canExplode;
  currentHealth = std::max(currentHealth - dmg, 0.0f);
  if (currentHealth <= 0) SendDieRPC();
  SetHealthBar();
  if (hooks.NetworkGame() || IsDead) return;
  if (!hooks.Tutorial() && pauseDelay > 0) StartCoroutine(PauseOnHit());
  if (!pauseOnHit) StartCoroutine(SetTargetDelay(2.0f));
}

void AIZombie::PlayRandomGotHitAnimation() {
  const int r = Helpers::RandomRange(0, 2);
  // A boss plays no flinch, and for other zombies a draw besides 0 and 1 plays none. EndAnimation
  // is scheduled in all cases.
  if (!IsBoss) {
    if (r == 1)
      ExecuteAnimation(GOT_HIT_GUT);
    else if (r == 0)
      ExecuteAnimation(GOT_HIT_FRONT);
  }
  CancelInvoke("EndAnimation");
  Invoke("EndAnimation", 1.0f);
}

engine::Routine AIZombie::PauseOnHit() {
  // The agent stands still for pauseDelay seconds. If the zombie dies meanwhile, StopAllCoroutines
  // in Die drops the rest, so its speed is not restored.
  if (remoteAI) remoteAI->SetSpeed(0.0f);
  pauseOnHit = true;
  co_await engine::WaitForSeconds(pauseDelay);
  if (remoteAI) remoteAI->SetSpeed(moveSpeed);
  SelectTarget();
  pauseOnHit = false;
}

bool AIZombie::CanCountScoresOnNetwork() const {
  MissionHooks& hooks = Hooks();
  if (!hooks.NetworkGame()) return true;
  if (lastHitByPlayer.empty()) return false;
  std::string hitter;
  // For a barrel kill the stored ID is not the plain player ID; IsBarellKill then puts the player
  // behind it into hitter.
  if (!ExplodingObject::IsBarellKill(lastHitByPlayer, hitter)) hitter = lastHitByPlayer;
  const ZombieNetwork* network = ZombieNetwork::Current();
  // Each peer counts only hits by its own local player, so one kill is not booked by several
  // peers.
  return network && network->IsLocalPlayersHit(hitter);
}

void AIZombie::Score(int kind) {
  MissionHooks& hooks = Hooks();
  if (!CanCountScoresOnNetwork()) return;
  const bool melee = hooks.holdsMeleeWeapon && hooks.holdsMeleeWeapon();
  // The weapon in hand decides: a melee kill needs a melee weapon, and a headshot is not booked
  // while holding one.
  if (kind == static_cast<int>(MissionHooks::Score::MELEE_KILL) && !melee) return;
  if (kind == static_cast<int>(MissionHooks::Score::HEADSHOT) && melee) return;
  if (hooks.bookScore) hooks.bookScore(static_cast<MissionHooks::Score>(kind));
  StartCoroutine(ShowScoreTexts(kind));
}

void AIZombie::SendDieRPC() {
  ZombieNetwork* network = Hooks().NetworkGame() ? ZombieNetwork::Current() : nullptr;
  if (!network) {
    Die();
    return;
  }
  // In a match the death is sent by ID instead of calling Die here. Should Die be reached more
  // than once, its IsDead check lets only the first call through.
  network->SendDie(ID);
}

void AIZombie::Die() {
  if (!wasInit || IsDead) return;
  IsDead = true;
  timerExecute = false;
  updateStats = false;
  // Must come before the scoring, HUD clean-up and loot below: those start coroutines on this same
  // component, and a later stop would end them too.
  StopAllCoroutines();
  MissionHooks& hooks = Hooks();
  // A kill once the game is over, by its end or by anything else, earns nothing.
  if (CanCountScoresOnNetwork() && !IsGameEndKill && !hooks.GameEnded()) {
    const bool melee = hooks.holdsMeleeWeapon && hooks.holdsMeleeWeapon();
    if (melee)
      Score(static_cast<int>(MissionHooks::Score::MELEE_KILL));
    else
      Score(static_cast<int>(IsBoss ? MissionHooks::Score::BOSS_KILL : MissionHooks::Score::ZOMBIE_KILL));
    if (hooks.incrementAchievement) hooks.incrementAchievement("KILL_ZOMBIES");
    if (hooks.increaseStat) hooks.increaseStat("tot_z_kills");
    if (hooks.addKillStreak) hooks.addKillStreak();
  }
  CancelInvoke("RollDicePlaySound");
  if (remoteAI) {
    remoteAI->Stop();
    remoteAI->SetEnabled(false);
  }
  // The body, collider and animator go before TurnAIRagdoll at the end takes over the corpse.
  if (rig) engine::Destroy(*rig);
  if (col) engine::Destroy(*col);
  if (animator) engine::Destroy(*animator);
  if (UIDamage* hud = engine::FindObjectOfType<UIDamage>(); hud && indicator) hud->Delete(indicator.Get());
  StartCoroutine(RemoveHudPieces());

  // A zombie brought down by its only counted shot bursts, whatever the flag said before.
  if (numberOfShots == 1) CanExplode = true;
  if (CanExplode) {
    Vector3 at = transform().position();
    if (bodyParts && bodyParts->Head) at = bodyParts->Head->position();
    // Moves the effect 0.4 units toward the viewer: with the camera looking along +z and the head
    // at z = 10, the blood appears at 9.6.
    if (engine::Transform* camera = hooks.playerCamera ? hooks.playerCamera() : nullptr) at -= camera->forward() * 0.4f;
    SpawnPoolWrapper::Spawn(SpawnPoolWrapper::PARTICLES, SpawnPoolWrapper::PREFAB_BLOOD_EXPLOSION_NEW, at);
    SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::HEADSHOT_GIB, transform().position(), 1.0f);
  }
  if (!hooks.NetworkGame()) {
    if (!IsGameEndKill && !hooks.GameEnded()) {
      if (hooks.addKilledZombie) hooks.addKilledZombie();
      const MissionHooks::Quest* quest = hooks.CurrentQuest();
      if (quest && quest->killAmount && hooks.triggerQuestTask) hooks.triggerQuestTask();
      // Only a kill the player earned leaves cash behind; the end of the mission sweeps the
      // rest away empty-handed.
      DetermineLoot();
    }
    // Outside the check above, so zombies cleared away at the end of a mission leave the registry
    // as well.
    EnemyRegistry::Current().RemoveEnemy(*this);
  }
  // The death sound depends on the mutant type, not on IsBoss.
  const bool mutant = bodyParts && bodyParts->ZombieType == ZombieType::MUTANT;
  SoundManagerWrapper::PlaySoundAtVector(mutant ? SoundManagerWrapper::BOSS_DIE : SoundManagerWrapper::ZOMBIE_DIE,
                                         transform().position(), 1.0f);
  if (bodyParts) bodyParts->TurnAIRagdoll(*this, CanExplode);
}

void AIZombie::SetDespawnDelay(float seconds) {
  if (!wasInit || !bodyParts) return;
  bodyParts->despawnDelay = seconds;
  // Runs on bodyParts, so neither StopAllCoroutines on this zombie nor its OnDisable ends the
  // countdown.
  bodyParts->StartCoroutine(bodyParts->Despawn());
}

void AIZombie::DetermineLoot() { StartCoroutine(SpawnLoot()); }

engine::Routine AIZombie::SpawnLoot() {
  co_await engine::WaitForSeconds(0.5f);
  if (Hooks().NetworkGame()) co_return;
  const Vector3 p = transform().position();
  // The cash lands within one unit of the body on x and z and half a unit above it, measured after
  // the half-second wait.
  const Vector3 at{p.x + UniformReal(-1.0f, 1.0f), p.y + 0.5f, p.z + UniformReal(-1.0f, 1.0f)};
  engine::GameObject* cash = SpawnPoolWrapper::Spawn(SpawnPoolWrapper::PICKUPS, SpawnPoolWrapper::PREFAB_CASH, at,
                                                     engine::Euler(0.0f, 0.0f, 90.0f));
  if (!cash) co_return;
  if (MoneyPickup* pickup = cash->GetComponent<MoneyPickup>()) {
    // Init runs before SetCash, so the amount is set on a pickup that is already initialised.
    pickup->Init();
    pickup->SetCash(EnemyRegistry::Current().GetCashLoot());
  }
}

void AIZombie::Deaktivirung() {
  gameObject().SetActive(false);
  EnemyRegistry::Current().Despawn(gameObject());
}

void AIZombie::Slice() {
  if (bodyParts) bodyParts->Slice(BodyPartType::HEAD, *this);
}

void AIZombie::PlaySmack() {
  SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::SMACK_TALK, transform().position(), 1.0f);
}

// Copies a pose between two hierarchies, matching children by name; those without a match get no
// pose of their own. A parent is placed before its children, since moving it afterwards would
// shift them again.
void AIZombie::CopyTransformsRecurse(const engine::Transform& source, engine::Transform& destination) {
  destination.SetPosition(source.position());
  destination.SetRotation(source.rotation());
  for (int i = 0; i < destination.childCount(); ++i) {
    engine::Transform* child = destination.GetChild(i);
    if (engine::Transform* match = source.Find(child->gameObject().name())) CopyTransformsRecurse(*match, *child);
  }
}

// Stops the decision loop and any delayed work, including loot still waiting its half second.
void AIZombie::OnDisable() {
  CancelInvoke("RollDicePlaySound");
  StopAllCoroutines();
}

