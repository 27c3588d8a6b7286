/*
 * Fires single shots at objects placed by hand and checks who is hurt, which message goes out and
 * which effects run. The context holds the whole input of a shot, so a test changes its fields and
 * fires again. A hit can end in the receiver's own list, in zombieHits or in playerHits, and the
 * tests check the list that must stay empty as well as the one that fills. Lists and counters add
 * up over all shots of a test, so later numbers include earlier shots.
 */
#include "core/items/WeaponInfo.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "player/weapons/WeaponHitReceiver.h"
#include "player/weapons/WeaponShot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand-in for the receivers above the player: records what reaches it.
class TestReceiver : public engine::Component, public WeaponHitReceiver {
 public:
  // The defaults describe a live, ready zombie part on team 0; each test changes only the field it
  // is about.
  Kind kind = Kind::ZombiePart;
  bool alive = true;
  int team = 0;
  bool ready = true;
  std::string id = "z1";
  std::vector<WeaponHit> hits;

  Kind WeaponHitKind() const override { return kind; }
  bool IsLiveTarget() const override { return alive; }
  std::string TargetId() const override { return id; }
  int TargetTeam() const override { return team; }
  bool TargetReady() const override { return ready; }
  // Only the name decides a headshot here, so a test makes one by naming its object Head.
  bool IsHeadshot(std::string_view collider) const override { return collider == "Head"; }
  void ApplyWeaponHit(const WeaponHit& hit) override { hits.push_back(hit); }
};

// The shooter stands at the origin looking along +z; targets stand 10 m ahead.
struct WeaponShots : ::testing::Test {
  // Declared first, so it is built before the other members and before the tags are added, and is
  // destroyed last.
  engine::TestDriver driver;
  WeaponShot::Context ctx;
  std::vector<WeaponShot::PlayerHitMessage> playerHits;
  std::vector<WeaponShot::ZombieHitMessage> zombieHits;
  int impacts = 0;
  int marks = 0;

  WeaponShots() {
    engine::TagManager::Add("Flesh");
    engine::TagManager::Add("Stone");
    engine::TagManager::Add("Water");
    engine::TagManager::Add("Metal");
    // Targets are placed at the same height of 1.5, so an unspread ray meets the middle of their
    // colliders.
    ctx.origin = {0, 1.5f, 0};
    ctx.range = 100;
    ctx.damage = 40;
    ctx.localUserId = "me";
    ctx.localName = "Me";
    ctx.random = [] { return 0.5f; };  // dead centre
    ctx.sendPlayerHit = [this](const WeaponShot::PlayerHitMessage& m) { playerHits.push_back(m); };
    ctx.sendZombieHit = [this](const WeaponShot::ZombieHitMessage& m) { zombieHits.push_back(m); };
    ctx.impactEffects = [this](const engine::RaycastHit&) { ++impacts; };
    ctx.bulletMarks = [this](const engine::RaycastHit&) { ++marks; };
  }

  // The sphere has a radius of 0.4, so a part at 10 m is met at 9.6 m. The object's name doubles
  // as the collider name that the hit messages report.
  TestReceiver& Part(const std::string& name, engine::Vector3 at, int layer, WeaponHitReceiver::Kind kind,
                     const std::string& tag = "Flesh") {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(at);
    object.SetLayer(layer);
    object.SetTag(tag);
    object.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    TestReceiver& r = object.AddComponent<TestReceiver>();
    r.kind = kind;
    return r;
  }

  // A slab 10 m wide and high but 0.2 m thick, so a ray along z cannot pass beside it. Placed at z
  // = 5, its near face is at 4.9.
  engine::BoxCollider& Wall(const std::string& name, engine::Vector3 at, const std::string& tag, int layer = 0) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(at);
    object.SetLayer(layer);
    object.SetTag(tag);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize({10, 10, 0.2f});
    return box;
  }
};

TEST_F(WeaponShots, ShotgunPelletsDamageAZombiePartEachButShowFleshOnce) {
  TestReceiver& zombie = Part("Spine", {0, 1.5f, 10}, 25, WeaponHitReceiver::Kind::ZombiePart);
  // The fixed random value sends all eight pellets down the same line, so none can miss.
  ctx.projectileCount = 8;
  const auto result = WeaponShot::Fire(ctx);
  EXPECT_EQ(result.rays, 8);
  ASSERT_EQ(zombie.hits.size(), 8u);
  // Damage is not shared out among the pellets: each carries the full 40, which makes 320 for the
  // shot.
  EXPECT_EQ(zombie.hits[0].damage, 40);
  EXPECT_EQ(zombie.hits[0].attackerPos, ctx.origin);
  EXPECT_EQ(impacts, 1) << "one flesh effect per shot";
  EXPECT_EQ(marks, 0);
  EXPECT_TRUE(zombieHits.empty()) << "solo play applies the damage here";
}

TEST_F(WeaponShots, SpreadSendsTheRayAsideAndMissesANarrowTarget) {
  Part("Spine", {0, 1.5f, 10}, 25, WeaponHitReceiver::Kind::ZombiePart);
  ctx.aim.shotSpread = 0.2f;  // a square of 2 m half-width at 10 m
  // A random value of 0 gives the full offset on both axes. At 10 m the ray is 2 m to the side and
  // 2 m up, far outside the 0.4 m part.
  ctx.random = [] { return 0.0f; };
  EXPECT_EQ(WeaponShot::Fire(ctx).hits, 0);
  const engine::Vector3 d = WeaponShot::SprayDirection(ctx);
  EXPECT_FLOAT_EQ(d.x, 0.2f);
  EXPECT_FLOAT_EQ(d.y, 0.2f);
  ctx.aim.aiming = true;  // a third of the spread: 0.67 m aside, still outside the 0.4 m part
  EXPECT_EQ(WeaponShot::Fire(ctx).hits, 0);
  // Aiming cuts 0.03 to 0.01, which is 0.1 m on each axis at 10 m and so inside the part.
  ctx.aim.shotSpread = 0.03f;
  EXPECT_EQ(WeaponShot::Fire(ctx).hits, 1);
}

TEST_F(WeaponShots, MatchZombieDamageGoesToTheMaster) {
  TestReceiver& zombie = Part("Head", {0, 1.5f, 10}, 25, WeaponHitReceiver::Kind::ZombiePart);
  // In a network game the zombie is not hurt here: the hit leaves as a message with its id, and
  // the receiver's own list stays empty.
  ctx.networkGame = true;
  WeaponShot::Fire(ctx);
  EXPECT_TRUE(zombie.hits.empty());
  ASSERT_EQ(zombieHits.size(), 1u);
  EXPECT_EQ(zombieHits[0].zombieId, "z1");
  EXPECT_EQ(zombieHits[0].colliderName, "Head");
  EXPECT_EQ(zombieHits[0].attackerId, "me");
}

TEST_F(WeaponShots, PlayerHitsByTeamHeadshotAndWeaponBounds) {
  TestReceiver& enemy = Part("Head", {0, 1.5f, 10}, 25, WeaponHitReceiver::Kind::PlayerPart);
  enemy.team = 2;
  ctx.networkGame = ctx.teamGame = true;
  ctx.localTeam = 1;
  WeaponShot::Fire(ctx);
  ASSERT_EQ(playerHits.size(), 1u);
  // 40 doubled is 80. The fixture sets no weaponRecord, so no limit has come into play yet.
  EXPECT_EQ(playerHits[0].damage, 80) << "a headshot doubles";
  EXPECT_EQ(playerHits[0].colliderName, "Head");
  EXPECT_EQ(playerHits[0].attackerId, "me");

  // A damage beyond what the weapon record allows is cut to it.
  WeaponInfo pistol;
  pistol.Damage = 20;
  pistol.UpgradeMultiplier = 1;
  pistol.MaxUpgradeRank = 0;
  // The context keeps only a pointer, so the record must live as long as shots are fired with it.
  ctx.weaponRecord = &pistol;
  ctx.damage = 5000;
  WeaponShot::Fire(ctx);
  // The expected number comes from the same rule function, so this checks that the limit is
  // applied, not how large it is.
  EXPECT_EQ(playerHits.back().damage, WeaponRules::MaxPlayerHitDamage(pistol));

  // A team-mate is refused but still shows the impact.
  playerHits.clear();
  enemy.team = 1;
  // Earlier shots in this test have already raised the counter, so only the difference counts.
  const int before = impacts;
  const auto refused = WeaponShot::Fire(ctx);
  EXPECT_TRUE(playerHits.empty());
  EXPECT_EQ(refused.refused, 1);
  EXPECT_EQ(impacts, before + 1);
  // Not ready on the other team: refused too.
  enemy.team = 2;
  // The team is set back to the other side first, so that being not ready is the only ground left
  // for refusing.
  enemy.ready = false;
  WeaponShot::Fire(ctx);
  EXPECT_TRUE(playerHits.empty());
}

TEST_F(WeaponShots, NothingIsSentToPlayersInSoloPlay) {
  TestReceiver& other = Part("Chest", {0, 1.5f, 10}, 25, WeaponHitReceiver::Kind::PlayerPart);
  other.team = 2;
  // networkGame stays false, and that alone decides: no message is sent, and a player part is not
  // hurt directly either.
  ctx.teamGame = ctx.deathmatch = true;  // whatever the mode flags say
  WeaponShot::Fire(ctx);
  EXPECT_TRUE(playerHits.empty());
  EXPECT_TRUE(other.hits.empty());
}

TEST_F(WeaponShots, BarrelsHangingObjectsAndTheWorldByLayer) {
  TestReceiver& barrel = Part("Barrel", {0, 1.5f, 10}, 19, WeaponHitReceiver::Kind::ExplodingObject, "Metal");
  WeaponShot::Fire(ctx);
  ASSERT_EQ(barrel.hits.size(), 1u);
  EXPECT_EQ(barrel.hits[0].attackerId, "me");
  // Metal takes a bullet mark, unlike the flesh in the pellet test, which left the counter at 0.
  EXPECT_EQ(marks, 1);
  // The next target stands on the same spot, so this one must go or it would be in the way.
  barrel.gameObject().SetActive(false);

  TestReceiver& lamp = Part("Lamp", {0, 1.5f, 10}, 9, WeaponHitReceiver::Kind::FallingObject, "Metal");
  WeaponShot::Fire(ctx);
  EXPECT_EQ(lamp.hits.size(), 1u);
  lamp.gameObject().SetActive(false);

  // A receiver on a world layer is not hurt: only its layer decides.
  TestReceiver& decoy = Part("Decoy", {0, 1.5f, 10}, 0, WeaponHitReceiver::Kind::ZombiePart, "Stone");
  WeaponShot::Fire(ctx);
  EXPECT_TRUE(decoy.hits.empty());
  // One impact for each of the three shots: the decoy is not hurt, but its surface still shows the
  // hit.
  EXPECT_EQ(impacts, 3);
}

TEST_F(WeaponShots, WaterLetsASecondRayThroughToTheTarget) {
  Wall("Pond", {0, 1.5f, 5}, "Water", 4);
  TestReceiver& zombie = Part("Spine", {0, 1.5f, 10}, 25, WeaponHitReceiver::Kind::ZombiePart);
  // Every bit set but bit 4, the pond's layer. The second ray uses this mask, passes the water and
  // reaches the part, so the result counts two hits.
  ctx.liquidMask = ~(1 << 4);
  const auto result = WeaponShot::Fire(ctx);
  EXPECT_EQ(result.hits, 2);
  EXPECT_EQ(zombie.hits.size(), 1u);
}

TEST_F(WeaponShots, MeleeReachesOnlyAsFarAsItsRange) {
  TestReceiver& zombie = Part("Spine", {0, 1.5f, 2.2f}, 25, WeaponHitReceiver::Kind::ZombiePart);
  ctx.melee = true;
  ctx.meleeRadius = 0.1f;
  ctx.range = 1.5f;
  WeaponShot::Fire(ctx);
  EXPECT_TRUE(zombie.hits.empty()) << "1.8 m to the part's surface, beyond 1.5 m";
  // The reach grows to 1.875 m, just past the 1.8 m at which the part begins.
  ctx.playerHeightMod = 0.5f;  // reach 1.5 + 0.375
  WeaponShot::Fire(ctx);
  EXPECT_EQ(zombie.hits.size(), 1u);
}

// Asks what automatic fire would see, without firing. One part is changed step by step, so each
// answer follows from the field changed just before: direction, life, team, then readiness.
TEST_F(WeaponShots, AutoFireTargets) {
  TestReceiver& part = Part("Spine", {0, 1.5f, 10}, 25, WeaponHitReceiver::Kind::ZombiePart);
  const engine::Vector3 ahead{0, 0, 1};
  EXPECT_EQ(WeaponShot::FindTarget(ctx, ahead), WeaponShot::Target::Enemy);
  EXPECT_EQ(WeaponShot::FindTarget(ctx, {1, 0, 0}), WeaponShot::Target::None) << "turned away";
  part.alive = false;
  EXPECT_EQ(WeaponShot::FindTarget(ctx, ahead), WeaponShot::Target::None);
  part.alive = true;
  part.kind = WeaponHitReceiver::Kind::PlayerPart;
  ctx.teamGame = true;
  ctx.localTeam = part.team = 1;
  EXPECT_EQ(WeaponShot::FindTarget(ctx, ahead), WeaponShot::Target::FriendlyOrInvalid);
  part.team = 2;
  part.ready = false;
  EXPECT_EQ(WeaponShot::FindTarget(ctx, ahead), WeaponShot::Target::NotReady);
}

}  // namespace
