#pragma once

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/manager/MatchSession.h"
#include "player/weapons/WeaponRules.h"

#include <functional>
#include <string>

class WeaponHitReceiver;
class WeaponInfo;

// One shot of the local player's weapon: its rays (one per projectile, or a short sphere sweep
// for a melee weapon) and what each hit does by the layer of what it hit. The weapon component
// fills the context from its own numbers and the match state; tests and benchmarks fill it
// directly.
class WeaponShot {
 public:
  // "GotHitByPlayer" as the shooter sends it.
  struct PlayerHitMessage {
    WeaponHitReceiver* target = nullptr;
    std::string colliderName;
    int damage = 0;
    std::string attackerId;
  };
  // The master's zombie damage ("ReceiveAIDamage") in a match, as the match session sends it.
  using ZombieHitMessage = MatchSession::ZombieHit;

  struct Context {
    engine::Vector3 origin{0.0f};                        // the camera's position
    engine::Quaternion frame{1.0f, 0.0f, 0.0f, 0.0f};    // the weapon's rotation (forward = +z)
    WeaponRules::Aim aim;
    float range = 100.0f;
    int bulletMask = ~0;
    int liquidMask = ~0;
    int projectileCount = 1;
    int damage = 0;
    // Melee: a sphere of meleeRadius swept over range + range x playerHeightMod x 0.5.
    bool melee = false;
    float meleeRadius = 0.1f;
    float playerHeightMod = 0.0f;
    // The catalogue record of the weapon in hand: bounds what a hit on a player may carry.
    const WeaponInfo* weaponRecord = nullptr;

    bool networkGame = false;
    bool teamGame = false;
    bool deathmatch = false;
    int localTeam = 0;
    std::string localUserId;
    std::string localName;

    std::function<float()> random;  // uniform in [0, 1]; the engine's random when empty
    std::function<void(const PlayerHitMessage&)> sendPlayerHit;
    std::function<void(const ZombieHitMessage&)> sendZombieHit;
    std::function<void(const engine::RaycastHit&)> impactEffects;
    std::function<void(const engine::RaycastHit&)> bulletMarks;
  };

  struct Result {
    int rays = 0;
    int hits = 0;
    int fleshHits = 0;      // hitCount
    int playerHitsSent = 0;
    int refused = 0;        // player hits not sent (team-mate, not ready, mode)
  };

  // Casts every projectile of one shot and handles its hits.
  static Result Fire(const Context& ctx);
  // One hit: damage by layer, then effects.
  static void HitObject(const Context& ctx, const engine::RaycastHit& hit, const engine::Vector3& direction,
                        Result& result);
  // A world direction with the weapon's spread for one projectile.
  static engine::Vector3 SprayDirection(const Context& ctx);

  // What the aim ray rests on, for auto-fire and the crosshair.
  enum class Target { None, Enemy, FriendlyOrInvalid, NotReady };
  static Target FindTarget(const Context& ctx, engine::Vector3 direction);
};
