// Our physics layer beside the bare Bullet calls doing the same work in the same run:
// "ratio" is ours / raw.

#include "bench/physics/BenchLevel.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kCapsules = 100;
constexpr int kLooseBodies = 50;
constexpr float kStep = 0.02f;

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

// The level and the capsules as a plain Bullet world.
struct RawWorld {
  // As the world holds pointers to the four helpers, they must be declared before it. The same
  // goes for the mesh chain below: the triangle shape points to the arrays, and the arrays point
  // into the vectors of ground.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Bullet reads these vectors in place instead of copying them, so they must not be resized or
  // freed while the shape exists.
  bench::Ground ground = bench::MakeGround();
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> groundShape;
  std::unique_ptr<btCollisionObject> groundObject;
  // Radius 0.5 plus half of the 1.0 cylinder puts the centre 1 m above the feet. The box takes
  // half extents, so 0.25 means crates of 0.5 m.
  btCapsuleShape capsule{0.5f, 1.0f};
  btBoxShape box{btVector3(0.25f, 0.25f, 0.25f)};
  // The capsules come first, then any crates. BM_PhysicsStep relies on this when it drives the
  // first kCapsules entries.
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit RawWorld(bool loose) {
    world.setGravity(btVector3(0, -9.81f, 0));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(ground.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(ground.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(ground.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(ground.vertices.data());
    // Taking the stride from the type keeps this right even if Vector3 carries padding.
    part.m_vertexStride = sizeof(Vector3);
    arrays = std::make_unique<btTriangleIndexVertexArray>();
    arrays->addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the triangle tree at once, so the arrays must already be filled. The
    // flag turns on Bullet's quantized, smaller tree nodes.
    groundShape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    groundObject = std::make_unique<btCollisionObject>();
    groundObject->setCollisionShape(groundShape.get());
    world.addCollisionObject(groundObject.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    for (const Vector3& feet : bench::CapsuleFeet(kCapsules)) {
      btVector3 inertia;
      capsule.calculateLocalInertia(1.0f, inertia);
      auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &capsule, inertia);
      // Bullet places a body by its centre, hence the 1 m on top of the feet position. OurWorld
      // reaches the same spot by shifting the collider's centre instead.
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(feet) + btVector3(0, 1, 0)));
      body->setAngularFactor(btVector3(0, 0, 0));
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    // Seed 11 gives the crates other places than the capsules, and the same ones in both worlds.
    // They start 2 m up and fall during the first steps.
    if (loose)
      for (const Vector3& at : bench::CapsuleFeet(kLooseBodies, 11)) {
        btVector3 inertia;
        box.calculateLocalInertia(0.5f, inertia);
        auto body = std::make_unique<btRigidBody>(0.5f, nullptr, &box, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at) + btVector3(0, 2, 0)));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
      }
    world.updateAabbs();
  }
  // The world's destructor still visits its registered objects, and the bodies are destroyed
  // before it, so they are removed here while both exist.
  ~RawWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeCollisionObject(groundObject.get());
  }
};

// The same through the engine's components.
struct OurWorld {
  engine::TestDriver driver;
  // Plain pointers to components that live on the scene's objects. They are valid only while the
  // driver keeps that scene.
  std::vector<engine::Rigidbody*> capsules;

  explicit OurWorld(bool loose) {
    const bench::Ground ground = bench::MakeGround();
    engine::GameObject& level = engine::GameObject::Create("Level");
    level.AddComponent<engine::MeshCollider>().SetSharedMesh(
        std::make_shared<engine::TriangleMesh>(ground.vertices, ground.indices));
    for (const Vector3& feet : bench::CapsuleFeet(kCapsules)) {
      engine::GameObject& zombie = engine::GameObject::Create("Zombie");
      zombie.transform().SetPosition(feet);
      // Radius, height and mass are left at the components' defaults. The comparison is fair only
      // while these equal the raw world's 0.5, 1.0 and 1.0.
      auto& capsule = zombie.AddComponent<engine::CapsuleCollider>();
      capsule.SetCenter({0, 1, 0});
      auto& body = zombie.AddComponent<engine::Rigidbody>();
      // The counterpart of the zero angular factor in RawWorld, which keeps the capsules upright.
      body.SetFreezeRotation(true);
      capsules.push_back(&body);
    }
    if (loose)
      for (const Vector3& at : bench::CapsuleFeet(kLooseBodies, 11)) {
        engine::GameObject& crate = engine::GameObject::Create("Crate");
        crate.transform().SetPosition(at + Vector3(0, 2, 0));
        crate.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        crate.AddComponent<engine::Rigidbody>().SetMass(0.5f);
      }
    engine::Physics::SyncTransforms();
  }
};

// The direction is expected to have length 1, because the bare cast multiplies it by the ray's
// length in metres.
struct Ray {
  Vector3 origin, direction;
};

std::vector<Ray> Rays(int count) {
  std::mt19937 random(3);
  // The dip is set against a horizontal length of 1, so rays point at most about 17 degrees down
  // and never up. Over flat ground the steepest one lands after 1.5 / 0.3 = 5 m, while shallow
  // ones may miss the ground altogether.
  std::uniform_real_distribution<float> spread(-80.0f, 80.0f), turn(0.0f, 6.2831853f), dip(-0.3f, 0.0f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    const float x = spread(random), z = spread(random), a = turn(random);
    rays.push_back({{x, bench::GroundHeight(x, z) + 1.5f, z},
                    engine::Normalized(Vector3(std::cos(a), dip(random), std::sin(a)))});
  }
  return rays;
}

void Report(benchmark::State& state, Clock::duration raw, Clock::duration ours, double perIteration) {
  const double n = static_cast<double>(state.iterations()) * perIteration;
  state.counters["raw_us"] = std::chrono::duration<double, std::micro>(raw).count() / n;
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
  state.counters["ratio"] = raw.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(raw.count()) : 0;
}

// Closest hits of 256 rays (eye height, 100 m) against the level and 100 capsules. "raw" is
// the bare Bullet call on the same Bullet world our layer built, so "ratio" is what the layer
// adds (filters, hit records); "hand_built_us" is the bare call on a world built by hand.
void BM_ClosestRays(benchmark::State& state) {
  RawWorld handBuilt(false);
  OurWorld ours(false);
  // This must follow the construction of OurWorld, whose driver sets up the engine the current
  // world belongs to.
  btDiscreteDynamicsWorld& bullet = engine::PhysicsWorld::Current()->bullet();
  const std::vector<Ray> rays = Rays(256);
  // A few steps first, so that both broadphases have settled their trees.
  for (int i = 0; i < 10; ++i) {
    // Both worlds get the same ten steps and are then left alone, so every timed iteration casts
    // the same rays into an unchanging scene.
    handBuilt.world.stepSimulation(kStep, 0, kStep);
    engine::PhysicsWorld::Current()->Step(kStep);
  }
  // Taking the world as a parameter lets the identical code time both our layer's Bullet world and
  // the hand-built one.
  const auto bare = [&rays](btCollisionWorld& world) {
    int hits = 0;
    for (const Ray& r : rays) {
      const btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * 100.0f);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      // Triangles seen from behind are ignored. MakeGround() winds its faces upwards, so rays
      // coming from above still hit.
      cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
      world.rayTest(from, to, cb);
      hits += cb.hasHit();
    }
    return hits;
  };
  Clock::duration rawTime{}, ourTime{}, handTime{};
  int rawHits = 0, ourHits = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    rawHits += bare(bullet);
    const auto t1 = Clock::now();
    for (const Ray& r : rays) {
      engine::RaycastHit hit;
      ourHits += engine::Physics::Raycast(r.origin, r.direction, hit, 100.0f);
    }
    const auto t2 = Clock::now();
    // Nothing else uses this hit count, so without DoNotOptimize the compiler could be free to
    // drop work whose result is never read.
    benchmark::DoNotOptimize(bare(handBuilt.world));
    const auto t3 = Clock::now();
    rawTime += t1 - t0;
    ourTime += t2 - t1;
    handTime += t3 - t2;
  }
  Report(state, rawTime, ourTime, static_cast<double>(rays.size()));
  state.counters["hand_built_us"] = std::chrono::duration<double, std::micro>(handTime).count() /
                                    (static_cast<double>(state.iterations()) * static_cast<double>(rays.size()));
  // Only the totals are compared: equal counts don't show that each ray hit the same object at the
  // same point.
  state.counters["hits_match"] = rawHits == ourHits ? 1 : 0;
}
BENCHMARK(BM_ClosestRays)->Unit(benchmark::kMicrosecond);

// One 0.02 s step: 100 walking capsules with frozen rotation and 50 loose crates on the level.
// Ours also reads and writes the transforms and builds and delivers the contact events.
void BM_PhysicsStep(benchmark::State& state) {
  RawWorld raw(true);
  OurWorld ours(true);
  engine::PhysicsWorld& world = *engine::PhysicsWorld::Current();
  Clock::duration rawTime{}, ourTime{};
  int step = 0;
  for (auto _ : state) {
    // Keep the capsules walking, turning slowly, so that nothing falls asleep.
    const float a = 0.05f * static_cast<float>(step++);
    // The heading turns 0.05 rad per step, or 2.5 rad/s. At 2 m/s that is a circle of 0.8 m
    // radius, completed in about 126 steps, so the capsules stay near their starting places
    // however many iterations run.
    const Vector3 walk(2.0f * std::cos(a), 0, 2.0f * std::sin(a));
    const auto t0 = Clock::now();
    for (int i = 0; i < kCapsules; ++i) {
      btRigidBody& body = *raw.bodies[static_cast<std::size_t>(i)];
      // The vertical speed is kept, otherwise gravity and the bumps of the ground would be
      // cancelled at each step.
      body.setLinearVelocity(btVector3(walk.x, body.getLinearVelocity().y(), walk.z));
      body.activate(true);
    }
    raw.world.stepSimulation(kStep, 0, kStep);
    const auto t1 = Clock::now();
    for (engine::Rigidbody* body : ours.capsules) {
      // Reaches the same velocity as the raw side's assignment. With walk (2, 0, 0) and a velocity
      // of (1.5, -0.2, 0) the change is (0.5, 0, 0), which leaves the fall of -0.2 untouched.
      // VelocityChange ignores mass, so the difference can be passed as it is.
      Vector3 change = walk - body->velocity();
      change.y = 0;
      body->AddForce(change, engine::ForceMode::VelocityChange);
    }
    world.Step(kStep);
    const auto t2 = Clock::now();
    rawTime += t1 - t0;
    ourTime += t2 - t1;
  }
  // One iteration is one step, so the times are per step for all bodies together, not per body.
  Report(state, rawTime, ourTime, 1.0);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main(), so it stands outside the unnamed namespace, and a program that links this file
// can't include another BENCHMARK_MAIN such as the mission benchmark's.
BENCHMARK_MAIN();
