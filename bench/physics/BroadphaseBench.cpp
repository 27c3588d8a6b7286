// The broadphase choices of the physics world, on bare Bullet, in one run: a crowd of 100
// walking capsules, each carrying four trigger parts and four bodies without a solid collider
// (a zombie's body parts), stepped three ways side by side:
//   "before": the bodies without a collider parked in the broadphase, Bullet's default
//             velocity prediction (none);
//   "prediction": the same with the world's prediction;
//   "after": the world's prediction, and those bodies out of the broadphase altogether.
// "ratio_prediction" and "ratio_after" are each way's step time over "before"'s.

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWalkers = 100;
constexpr int kParts = 4;
constexpr float kStep = 0.02f;
// Bullet's own filter groups end at 1 << 5, so these two bits clash with none of them. Two objects
// become a pair only if each one's mask contains the other's group.
constexpr int kWalkerGroup = 1 << 6, kPartGroup = 1 << 7;

// Declaration order matters here. The world keeps pointers to the dispatcher, broadphase, solver
// and configuration, so they are built before it and destroyed after it. The bodies likewise keep
// raw pointers to the shapes above them.
struct Crowd {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape groundShape{btVector3(60, 1, 60)};
  btCollisionObject ground;
  btCapsuleShape capsule{0.35f, 1.1f};
  btSphereShape part{0.15f};
  std::vector<std::unique_ptr<btRigidBody>> walkers;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;
  std::vector<std::unique_ptr<engine::detail::ParkedShape>> parkedShapes;
  std::vector<std::unique_ptr<btRigidBody>> parked;

  // The fixed seed gives every crowd the same starting layout. Random numbers are drawn for
  // walkers only, so leaving out the parked bodies doesn't shift anyone's position.
  Crowd(float prediction, bool parkedInBroadphase) {
    broadphase.setVelocityPrediction(prediction);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(true);
    ground.setCollisionShape(&groundShape);
    // The box has a half height of 1 and is centred at y = -1, so its top lies at y = 0. A
    // walker's half height is 1.1 / 2 + 0.35 = 0.9, which is why walkers start at y = 0.9, just
    // touching the ground.
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-25.0f, 25.0f);
    for (int i = 0; i < kWalkers; ++i) {
      btVector3 inertia;
      capsule.calculateLocalInertia(60.0f, inertia);
      auto body = std::make_unique<btRigidBody>(60.0f, nullptr, &capsule, inertia);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(spread(random), 0.9f, spread(random))));
      body->setAngularFactor(btVector3(0, 0, 0));
      // Sleeping bodies would make later steps cheaper, so walkers, triggers and parked bodies are
      // all kept awake.
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get(), kWalkerGroup, btBroadphaseProxy::AllFilter & ~kPartGroup);
      walkers.push_back(std::move(body));
      for (int p = 0; p < kParts; ++p) {
        auto trigger = std::make_unique<btCollisionObject>();
        trigger->setCollisionShape(&part);
        trigger->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        trigger->setActivationState(DISABLE_DEACTIVATION);
        // Triggers refuse walkers and other triggers, which leaves the ground and, where they
        // exist, the parked bodies as possible partners.
        world.addCollisionObject(trigger.get(), kPartGroup, btBroadphaseProxy::AllFilter & ~(kPartGroup | kWalkerGroup));
        triggers.push_back(std::move(trigger));
        if (!parkedInBroadphase) continue;
        // The body gets only a raw pointer, so the shape is owned by a list declared before the
        // bodies and outlives them.
        parkedShapes.push_back(std::make_unique<engine::detail::ParkedShape>());
        auto body = std::make_unique<btRigidBody>(0.0f, nullptr, parkedShapes.back().get());
        body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        // Without an explicit group Bullet files a non-dynamic body as static, with a mask of
        // everything except static. Parked bodies therefore never pair with each other or with the
        // ground, but can pair with walkers and triggers.
        world.addRigidBody(body.get());
        parked.push_back(std::move(body));
      }
    }
  }
  // Members are destroyed in reverse order, so the bodies would be gone before the world, whose
  // destructor still visits every registered object. They must be taken out first.
  ~Crowd() {
    for (auto& body : parked) world.removeRigidBody(body.get());
    for (auto& trigger : triggers) world.removeCollisionObject(trigger.get());
    for (auto& body : walkers) world.removeRigidBody(body.get());
    world.removeCollisionObject(&ground);
  }

  // The walkers close in on a target that circles the middle; the parts ride on them.
  void Step(int step) {
    // The target moves at 0.4 rad/s on a 12 m circle, or 4.8 m/s. Walkers do 2 m/s, so they keep
    // chasing it and never come to rest around it.
    const float a = 0.4f * static_cast<float>(step) * kStep;
    const btVector3 target(12.0f * std::cos(a), 0, 12.0f * std::sin(a));
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      btRigidBody& body = *walkers[i];
      btVector3 to = target - body.getWorldTransform().getOrigin();
      to.setY(0);
      // Within 1 cm of the target the direction is dropped, since normalizing a near-zero vector
      // would give garbage.
      const btVector3 walk = to.length2() > 1e-4f ? to.normalized() * 2.0f : btVector3(0, 0, 0);
      body.setLinearVelocity(btVector3(walk.x(), body.getLinearVelocity().y(), walk.z()));
      const btVector3 at = body.getWorldTransform().getOrigin();
      for (int p = 0; p < kParts; ++p) {
        const btVector3 offset(p == 1 ? -0.4f : p == 2 ? 0.4f : 0.0f, p == 0 ? 0.25f : p == 3 ? 0.75f : 0.3f, 0);
        // The index relies on the constructor adding four triggers per walker in walker order:
        // walker 2, part 3 is trigger 11.
        triggers[i * kParts + static_cast<std::size_t>(p)]->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), at + offset));
      }
    }
    // Zero substeps makes Bullet advance by exactly the given time in one step, with no
    // interpolation or carried-over remainder.
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_BroadphaseChoices(benchmark::State& state) {
  const float prediction = engine::PhysicsWorld::kBroadphasePrediction;
  Crowd before(0.0f, true), predicted(prediction, true), after(prediction, false);
  int step = 0;
  // The crowd gathers round the target first: the steady state is what counts.
  for (; step < 500; ++step) {
    before.Step(step);
    predicted.Step(step);
    after.Step(step);
  }
  Clock::duration tBefore{}, tPredicted{}, tAfter{};
  for (auto _ : state) {
    ++step;
    const auto t0 = Clock::now();
    // The three crowds take turns within each iteration, so a slow spell of the machine falls on
    // all of them and largely cancels in the ratios.
    before.Step(step);
    const auto t1 = Clock::now();
    predicted.Step(step);
    const auto t2 = Clock::now();
    after.Step(step);
    const auto t3 = Clock::now();
    tBefore += t1 - t0;
    tPredicted += t2 - t1;
    tAfter += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["before_us"] = std::chrono::duration<double, std::micro>(tBefore).count() / n;
  state.counters["prediction_us"] = std::chrono::duration<double, std::micro>(tPredicted).count() / n;
  state.counters["after_us"] = std::chrono::duration<double, std::micro>(tAfter).count() / n;
  state.counters["ratio_prediction"] = static_cast<double>(tPredicted.count()) / static_cast<double>(tBefore.count());
  state.counters["ratio_after"] = static_cast<double>(tAfter.count()) / static_cast<double>(tBefore.count());
  // The pair counts are a snapshot after the last step, not an average over the run.
  state.counters["pairs_before"] = before.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
  state.counters["pairs_after"] = after.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}
// The count is fixed so that every run covers the same 40 simulated seconds of the chase.
BENCHMARK(BM_BroadphaseChoices)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
