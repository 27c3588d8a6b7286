#include "apps/ashfang/MatchBot.h"

#include "apps/ashfang/BotPilot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/InputInjector.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/player/RemotePlayer.h"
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
constexpr float kAimToleranceDegrees = 2.5f;
constexpr float kWalkToleranceDegrees = 30.0f;
constexpr float kHomeReached = 2.0f;

bool Alive(const RemotePlayer& player) {
  return player.gameObject().activeInHierarchy() && !player.IsDead && (player.MaxHealth <= 0.0f || player.Health > 0.0f);
}

}  // namespace

MatchBot::MatchBot(ui::UiDriver& ui, bool zombies, bool teams, std::uint32_t seed)
    : ui_(ui), zombies_(zombies), teams_(teams), random_(seed + 7) {}

MatchBot::~MatchBot() { Release(); }

RemotePlayer* MatchBot::LocalAvatar() {
  if (NetworkManager* network = NetworkManager::Instance())
    if (RemotePlayer* mine = network->remotePlayer.Get(); mine && mine->ViewID != 0) return mine;
  for (RemotePlayer* avatar : engine::FindObjectsOfType<RemotePlayer>())
    if (avatar->IsMine && avatar->ViewID != 0) return avatar;
  return nullptr;
}

RemotePlayer* MatchBot::NearestEnemy(const Vector3& from, bool teams, std::uint8_t team) {
  NetworkManager* network = NetworkManager::Instance();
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

bool MatchBot::CarriesFlag() {
  if (!RoomConnection::HasClient()) return false;
  const services::rooms::RoomMember* me = RoomConnection::Client().LocalPlayer();
  if (!me) return false;
  const services::rooms::Value* flag = services::rooms::FindProperty(me->properties, CustomProperties::PLAYER_HAS_FLAG);
  if (!flag) return false;
  if (const bool* on = std::get_if<bool>(flag)) return *on;
  return MatchOptions::AsInt(flag).value_or(0) != 0;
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

void MatchBot::SetFire(bool on) {
  if (on) ++fireFrames_;
  if (on == firing_) return;
  firing_ = on;
  if (on) {
    hudFire_ = static_cast<bool>(ui_.Press(SHOOT_BUTTON, true));
    if (!hudFire_) InputInjector::PressButton(FIRE_BUTTON);
  } else {
    if (hudFire_) ui_.Press(SHOOT_BUTTON, false);
    else InputInjector::ReleaseButton(FIRE_BUTTON);
    hudFire_ = false;
  }
}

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
  const engine::Transform& view = look->transform();
  const Vector3 eye = view.position();
  if (!spawned_) {
    spawned_ = true;
    home_ = eye;
  }

  if (CarriesFlag()) {
    Vector3 point = home_;
    point.y = eye.y;
    const Vector2 error = Steer(view, point);
    SetFire(false);
    const bool home = engine::Magnitude(Vector3(home_.x - eye.x, 0.0f, home_.z - eye.z)) < kHomeReached;
    SetMove(0.0f, !home && std::fabs(error.x) < kWalkToleranceDegrees ? 1.0f : 0.0f);
    return;
  }

  GameObject* target = nullptr;
  Vector3 aim{};
  if (RemotePlayer* enemy = NearestEnemy(eye, teams_, self ? self->curTeam : std::uint8_t{0})) {
    target = &enemy->gameObject();
    aim = enemy->transform().position() + Vector3(0.0f, CHEST_HEIGHT, 0.0f);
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
  const float distance = engine::Magnitude(target->transform().position() - eye);
  const Vector2 error = Steer(view, aim);
  SetFire(distance < FIRE_RANGE && std::fabs(error.x) < kAimToleranceDegrees && std::fabs(error.y) < kAimToleranceDegrees);
  if (distance > CLOSE_RANGE) {
    SetMove(0.0f, std::fabs(error.x) < kWalkToleranceDegrees ? 1.0f : 0.0f);
    return;
  }
  if (strafeFrames_-- <= 0) {
    strafe_ = (random_() & 1u) ? 1.0f : -1.0f;
    strafeFrames_ = 60 + static_cast<int>(random_() % 90u);
  }
  SetMove(0.6f * strafe_, 0.0f);
}

void MatchBot::Release() {
  SetFire(false);
  for (const char* axis : {LOOK_X, LOOK_Y, MOVE_X, MOVE_Y}) InputInjector::ClearAxis(axis);
}
