/*
 * Drives the spawn pools through a running engine: preloading, reuse at the limit, refusal of
 * objects a pool does not own, delayed returns and effects that return once they have played out.
 * The fixture puts two pools on one object, "Pickups" with a prefab pool of four and "Particles"
 * without one, so a test can also hand an instance to the wrong pool. Timed behaviour is checked
 * by advancing the driver and then asking IsSpawned again. Warnings are read back from the
 * driver's log, because a refused call reports through its return value and a log line.
 */
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// Counts how often its object comes and goes, as a pooled pickup's components see it.
class Pickup : public Component {
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0;
  int disables = 0;
};

// Member initialisers run in declaration order and before the constructor body. So the driver
// exists before the pools' object is created, and both pools exist when the body adds a prefab
// pool.
struct PoolFixture : ::testing::Test {
  PoolFixture() {
    Resources::RegisterTemplate("Cash_Pickup_New", [](GameObject& root) { root.AddComponent<Pickup>(); });
    Resources::RegisterTemplate("MobileExplosion3D_6", [](GameObject& root) {
      ParticleSystem& fire = root.AddComponent<ParticleSystem>();
      // Neither system loops, so the effect has an end. The lengths differ, 1 s on the root and
      // 1.5 s on the child, so that a test can tell a finished root from a finished hierarchy.
      fire.main().loop = false;
      fire.main().duration = 1.0f;
      fire.main().playOnAwake = false;
      ParticleSystem& smoke = GameObject::Create("Smoke", &root.transform()).AddComponent<ParticleSystem>();
      smoke.main().loop = false;
      smoke.main().duration = 1.5f;
      smoke.main().playOnAwake = false;
    });
    // Four are preloaded, at most four exist, and at the limit a spawned one is reused. The
    // template has to be registered before this, since preloading makes instances of it.
    pickups.AddPrefabPool({"Cash_Pickup_New", 4, true, 4, true});
  }
  TestDriver driver;
  GameObject& pools = GameObject::Create("Pools");
  SpawnPool& pickups = pools.AddComponent<SpawnPool>("Pickups");
  SpawnPool& particles = pools.AddComponent<SpawnPool>("Particles");
};

TEST_F(PoolFixture, PreloadsAndReusesTheOldestAtTheLimit) {
  EXPECT_EQ(pickups.CountDespawned("Cash_Pickup_New"), 4);
  EXPECT_EQ(PoolManager::Find("Pickups"), &pickups);

  GameObject* spawned[5] = {};
  for (int i = 0; i < 5; ++i) {
    // The index goes into x, so the reused instance must show 4 and not the 0 of its first spawn.
    spawned[i] = pickups.Spawn("Cash_Pickup_New", {static_cast<float>(i), 0.0f, 0.0f}, Euler(0.0f, 0.0f, 90.0f));
    ASSERT_NE(spawned[i], nullptr);
  }
  EXPECT_EQ(spawned[4], spawned[0]);  // the limit is 4: the first one came back
  EXPECT_EQ(pickups.CountSpawned("Cash_Pickup_New"), 4);
  EXPECT_EQ(spawned[4]->transform().position(), Vector3(4.0f, 0.0f, 0.0f));
  EXPECT_TRUE(spawned[4]->activeSelf());
  const Pickup& reused = *spawned[4]->GetComponent<Pickup>();
  EXPECT_EQ(reused.enables, 3);  // preload, first spawn, reuse
  // One disable comes from parking after the preload, the other from the reuse. A recycled
  // instance is switched off and on again, so its components can start afresh.
  EXPECT_EQ(reused.disables, 2);

  EXPECT_TRUE(pickups.Despawn(*spawned[2]));
  EXPECT_FALSE(pickups.IsSpawned(*spawned[2]));
  EXPECT_FALSE(spawned[2]->activeSelf());
  // A parked instance hangs below the object that carries the pool.
  EXPECT_EQ(&spawned[2]->transform().parent()->gameObject(), &pools);
  EXPECT_EQ(pickups.Spawn("Cash_Pickup_New"), spawned[2]);  // a parked one before any reuse
  pickups.DespawnAll();
  EXPECT_EQ(pickups.CountSpawned("Cash_Pickup_New"), 0);
  EXPECT_EQ(pickups.CountDespawned("Cash_Pickup_New"), 4);
}

TEST_F(PoolFixture, ForeignOrUnknownThingsGetAClearWarningNotACrash) {
  // The name is the one a clone of the pooled template would have, so this shows that ownership
  // goes by instance and not by name.
  GameObject& stranger = GameObject::Create("Cash_Pickup_New(Clone)");
  EXPECT_FALSE(pickups.Despawn(stranger));
  EXPECT_TRUE(stranger.activeSelf());
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "SpawnPool 'Pickups': 'Cash_Pickup_New(Clone)' was not spawned by this pool"));

  GameObject* cash = pickups.Spawn("Cash_Pickup_New");
  EXPECT_FALSE(particles.Despawn(*cash));  // owned by the other pool
  EXPECT_TRUE(pickups.IsSpawned(*cash));
  EXPECT_TRUE(pickups.Despawn(*cash));
  EXPECT_TRUE(pickups.Despawn(*cash));  // twice: already parked, nothing lost
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "is already despawned"));
  // A later despawn answers the same at once.
  EXPECT_FALSE(pickups.Despawn(stranger, 1.0f));
  EXPECT_TRUE(pickups.Despawn(*cash, 1.0f));
  // One warning comes from the immediate second return and one from the delayed one. The refused
  // stranger adds none.
  EXPECT_EQ(driver.logs().Count("is already despawned"), 2);

  EXPECT_EQ(pickups.Spawn("NoSuchTemplate"), nullptr);
  EXPECT_EQ(PoolManager::Find("Zombies"), nullptr);
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "no pool named 'Zombies'"));
}

TEST_F(PoolFixture, WithoutReuseASpawnAtTheLimitFails) {
  // Nothing is preloaded, the limit is 2 and reuse is off: two spawns make instances, and the
  // third returns null instead of taking one that is in use.
  particles.AddPrefabPool({"Cash_Pickup_New", 0, true, 2, false});
  EXPECT_NE(particles.Spawn("Cash_Pickup_New"), nullptr);
  EXPECT_NE(particles.Spawn("Cash_Pickup_New"), nullptr);
  EXPECT_EQ(particles.Spawn("Cash_Pickup_New"), nullptr);
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "the limit of 2 'Cash_Pickup_New' is reached"));
}

TEST_F(PoolFixture, SpawnedParticleEffectPlaysAndReturnsWhenItHasPlayedOut) {
  // The records are static, so they are cleared for the count of 2 below to cover this effect
  // alone.
  ParticleSystem::ClearRecords();
  // No prefab pool was added for this template; the spawn works without one.
  GameObject* boom = particles.SpawnParticle("MobileExplosion3D_6", {0.0f, 2.0f, 0.0f}, Identity());
  ASSERT_NE(boom, nullptr);
  // The speed changes after the spawn, so a return time fixed at the spawn would come too late. At
  // speed 3 the fire lasts 0.33 s and the smoke 0.5 s; the checks below fall at 0.4 s and 0.6 s.
  for (ParticleSystem* ps : boom->GetComponentsInChildren<ParticleSystem>()) ps->main().simulationSpeed = 3.0f;
  EXPECT_TRUE(boom->GetComponent<ParticleSystem>()->isPlaying());
  const auto records = ParticleSystem::Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].object, "MobileExplosion3D_6(Clone)");
  EXPECT_EQ(records[0].position, Vector3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(records[1].object, "Smoke");

  driver.Seconds(0.4f);  // the fire (1 s at speed 3) is out, the smoke (1.5 s) is not
  EXPECT_TRUE(particles.IsSpawned(*boom));
  driver.Seconds(0.2f);
  EXPECT_FALSE(particles.IsSpawned(*boom));
  EXPECT_FALSE(boom->activeSelf());
}

TEST_F(PoolFixture, DelayedDespawnIsCancelledByAnEarlierReturnAndRespawn) {
  GameObject* cash = pickups.Spawn("Cash_Pickup_New");
  ASSERT_TRUE(pickups.Despawn(*cash, 1.0f));
  driver.Seconds(0.5f);
  EXPECT_TRUE(pickups.IsSpawned(*cash));
  pickups.Despawn(*cash);
  // The longest parked instance comes out first; spawn until this one is back in use.
  GameObject* again = nullptr;
  // After the return all four instances are parked, this one as the last. Four spawns are
  // therefore enough, and the bound stops the loop before reuse would begin.
  for (int i = 0; i < 4 && again != cash; ++i) again = pickups.Spawn("Cash_Pickup_New");
  ASSERT_EQ(again, cash);
  // The first delay would have ended at 1.0 s; this moves the clock to 1.5 s.
  driver.Seconds(1.0f);
  EXPECT_TRUE(pickups.IsSpawned(*cash));  // the old delayed despawn does not take it away

  EXPECT_TRUE(pickups.Despawn(*cash, 0.25f));
  driver.Seconds(0.3f);
  EXPECT_FALSE(pickups.IsSpawned(*cash));
}

TEST_F(PoolFixture, InstancesDestroyedByOthersLeaveThePool) {
  GameObject* cash = pickups.Spawn("Cash_Pickup_New");
  // This goes past the pool. The frame that follows lets the destruction take effect before the
  // counts are read.
  Destroy(cash);
  driver.Frames(1);
  EXPECT_EQ(pickups.CountSpawned("Cash_Pickup_New"), 0);
  EXPECT_EQ(pickups.CountDespawned("Cash_Pickup_New"), 3);
  // Three parked ones come out and the fourth is created, because the destroyed one no longer
  // counts towards the limit. A reused instance would also be non-null, so the count below is what
  // proves four separate ones.
  for (int i = 0; i < 4; ++i) EXPECT_NE(pickups.Spawn("Cash_Pickup_New"), nullptr);  // one is made anew
  EXPECT_EQ(pickups.CountSpawned("Cash_Pickup_New"), 4);
}

}  // namespace
}  // namespace engine
