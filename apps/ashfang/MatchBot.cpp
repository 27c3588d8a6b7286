#include "apps/ashfang/MatchBot.h"

#include "apps/ashfang/BotPilot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/InputInjector.h"
#include "missions/zombies/BodyParts.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/flags/TeamFlag.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/player/TeamRules.h"
#include "player/body/FPSPlayer.h"
#include "player/input/SmoothMouseLook.h"
#include "ui/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::GameObject;
using engine::InputInjector;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTurnGain = 0.3f;
constexpr float kMaxLookInput = 8.0f;
constexpr float kScanInput = 1.5f;
constexpr float kMinAimToleranceDegrees = 0.5f;
constexpr float kBodyRadius = 0.25f;
// How far past the body's middle the bot looks to let go of the trigger, in metres.
constexpr float kReleaseOffset = 0.9f;
constexpr int kPullFrames = 4;
constexpr int kReleaseFrames = 3;
constexpr int kMaxReleaseFrames = 20;
// Within this of a flag, across the ground, the bot stands: a flag's touch reaches farther.
constexpr float kGoalReached = 0.5f;
// Less than this across the ground in that many frames while walking is being held up.
constexpr float kStuckDistance = 0.5f;
constexpr int kStuckFrames = 90;
constexpr int kUnstickFrames = 45;

// Below the eye, where the walkable way under the player is looked for: from the eye a ramp
// or deck overhead lies nearer than the ground underfoot.
constexpr float kEyeAboveFeet = 1.7f;

Vector3 Feet(const Vector3& eye) { return Vector3(eye.x, eye.y - kEyeAboveFeet, eye.z); }

bool Alive(const RemotePlayer& player) {
  return player.gameObject().activeInHierarchy() && !player.IsDead && (player.MaxHealth <= 0.0f || player.Health > 0.0f);
}

}  // namespace

MatchBot::MatchBot(ui::UiDriver& ui, bool zombies, bool teams, bool flags, std::uint32_t seed)
    : ui_(ui), zombies_(zombies), teams_(teams), flags_(flags), random_(seed + 7) {}

MatchBot::~MatchBot() { Release(); }

RemotePlayer* MatchBot::LocalAvatar() {
  if (NetworkManager* network = engine::FindObjectOfType<NetworkManager>())
    if (RemotePlayer* mine = network->remotePlayer.Get(); mine && mine->ViewID != 0) return mine;
  for (RemotePlayer* avatar : engine::FindObjectsOfType<RemotePlayer>())
    if (avatar->IsMine && avatar->ViewID != 0) return avatar;
  return nullptr;
}

RemotePlayer* MatchBot::NearestEnemy(const Vector3& from, bool teams, std::uint8_t team) {
  NetworkManager* network = engine::FindObjectOfType<NetworkManager>();
  if (!network) return nullptr;
  // The manager's list is refreshed when players come and go; before its first refresh the
  // avatars in the scene are the players.
  std::vector<RemotePlayer*> players;
  for (const engine::Ref<RemotePlayer>& ref : network->PlayersList)
    if (RemotePlayer* player = ref.Get()) players.push_back(player);
  if (players.empty()) players = engine::FindObjectsOfType<RemotePlayer>();
  RemotePlayer* best = nullptr;
  float bestDistance = 0.0f;
  for (RemotePlayer* player : players) {
    if (!player || player->IsMine || player->ViewID == 0 || !Alive(*player)) continue;
    if (teams && player->curTeam == team) continue;
    const float distance = engine::SqrMagnitude(player->transform().position() - from);
    if (!best || distance < bestDistance) {
      best = player;
      bestDistance = distance;
    }
  }
  return best;
}

Vector3 MatchBot::BodyOf(const RemotePlayer& player) {
  if (const BodyParts* body = player.bodyParts.Get(); body && body->Spine) return body->Spine->position();
  return player.transform().position();
}

bool MatchBot::CarriesFlag() {
  if (!RoomConnection::HasClient()) return false;
  const services::rooms::RoomMember* me = RoomConnection::Client().LocalPlayer();
  if (!me) return false;
  const services::rooms::Value* flag = services::rooms::FindProperty(me->properties, CustomProperties::PLAYER_HAS_FLAG);
  if (!flag) return false;
  if (const bool* on = std::get_if<bool>(flag)) return *on;
  return MatchOptions::AsInt(flag).value_or(0) != 0;
}

std::int32_t MatchBot::CarrierOf(std::uint8_t team) {
  if (team == 0 || !RoomConnection::HasClient()) return 0;
  const services::rooms::CurrentRoom* room = RoomConnection::Client().Room();
  if (!room) return 0;
  for (const services::rooms::RoomMember& member : room->players)
    if (MatchOptions::AsInt(services::rooms::FindProperty(member.properties, CustomProperties::PLAYER_HAS_FLAG)).value_or(0) ==
        team)
      return member.actor;
  return 0;
}

RemotePlayer* MatchBot::AvatarOf(std::int32_t actor) {
  if (actor == 0) return nullptr;
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>())
    if (player->ViewID != 0 && player->OwnerActor() == actor) return player;
  return nullptr;
}

std::optional<Vector3> MatchBot::FlagGoal(std::uint8_t team) {
  if (team != TeamRules::RED && team != TeamRules::BLUE) return std::nullopt;
  const std::uint8_t enemy = team == TeamRules::RED ? TeamRules::BLUE : TeamRules::RED;
  TeamFlag* own = TeamFlag::FindBaseFlag(team);
  TeamFlag* theirs = TeamFlag::FindBaseFlag(enemy);
  if (!own || !theirs) return std::nullopt;
  const auto lying = [](const TeamFlag& base) -> const TeamFlag* {
    const TeamFlag* dropped = base.dropOffFlag.Get();
    return dropped && dropped->gameObject().activeInHierarchy() ? dropped : nullptr;
  };
  // Carrying a flag, either team's: home to its own base, where the enemy's scores and its
  // own goes back.
  if (CarriesFlag()) return own->transform().position();
  if (RemotePlayer* thief = AvatarOf(CarrierOf(team))) return thief->transform().position();
  if (const TeamFlag* dropped = lying(*own)) return dropped->transform().position();
  // A team-mate runs the enemy's flag home: the bot holds its own base against the chasers.
  if (CarrierOf(enemy) != 0) return own->transform().position();
  if (const TeamFlag* dropped = lying(*theirs)) return dropped->transform().position();
  return theirs->transform().position();
}

bool MatchBot::InLineOfFire(const Vector3& from, const RemotePlayer& player) {
  return BotPilot::ClearShot(from, BodyOf(player), player.transform());
}

RemotePlayer* MatchBot::NearestEnemyInSight(const Vector3& from, bool teams, std::uint8_t team, float range) {
  RemotePlayer* best = nullptr;
  float bestDistance = range * range;
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>()) {
    if (player->IsMine || player->ViewID == 0 || !Alive(*player)) continue;
    if (teams && player->curTeam == team) continue;
    const float distance = engine::SqrMagnitude(BodyOf(*player) - from);
    if (distance < bestDistance && InLineOfFire(from, *player)) {
      best = player;
      bestDistance = distance;
    }
  }
  return best;
}

Vector2 MatchBot::Steer(const engine::Transform& view, const Vector3& point) {
  const Vector2 error = BotPilot::AngleTo(view, point);
  const SmoothMouseLook* look = view.gameObject().GetComponent<SmoothMouseLook>();
  const float sensitivity = look && look->sensitivityAmt > 0.0f ? look->sensitivityAmt : 1.0f;
  const auto input = [&](float degrees) { return std::clamp(degrees * kTurnGain / sensitivity, -kMaxLookInput, kMaxLookInput); };
  InputInjector::SetAxis(LOOK_X, input(error.x));
  InputInjector::SetAxis(LOOK_Y, input(error.y));
  return error;
}

void MatchBot::SetMove(const Vector2& move) { SetMove(move.x, move.y); }

void MatchBot::SetMove(float x, float y) {
  if (x != 0.0f || y != 0.0f) ++moveFrames_;
  InputInjector::SetAxis(MOVE_X, x);
  InputInjector::SetAxis(MOVE_Y, y);
}

void MatchBot::Frame() {
  SmoothMouseLook* look = engine::FindObjectOfType<SmoothMouseLook>();
  RemotePlayer* self = LocalAvatar();
  if (!look || (self && !Alive(*self))) {
    // Dead or between lives: nothing to steer until the respawn.
    Release();
    return;
  }
  // The shots leave from the camera, which carries the kick's small turn below the look.
  const FPSPlayer* eyes = look->FPSPlayerComponent.Get();
  const engine::Transform& view = eyes && eyes->MainCamTransform ? *eyes->MainCamTransform : look->transform();
  const Vector3 eye = view.position();
  const std::uint8_t team = self ? self->curTeam : std::uint8_t{0};
  if (flags_)
    if (const std::optional<Vector3> goal = FlagGoal(team)) {
      PlayForFlags(view, eye, *goal, team);
      return;
    }

  GameObject* target = nullptr;
  Vector3 aim{};
  if (RemotePlayer* enemy = NearestEnemy(eye, teams_, team)) {
    target = &enemy->gameObject();
    aim = BodyOf(*enemy);
  }
  if (zombies_) {
    if (GameObject* zombie = BotPilot::NearestZombie(eye)) {
      const float toZombie = engine::SqrMagnitude(zombie->transform().position() - eye);
      if (!target || toZombie < engine::SqrMagnitude(target->transform().position() - eye)) {
        target = zombie;
        aim = BotPilot::HeadOf(*zombie);
      }
    }
  }
  target_ = target;

  if (!target) {
    if (scanFrames_-- <= 0) {
      scanDirection_ = (random_() & 1u) ? 1.0f : -1.0f;
      scanFrames_ = 60 + static_cast<int>(random_() % 120u);
    }
    InputInjector::SetAxis(LOOK_X, kScanInput * scanDirection_);
    InputInjector::SetAxis(LOOK_Y, 0.0f);
    SetFire(false);
    // Wander forward so that players who spawned out of sight meet.
    SetMove(0.0f, 0.6f);
    return;
  }

  ++huntFrames_;
  Shoot(view, eye, aim);
  const float distance = engine::Magnitude(aim - eye);
  if (distance > CLOSE_RANGE) {
    // Closing in along the walkable way while the view stays on the enemy.
    const Vector3 corner = BotPilot::NextCorner(Feet(eye), target->transform().position());
    SetMove(MoveToward(view, corner));
    return;
  }
  if (strafeFrames_-- <= 0) {
    strafe_ = (random_() & 1u) ? 1.0f : -1.0f;
    strafeFrames_ = 60 + static_cast<int>(random_() % 90u);
  }
  SetMove(0.6f * strafe_, 0.0f);
}

void MatchBot::Shoot(const engine::Transform& view, const Vector3& eye, const Vector3& aim) {
  const float distance = engine::Magnitude(aim - eye);
  // The body is about half a metre across; a shot within this of its middle lands.
  const float onBody = std::atan2(kBodyRadius, std::max(distance, 0.01f)) * engine::Mathf::Rad2Deg;
  const bool autofire = !ui_.IsShown(SHOOT_BUTTON);
  Vector3 point = aim;
  if (autofire && !pulled_) {
    // With the shoot button away the weapon fires while the aim is on an enemy, one shot per
    // press for a semi-automatic: the bot lets go by looking just past the body's edge.
    const Vector3 toTarget(aim.x - eye.x, 0.0f, aim.z - eye.z);
    const Vector3 side = engine::SqrMagnitude(toTarget) > 1e-6f ? engine::Normalized(engine::Cross(toTarget, Vector3(0, 1, 0)))
                                                                 : Vector3(1, 0, 0);
    point = aim + side * (kReleaseOffset * releaseSide_);
  }
  const Vector2 error = Steer(view, point);
  const float aimError = std::max(std::fabs(error.x), std::fabs(error.y));
  const Vector2 bodyError = pulled_ ? error : BotPilot::AngleTo(view, aim);
  const float offBody = std::max(std::fabs(bodyError.x), std::fabs(bodyError.y));
  if (distance >= FIRE_RANGE) {
    pulled_ = true;
    triggerFrames_ = 0;
    SetFire(false);
  } else if (pulled_) {
    // The trigger is held while the aim is on the body, long enough for a shot to leave.
    if (aimError < std::max(onBody, kMinAimToleranceDegrees)) ++triggerFrames_;
    SetFire(triggerFrames_ > 0);
    if (triggerFrames_ >= kPullFrames) {
      pulled_ = false;
      triggerFrames_ = 0;
      releaseSide_ = (random_() & 1u) ? 1.0f : -1.0f;
    }
  } else {
    SetFire(false);
    if (++triggerFrames_ >= kReleaseFrames && (!autofire || offBody > onBody * 1.5f || triggerFrames_ >= kMaxReleaseFrames)) {
      pulled_ = true;
      triggerFrames_ = 0;
    }
  }
}

void MatchBot::PlayForFlags(const engine::Transform& view, const Vector3& eye, const Vector3& goal, std::uint8_t team) {
  const Vector3 corner = BotPilot::NextCorner(Feet(eye), goal);
  const bool there = engine::Magnitude(Vector3(goal.x - eye.x, 0.0f, goal.z - eye.z)) < kGoalReached;
  RemotePlayer* enemy = NearestEnemyInSight(eye, teams_, team, FLAG_FIGHT_RANGE);
  target_ = enemy ? &enemy->gameObject() : nullptr;
  if (enemy) {
    ++huntFrames_;
    Shoot(view, eye, BodyOf(*enemy));
  } else {
    if (!there) Steer(view, Vector3(corner.x, eye.y, corner.z));
    SetFire(false);
    pulled_ = true;
    triggerFrames_ = 0;
  }
  if (there) {
    SetMove(0.0f, 0.0f);
  } else if (Stuck(eye)) {
    SetMove(unstick_);
  } else {
    SetMove(MoveToward(view, corner));
  }
}

bool MatchBot::Stuck(const Vector3& eye) {
  if (unstickFrames_ > 0) {
    --unstickFrames_;
    return true;
  }
  if (++stuckFrames_ < kStuckFrames) return false;
  stuckFrames_ = 0;
  const Vector3 moved(eye.x - lastEye_.x, 0.0f, eye.z - lastEye_.z);
  lastEye_ = eye;
  if (engine::Magnitude(moved) >= kStuckDistance) return false;
  // Held against something the walkable way leads through: a few steps aside or back, then on.
  const float side = (random_() & 1u) ? 1.0f : -1.0f;
  unstick_ = Vector2(side, -0.5f);
  unstickFrames_ = kUnstickFrames;
  return true;
}

Vector2 MatchBot::MoveToward(const engine::Transform& view, const Vector3& point) {
  const Vector3 local = view.InverseTransformDirection(point - view.position());
  const Vector2 flat(local.x, local.z);
  const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
  return length > 1e-4f ? flat / length : Vector2(0.0f, 0.0f);
}

void MatchBot::Release() {
  SetFire(false);
  for (const char* axis : {LOOK_X, LOOK_Y, MOVE_X, MOVE_Y}) InputInjector::ClearAxis(axis);
}
