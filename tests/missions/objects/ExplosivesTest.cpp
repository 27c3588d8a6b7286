/*
 * Sets explosive objects off next to zombies and reads back health, flags and log text. Barrels,
 * grenades and mines come from named templates; each test places them, steps the fixture's driver
 * by frames or seconds, and compares the health that is left with the damage dealt. Outgoing
 * network calls go through a mission hook that the fixture replaces, so a test can also check what
 * a blast or a shot would send to other peers.
 */
#include "tests/missions/MissionFixture.h"

#include "engine/Log.h"
#include "missions/zombies/AIZombie.h"
#include "missions/objects/ExplodingObject.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace mission_testing {
namespace {

struct Explosives : MissionFixture {
  engine::LogCapture logs;
  std::vector<std::string> sent;

  Explosives() {
    Floor();
    // Keeps only the call's name, so tests can compare which calls went out and in what order, but
    // not their arguments.
    MissionHooks::Current().sendRpc = [this](std::string_view, std::string_view rpc, const std::vector<std::any>&, bool) {
      sent.emplace_back(rpc);
    };
    EnemyRegistry::Current().Init();
  }

  // The health given here is the starting value that the tests subtract from: 1000 less a blast of
  // 120 leaves 880.
  AIZombie& Zombie(const engine::Vector3& at, float health) {
    engine::GameObject* object = engine::Instantiate("RottenNetwork", at, engine::Quaternion(1, 0, 0, 0));
    AIZombie& zombie = *object->GetComponent<AIZombie>();
    zombie.Init();
    zombie.SetStats(health, 10, 0, 0, 3, false);
    return zombie;
  }

  ExplodingObject& Make(std::string_view templateName, const engine::Vector3& at) {
    return *engine::Instantiate(templateName, at, engine::Quaternion(1, 0, 0, 0))->GetComponent<ExplodingObject>();
  }
};

TEST_F(Explosives, ABlastHurtsEachZombieOnceAndSparesThePlayerAndTheBarrels) {
  Player({0, 0, 3.5f});
  AIZombie& near = Zombie({1, 0, 0}, 1000);
  AIZombie& far = Zombie({20, 0, 0}, 1000);
  driver.Frames(2);
  ExplodingObject& barrel = Make("ExplodingBarrelNew", {0, 0, 0});
  ExplodingObject& neighbour = Make("ExplodingBarrelNew", {-2, 0, 0});
  // Set before Detonate so that the loss is a known number. A blast counted once per body part
  // would take 4 x 120 and leave 520 instead of 880.
  barrel.Damage = 120;
  driver.Frames(1);
  barrel.Detonate();
  EXPECT_FLOAT_EQ(near.currentHealth, 880) << "once, though all four body parts lie inside the radius";
  EXPECT_FLOAT_EQ(far.currentHealth, 1000);
  EXPECT_FLOAT_EQ(playerDamage, 0) << "the player 3.5 m away is unhurt";
  EXPECT_FALSE(neighbour.detonated) << "a barrel in the radius stays whole";
  EXPECT_FLOAT_EQ(neighbour.Health, neighbour.MaxHealth);
  EXPECT_TRUE(sent.empty()) << "a solo game sends nothing";

  // A grenade hits with the number it was thrown with, not the thrower's kit now.
  ExplodingObject& grenade = Make("Grenade", {1, 0.5f, 1});
  // The near zombie already stands at 880, so a hit of 50 must leave 830.
  grenade.Damage = 50;
  grenade.sprayDir = {0, 0, 0.01f};  // dropped at the feet
  grenade.Init({});
  driver.Seconds(grenade.DetonateDelay + 0.2f);
  EXPECT_TRUE(grenade.detonated);
  EXPECT_FLOAT_EQ(near.currentHealth, 830);
  EXPECT_TRUE(sent.empty());
}

TEST_F(Explosives, BarrelsLoseHalfOfEachShot) {
  // Zero stands for a title value that is not there. The value is shared between objects, so it is
  // set before the barrel is made.
  TitleKeys::CachedBarrelHP = 0;
  ExplodingObject& first = Make("ExplodingBarrelNew", {0, 0, 0});
  EXPECT_FLOAT_EQ(first.MaxHealth, 200) << "no title value: 200";
  driver.Frames(1);
  std::vector<float> healths;
  // A shot of 50 takes 25, so six shots lead from 200 down to 50. The check on detonated ends the
  // loop early if the barrel goes off too soon, which then shows as a shorter list.
  for (int i = 0; i < 6 && !first.detonated; ++i) {
    first.ApplyDamage("", 50);
    healths.push_back(first.Health);
  }
  EXPECT_EQ(healths, (std::vector<float>{175, 150, 125, 100, 75, 50}));
  first.ApplyDamage("", 50);
  EXPECT_TRUE(first.detonated) << "50 or less left: the next 50 sets it off";
  first.ApplyDamage("", 50);
  EXPECT_FLOAT_EQ(first.Health, 0) << "a detonated barrel takes no more shots";
  driver.Seconds(first.DespawnDelay + 0.2f);
}

TEST_F(Explosives, AMineWaitsUntilArmedAndGoesOffOnce) {
  Player({0, 0, -15});
  AIZombie& zombie = Zombie({0, 0, 0}, 10000);
  driver.Frames(1);
  ExplodingObject& mine = Make("MineNew", {0.5f, 0.2f, 0});
  mine.Damage = 200;
  mine.sprayDir = {0, 0, 0.01f};
  mine.Init({});
  driver.Seconds(0.9f);
  EXPECT_FALSE(mine.triggered) << "not armed during its first second";
  EXPECT_FLOAT_EQ(zombie.currentHealth, 10000);
  driver.Seconds(0.2f);
  EXPECT_TRUE(mine.triggered);
  driver.Seconds(mine.DetonateDelay + 0.1f);
  EXPECT_TRUE(mine.detonated);
  EXPECT_FLOAT_EQ(zombie.currentHealth, 9800);
  driver.Seconds(1.0f);
  EXPECT_FLOAT_EQ(zombie.currentHealth, 9800) << "once";
}

TEST_F(Explosives, AThrownExplosiveKeepsTheDamageItWasThrownWith) {
  Player({0, 0, -15});
  int kit = 150;
  // The hook reads kit through a reference, so it returns whatever kit holds at the moment of the
  // call. That exposes when the grenade asks for its damage.
  MissionHooks::Current().thrownExplosiveDamage = [&kit](bool) { return kit; };
  AIZombie& zombie = Zombie({0, 0, 0}, 10000);
  driver.Frames(1);
  engine::GameObject* thrown = engine::Instantiate("Grenade", {0.5f, 0.3f, 0}, engine::Quaternion(1, 0, 0, 0));
  ExplodingObject& grenade = *thrown->GetComponent<ExplodingObject>();
  grenade.sprayDir = {0, 0, 0.01f};
  // The damage must be fixed by this message, while kit is 150. Reading it at detonation would
  // give 999 and leave 9001 instead of 9850.
  thrown->SendMessage("Init", engine::MessageArg(engine::Vector3(0.0f)));
  kit = 999;  // the player upgrades its grenades meanwhile
  driver.Seconds(grenade.DetonateDelay + 0.2f);
  ASSERT_TRUE(grenade.detonated);
  EXPECT_FLOAT_EQ(zombie.currentHealth, 9850);
}

// Actor 1 is the master, 2 owns the barrel and 3 is neither. ReceiveRpc returns whether the call
// was accepted, and a refused one must leave the barrel whole.
TEST_F(Explosives, CallsFromAnotherPeerCountOnlyFromTheOwnerOrTheMaster) {
  MissionHooks& hooks = MissionHooks::Current();
  hooks.isNetworkGame = [] { return true; };
  hooks.masterActor = [] { return 1; };
  ExplodingObject& barrel = Make("ExplodingBarrelNew", {0, 0, 0});
  barrel.ownerActor = 2;
  driver.Frames(1);
  const std::vector<std::any> shot{std::string("u3"), 300.0f};
  EXPECT_FALSE(barrel.ReceiveRpc("DamageBeczka", 3, shot));
  EXPECT_FALSE(barrel.ReceiveRpc("Detonate", 3, {}));
  EXPECT_FALSE(barrel.ReceiveRpc("Destroy", 3, {}));
  EXPECT_FALSE(barrel.detonated);
  EXPECT_TRUE(logs.Contains("refused from actor 3"));
  // The sender is the owner here, so the refusal comes from the missing damage argument alone.
  EXPECT_FALSE(barrel.ReceiveRpc("DamageBeczka", 2, {std::string("u2")})) << "malformed arguments";
  EXPECT_TRUE(barrel.ReceiveRpc("DamageBeczka", 2, shot));
  EXPECT_TRUE(barrel.detonated);
  EXPECT_EQ(barrel.userWhoShoot, "u3");
  EXPECT_EQ(sent, (std::vector<std::string>{"Destroy"}));
  // The first barrel has already gone off, so the master's call is tried on a new one.
  ExplodingObject& other = Make("ExplodingBarrelNew", {20, 0, 0});
  other.ownerActor = 2;
  EXPECT_TRUE(other.ReceiveRpc("Detonate", 1, {})) << "the master may";
}

TEST(BarrelKills, TheKillerIdNamesThePlayerBeforeTheSeparator) {
  const struct {
    const char* id;
    bool barrel;
    const char* player;
  } cases[] = {{"user42{*}beczka", true, "user42"}, {"{*}beczka", false, ""}, {"user42", false, ""}, {"", false, ""}};
  for (const auto& c : cases) {
    // Starts with a leftover value to prove that the function clears the name when the id is no
    // barrel kill. A separator with no name before it does not count as one.
    std::string player = "stale";
    EXPECT_EQ(ExplodingObject::IsBarellKill(c.id, player), c.barrel) << c.id;
    EXPECT_EQ(player, c.player) << c.id;
  }
}

}  // namespace
}  // namespace mission_testing
