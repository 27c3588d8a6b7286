#pragma once

#include "engine/Component.h"
#include "player/weapons/WeaponHitReceiver.h"

class RemotePlayer;

// A hit collider of a player's avatar: what another player's shot finds there. The shot itself
// is told to the room by the shooter's match session; nothing is applied on the shooter's peer.
class RemotePlayerHitZone : public engine::Component, public WeaponHitReceiver {
 public:
  Kind WeaponHitKind() const override { return Kind::PlayerPart; }
  bool IsLiveTarget() const override;
  std::string TargetId() const override;
  int TargetTeam() const override;
  bool TargetReady() const override;
  bool IsHeadshot(std::string_view colliderName) const override;
  void ApplyWeaponHit(const WeaponHit& /*hit*/) override {}

  RemotePlayer* Player() const;
};
