// 1,000 shots of the local player's weapon into a crowd of 100 zombie body-part colliders, beside
// the raw ray query each shot makes: "ratio" is shot / raw ray.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "player/weapons/WeaponHitReceiver.h"
#include "player/weapons/WeaponShot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class CountingPart : public engine::Component, public WeaponHitReceiver {
 public:
  int hits = 0;
  Kind WeaponHitKind() const override { return Kind::ZombiePart; }
  bool IsLiveTarget() const override { return true; }
  void ApplyWeaponHit(const WeaponHit&) override { ++hits; }
};

// A fixed, repeatable sequence of draws so that both loops cast the same rays.
struct Draws {
  std::uint32_t state = 12345;
  float operator()() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

void BM_WeaponShot(benchmark::State& state) {
  engine::TestDriver driver;
  engine::TagManager::Add("Flesh");
  // Ten zombies of ten parts each, spread over a 10 m wide band 8 to 20 m ahead.
  for (int z = 0; z < 10; ++z)
    for (int p = 0; p < 10; ++p) {
      engine::GameObject& part = engine::GameObject::Create("Part");
      // Parts stand 0.3 m apart up a body; neighbouring zombies overlap in view.
      part.transform().SetPosition({-5.0f + static_cast<float>(z), 0.2f + 0.3f * static_cast<float>(p),
                                    8.0f + 1.2f * static_cast<float>(z)});
      part.SetLayer(25);
      part.SetTag("Flesh");
      part.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
      part.AddComponent<CountingPart>();
    }
  driver.Frames(1);

  WeaponShot::Context ctx;
  ctx.origin = {0, 1.5f, 0};
  ctx.aim.shotSpread = 0.3f;
  ctx.range = 100;
  ctx.damage = 40;
  ctx.localUserId = "bench";
  int effects = 0;
  ctx.impactEffects = [&effects](const engine::RaycastHit&) { ++effects; };

  constexpr int kShots = 1000;
  Clock::duration shotTime{}, rawTime{};
  std::int64_t hits = 0;
  for (auto _ : state) {
    Draws draws;
    ctx.random = [&draws] { return draws(); };
    const auto start = Clock::now();
    for (int i = 0; i < kShots; ++i) hits += WeaponShot::Fire(ctx).hits;
    const auto middle = Clock::now();
    Draws same;
    engine::RaycastHit hit;
    for (int i = 0; i < kShots; ++i) {
      const float r1 = same();
      const float r2 = same();
      const engine::Vector3 d = WeaponRules::SprayLocal(ctx.aim, r1, r2);
      benchmark::DoNotOptimize(engine::Physics::Raycast(ctx.origin, d, hit, ctx.range, ctx.bulletMask));
    }
    const auto end = Clock::now();
    shotTime += middle - start;
    rawTime += end - middle;
  }
  const double shots = static_cast<double>(state.iterations()) * kShots;
  const double shotUs = std::chrono::duration<double, std::micro>(shotTime).count() / shots;
  const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / shots;
  state.counters["shot_us"] = shotUs;
  state.counters["raw_ray_us"] = rawUs;
  state.counters["ratio"] = rawUs > 0 ? shotUs / rawUs : 0;
  state.counters["hit_share"] = static_cast<double>(hits) / shots;
}

}  // namespace

BENCHMARK(BM_WeaponShot)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
