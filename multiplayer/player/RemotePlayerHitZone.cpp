/*
 * Answers a shooter's questions about the avatar a collider belongs to by looking up the
 * RemotePlayer above it anew for each question and reading its present fields; with no such parent
 * the answers are false, an empty string or team 0.
 */
#include "multiplayer/player/RemotePlayerHitZone.h"

#include "engine/GameObject.h"
#include "multiplayer/player/RemotePlayer.h"

RemotePlayer* RemotePlayerHitZone::Player() const { return gameObject().GetComponentInParent<RemotePlayer>(true); }

bool RemotePlayerHitZone::IsLiveTarget() const {
  const RemotePlayer* player = Player();
  return player && !player->IsDead;
}

std::string RemotePlayerHitZone::TargetId() const {
  const RemotePlayer* player = Player();
  return player ? player->NickName : std::string();
}

int RemotePlayerHitZone::TargetTeam() const { return Player() ? Player()->curTeam : 0; }

bool RemotePlayerHitZone::TargetReady() const {
  const RemotePlayer* player = Player();
  return player && player->IsReady && !player->IsDead;
}

bool RemotePlayerHitZone::IsHeadshot(std::string_view colliderName) const {
  const RemotePlayer* player = Player();
  return player && player->IsHeadshot(colliderName);
}
